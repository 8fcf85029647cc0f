// Which symbolic links a program follows to its files: its own and root's,
// and another user's only to that user's own files.
#include "common/trusted_links.h"
#include "common/file_error.h"
#include "common/text_line_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr uid_t clerk1 = 12346;
constexpr uid_t clerk2 = 12347;

void give(const fs::path& name, uid_t owner) {
    ASSERT_EQ(::lchown(name.c_str(), owner, static_cast<gid_t>(-1)), 0) << name;
}

// The folder holds "file" (clerk 1's), "folder/inner" (clerk 1's folder
// and file) and the link "name", set up by each case.
struct LinkCase {
    const char* name;
    std::function<void(const test::TempFolder& dir)> make;
    // The owner the message names; 0 when the link is followed.
    uid_t refused_owner;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

const LinkCase link_cases[] = {
    {"RootsOwnLinkToAClerksFile",
     [](const test::TempFolder& d) { fs::create_symlink("file", d / "name"); }, 0},
    {"AClerksLinkToHisOwnFile",
     [](const test::TempFolder& d) {
         fs::create_symlink("file", d / "name");
         give(d / "name", clerk1);
     },
     0},
    {"AClerksLinkToAnothersFile",
     [](const test::TempFolder& d) {
         fs::create_symlink("file", d / "name");
         give(d / "name", clerk2);
     },
     clerk2},
    {"AClerksLinkToNothing",
     [](const test::TempFolder& d) {
         fs::create_symlink("missing", d / "name");
         give(d / "name", clerk2);
     },
     clerk2},
    {"AClerksLinkToHisLinkToAnothersFile",
     [](const test::TempFolder& d) {
         fs::create_symlink("file", d / "own");
         give(d / "own", clerk2);
         fs::create_symlink("own", d / "name");
         give(d / "name", clerk2);
     },
     clerk2},
    {"AClerksLinkToHisFolderOnTheWay",
     [](const test::TempFolder& d) {
         fs::create_symlink("folder", d / "via");
         give(d / "via", clerk1);
         fs::create_symlink("via/inner", d / "name");
     },
     0},
    {"AClerksLinkToAnothersFolderOnTheWay",
     [](const test::TempFolder& d) {
         fs::create_symlink("folder", d / "via");
         give(d / "via", clerk2);
         fs::create_symlink("via/inner", d / "name");
     },
     clerk2},
};

class FollowedLink : public testing::TestWithParam<LinkCase> {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "giving links to other users needs root";
        dir.write("file", "1\r\n2\r\n3\r\n4\r\n5\r\n");
        fs::create_directory(dir / "folder");
        dir.write("folder/inner", "1\r\n2\r\n3\r\n4\r\n5\r\n");
        for (const char* name : {"file", "folder", "folder/inner"}) give(dir / name, clerk1);
        GetParam().make(dir);
    }

    test::TempFolder dir;
};

TEST_P(FollowedLink, IsFollowedOnlyToItsOwnersFiles) {
    const fs::path name = dir / "name";
    const std::function<void()> uses[] = {
        [&name] { follow_trusted_links(name); },
        [&name] { read_text_lines(name, {5}); },
        [&name] { write_text_line_file(name, {"a"}); },
        [&name] { append_text_line(name, "a"); },
    };
    const std::string before = dir.read("file");
    for (const auto& use : uses) {
        if (GetParam().refused_owner == 0) {
            EXPECT_NO_THROW(use());
            continue;
        }
        try {
            use();
            ADD_FAILURE() << "followed";
        } catch (const FileError& error) {
            const std::string message = error.what();
            EXPECT_NE(
                message.find("symbolischer Link von " + std::to_string(GetParam().refused_owner)),
                std::string::npos)
                << message;
            EXPECT_NE(message.find("ihm wird nicht gefolgt"), std::string::npos) << message;
        }
    }
    if (GetParam().refused_owner != 0) {
        EXPECT_EQ(dir.read("file"), before);
        EXPECT_FALSE(dir.exists("missing"));
    }
}

INSTANTIATE_TEST_SUITE_P(Links, FollowedLink, testing::ValuesIn(link_cases),
                         [](const testing::TestParamInfo<LinkCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

TEST(FollowTrustedLinks, GivesTheStatusOfWhatTheNameLeadsTo) {
    const test::TempFolder dir;
    dir.write("file", "x");
    fs::create_symlink(dir / "file", dir / "name");
    const auto followed = follow_trusted_links(dir / "name");
    ASSERT_TRUE(followed);
    struct stat file {};
    ASSERT_EQ(::stat((dir / "file").c_str(), &file), 0);
    EXPECT_TRUE(same_file(*followed, file));
    EXPECT_FALSE(follow_trusted_links(dir / "missing"));
}

}  // namespace
}  // namespace velmora
