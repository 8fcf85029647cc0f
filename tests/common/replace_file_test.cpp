// What a rewrite keeps of the old file: owner, group, permissions, its other
// names; and what it tidies away: its own temporaries left by a crash.
#include "common/file_error.h"
#include "common/text_line_file.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;
constexpr uid_t stranger = 12345;   // no user of the system
constexpr gid_t strangers = 12345;  // a group nobody is in

struct stat status_of(const fs::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return status;
}

class ReplaceFile : public testing::Test {
protected:
    void SetUp() override { fs::permissions(folder_.path(), fs::perms::all); }
    fs::path file(const char* name) const { return folder_ / name; }
    test::TempFolder folder_;
};

TEST_F(ReplaceFile, KeepsOwnerGroupAndModeOfAnotherUsersFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
    const fs::path list = file("quittung.adr");
    test::write_bytes(list, "alt\r\n");
    ASSERT_EQ(::chown(list.c_str(), nobody, strangers), 0);
    ASSERT_EQ(::chmod(list.c_str(), 0664), 0);
    const ino_t old_inode = status_of(list).st_ino;
    write_text_line_file(list, {"neu"});
    const struct stat now = status_of(list);
    EXPECT_EQ(test::read_bytes(list), "neu\r\n");
    EXPECT_EQ(now.st_uid, nobody);
    EXPECT_EQ(now.st_gid, strangers);
    EXPECT_EQ(now.st_mode & 07777, 0664u);
    EXPECT_NE(now.st_ino, old_inode) << "renamed into place, not written over";
}

TEST_F(ReplaceFile, AFileWithASecondNameIsWrittenInPlace) {
    const fs::path settings = file("quittung.dat");
    test::write_bytes(settings, "alt, viel l\xE1nger als neu\r\n");
    fs::create_hard_link(settings, file("zweiter Name"));
    const ino_t old_inode = status_of(settings).st_ino;
    write_text_line_file(settings, {"neu"});
    EXPECT_EQ(test::read_bytes(settings), "neu\r\n");
    EXPECT_EQ(test::read_bytes(file("zweiter Name")), "neu\r\n") << "the link is not cut";
    EXPECT_EQ(status_of(settings).st_ino, old_inode);
    EXPECT_EQ(status_of(settings).st_nlink, 2u);
}

// Runs the rewrite as the user nobody (the tests run as root) and ends
// the process with 0, or 1 and the message.
void rewrite_as_nobody(const fs::path& file) {
    if (!test::become_ordinary_user()) std::exit(2);
    try {
        write_text_line_file(file, {"neu"});
    } catch (const FileError& error) {
        std::cerr << error.what();
        std::exit(1);
    }
    std::exit(0);
}

// A shared list nobody may write but not give to its owner or group: it is
// written where it is, so the other users can go on writing it.
TEST_F(ReplaceFile, WhereNeitherOwnerNorGroupCanBeKeptTheFileIsWrittenInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand out the files";
    const fs::path list = file("quittung.adr");
    test::write_bytes(list, "alt und lang\r\n");
    ASSERT_EQ(::chown(list.c_str(), stranger, strangers), 0);
    ASSERT_EQ(::chmod(list.c_str(), 0666), 0);
    const ino_t old_inode = status_of(list).st_ino;
    EXPECT_EXIT(rewrite_as_nobody(list), testing::ExitedWithCode(0), "");
    const struct stat now = status_of(list);
    EXPECT_EQ(test::read_bytes(list), "neu\r\n");
    EXPECT_EQ(now.st_ino, old_inode);
    EXPECT_EQ(now.st_uid, stranger);
    EXPECT_EQ(now.st_gid, strangers);
    EXPECT_EQ(now.st_mode & 07777, 0666u);
}

TEST_F(ReplaceFile, WhereOnlyTheGroupCanBeKeptTheGroupIsKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand out the files";
    const fs::path list = file("quittung.adr");
    test::write_bytes(list, "alt\r\n");
    ASSERT_EQ(::chown(list.c_str(), stranger, nogroup), 0);
    ASSERT_EQ(::chmod(list.c_str(), 0664), 0);
    EXPECT_EXIT(rewrite_as_nobody(list), testing::ExitedWithCode(0), "");
    const struct stat now = status_of(list);
    EXPECT_EQ(test::read_bytes(list), "neu\r\n");
    EXPECT_EQ(now.st_gid, nogroup);
    EXPECT_EQ(now.st_uid, nobody) << "a new file of the writer";
    EXPECT_EQ(now.st_mode & 07777, 0664u);
}

// Only names of our own pattern for this file, and only old ones: a
// temporary a minute young may be another program's rewrite in progress.
TEST_F(ReplaceFile, RemovesItsOwnOldLeftoversAndNothingElse) {
    const auto aged = fs::file_time_type::clock::now() - 2min;
    const char* const old_leftover = ".quittung.dat.Ab12Cd";
    const char* const kept[] = {
        ".quittung.dat.Zz99Yy",  // young
        ".quittung.dat.old12",   // not six letters
        ".quittung.dat.Ab-2Cd",  // not letters and digits
        ".quittung.adr.Ab12Cd",  // another file's
        "quittung.dat.Ab12Cd",   // no leading dot
    };
    test::write_bytes(file("quittung.dat"), "alt\r\n");
    test::write_bytes(file(old_leftover), "halb");
    fs::last_write_time(file(old_leftover), aged);
    for (const char* name : kept) {
        test::write_bytes(file(name), "fremd");
        if (std::string(name) != ".quittung.dat.Zz99Yy") fs::last_write_time(file(name), aged);
    }
    fs::create_directory(file(".quittung.dat.Dir123"));
    fs::last_write_time(file(".quittung.dat.Dir123"), aged);

    write_text_line_file(file("quittung.dat"), {"neu"});
    EXPECT_FALSE(fs::exists(file(old_leftover)));
    for (const char* name : kept) EXPECT_TRUE(fs::exists(file(name))) << name;
    EXPECT_TRUE(fs::is_directory(file(".quittung.dat.Dir123")));
    EXPECT_EQ(test::read_bytes(file("quittung.dat")), "neu\r\n");
}

// A recovery file that is not whole and sealed is what a crash left before
// the file itself was touched: it goes when the file is next opened, even
// only for reading, and the file stays as it is.
TEST_F(ReplaceFile, AnUnfinishedRecoveryFileGoesAtTheNextOpen) {
    const fs::path settings = file("quittung.dat");
    test::write_bytes(settings, "alt\r\n");
    const fs::path recovery = file(".quittung.dat.Ab12Cd.recovery");
    test::write_bytes(recovery, "neu, abgebro");
    EXPECT_EQ(read_text_lines(settings, {5}), std::vector<std::string>{"alt"});
    EXPECT_FALSE(fs::exists(recovery));
    EXPECT_EQ(test::read_bytes(settings), "alt\r\n");
}

// Only a recovery file of this user, of the file's owner or of its group
// when the group may write the file is used or removed.
TEST_F(ReplaceFile, ARecoveryFileOfAStrangerIsLeftAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand out the files";
    const fs::path settings = file("quittung.dat");
    test::write_bytes(settings, "alt\r\n");
    ASSERT_EQ(::chmod(settings.c_str(), 0644), 0);
    const fs::path recovery = file(".quittung.dat.Ab12Cd.recovery");
    test::write_bytes(recovery, "fremd");
    ASSERT_EQ(::chown(recovery.c_str(), stranger, strangers), 0);
    write_text_line_file(settings, {"neu"});
    EXPECT_EQ(test::read_bytes(settings), "neu\r\n");
    EXPECT_EQ(test::read_bytes(recovery), "fremd");
}

}  // namespace
}  // namespace velmora
