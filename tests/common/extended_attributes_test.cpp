// A rewrite keeps the file's ACL, its extended attributes and its exact
// mode, whether the new content is renamed into place or written over the
// old file.
#include "common/text_line_file.h"
#include "tests/common/attribute_tools.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

struct stat status_of(const fs::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return status;
}

struct RewriteCase {
    const char* name;
    bool second_name;  // a hard link: written in place
    friend void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }
};

class KeptAttributes : public testing::TestWithParam<RewriteCase> {};

TEST_P(KeptAttributes, AclAttributesAndModeSurviveTheRewrite) {
    const test::TempFolder folder;
    const fs::path list = folder / "quittung.adr";
    test::write_bytes(list, "alt und l\x84nger\r\n");
    ASSERT_EQ(::chmod(list.c_str(), 0640), 0);
    if (!test::give_acl_and_attribute(list)) {
        GTEST_SKIP() << "the file system of " << folder.path() << " takes no ACL or user attribute";
    }
    if (GetParam().second_name) fs::create_hard_link(list, folder / "zweiter Name");
    const std::string acl = test::acl_of(list);
    const std::string attributes = test::attributes_of(list);
    ASSERT_NE(acl.find("user:12345:rw-"), std::string::npos) << acl;
    ASSERT_NE(attributes.find("user.velmora=\"Kasse 1\""), std::string::npos) << attributes;
    const struct stat before = status_of(list);

    write_text_line_file(list, {"neu"});

    EXPECT_EQ(test::read_bytes(list), "neu\r\n");
    EXPECT_EQ(test::acl_of(list), acl);
    EXPECT_EQ(test::attributes_of(list), attributes);
    const struct stat after = status_of(list);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino == before.st_ino, GetParam().second_name);
}

INSTANTIATE_TEST_SUITE_P(Rewrite, KeptAttributes,
                         testing::Values(RewriteCase{"ByRename", false},
                                         RewriteCase{"InPlace", true}),
                         [](const testing::TestParamInfo<RewriteCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

// A folder's default ACL is no part of the file: a file without an ACL of
// its own gets none from the folder when it is renamed into place.
TEST(KeptAttributes, NoAclComesFromTheFolder) {
    const test::TempFolder folder;
    const fs::path list = folder / "quittung.adr";
    test::write_bytes(list, "alt\r\n");
    ASSERT_EQ(::chmod(list.c_str(), 0644), 0);
    const std::string acl = test::acl_of(list);
    if (!test::give_default_acl(folder.path())) {
        GTEST_SKIP() << "the file system of " << folder.path() << " takes no ACL";
    }
    write_text_line_file(list, {"neu"});
    EXPECT_EQ(test::acl_of(list), acl);
    EXPECT_EQ(status_of(list).st_mode & 07777, 0644u);
}

}  // namespace
}  // namespace velmora
