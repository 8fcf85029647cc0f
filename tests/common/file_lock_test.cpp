// The lock both programs take on the payer list.
#include "common/file_lock.h"
#include "common/file_error.h"
#include "tests/common/attribute_tools.h"
#include "tests/support/machine_users.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora {
namespace {

using namespace std::chrono_literals;

ino_t inode_of(int fd) {
    struct stat status {};
    EXPECT_EQ(::fstat(fd, &status), 0);
    return status.st_ino;
}

ino_t inode_of(const std::filesystem::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0);
    return status.st_ino;
}

// Each open file description locks on its own, even within one process.
TEST(FileLock, AHeldLockIsAClearMessageAfterThePatienceNotAHang) {
    const test::TempFolder folder;
    const auto file = folder / "quittung.adr";
    test::write_bytes(file, "a\r\n");
    const LockedFile held = open_locked_file(file, O_RDWR, 0, FileAccess::write);
    const auto start = std::chrono::steady_clock::now();
    try {
        open_locked_file(file, O_RDWR, 0, FileAccess::write, 2s);
        FAIL() << "no FileError";
    } catch (const FileError& error) {
        EXPECT_EQ(
            std::string(error.what()),
            file.string() + ": Datei ist seit 2 Sekunden von einem anderen Programm gesperrt");
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 2s);
    EXPECT_LT(waited, 4s);
    // A reader waits for the writer too.
    EXPECT_THROW(open_locked_file(file, O_RDONLY, 0, FileAccess::read, 100ms), FileError);
}

TEST(FileLock, ReadersShareTheLock) {
    const test::TempFolder folder;
    const auto file = folder / "quittung.adr";
    test::write_bytes(file, "a\r\n");
    const LockedFile first = open_locked_file(file, O_RDONLY, 0, FileAccess::read);
    const LockedFile second = open_locked_file(file, O_RDONLY, 0, FileAccess::read, 100ms);
    EXPECT_GE(second.get(), 0);
    EXPECT_THROW(open_locked_file(file, O_RDWR, 0, FileAccess::write, 100ms), FileError);
}

// While one program waits, the other renames a new list over the name and
// lets go: the waiting one must end up with the new file, not the old one
// that no name leads to any more.
TEST(FileLock, AFileRenamedOverWhileWaitingIsOpenedAgain) {
    const test::TempFolder folder;
    const auto file = folder / "quittung.adr";
    test::write_bytes(file, "old\r\n");
    LockedFile held = open_locked_file(file, O_RDWR, 0, FileAccess::write);
    auto waiting = std::async(std::launch::async, [&file] {
        return open_locked_file(file, O_RDWR, 0, FileAccess::write);
    });
    ASSERT_EQ(waiting.wait_for(200ms), std::future_status::timeout) << "did not wait";
    test::write_bytes(folder / "new", "new\r\n");
    ASSERT_EQ(std::rename((folder / "new").c_str(), file.c_str()), 0);
    held.close();
    const LockedFile got = waiting.get();
    EXPECT_EQ(inode_of(got.get()), inode_of(file));
}

TEST(FileLock, AMissingFileIsCreatedWhenAsked) {
    const test::TempFolder folder;
    const LockedFile fd =
        open_locked_file(folder / "quittung.adr", O_RDWR | O_CREAT, 0644, FileAccess::write);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "quittung.adr"));
}

// In the shop's folder: the list clerk 1's, 664, group shop.
class SharedLock : public testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "making users needs root";
        ASSERT_TRUE(users.made()) << users.why();
        ASSERT_EQ(::chown(folder.path().c_str(), 0, users.shop()), 0);
        ASSERT_EQ(::chmod(folder.path().c_str(), 03775), 0);
        folder.write("quittung.adr", "01.03.2026    Otto Meier\r\n");
        ASSERT_EQ(::chown(list.c_str(), users.clerk1().uid, users.shop()), 0);
        ASSERT_EQ(::chmod(list.c_str(), 0664), 0);
    }

    // Whether the user can open the file for reading, tried in a child.
    static bool can_open(const test::MachineUsers::User& user, const std::filesystem::path& file) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (::initgroups(user.name.c_str(), user.gid) != 0 ||
                ::setresgid(user.gid, user.gid, user.gid) != 0 ||
                ::setresuid(user.uid, user.uid, user.uid) != 0) {
                ::_exit(2);
            }
            ::_exit(::open(file.c_str(), O_RDONLY) >= 0 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    test::MachineUsers users;
    test::TempFolder folder;
    std::filesystem::path list = folder / "quittung.adr";
    std::filesystem::path lock_file = folder / ".quittung.adr.lock";
};

// Someone who may only read the list holds a shared lock on it, and can
// open no lock file: a writer goes on at once.
TEST_F(SharedLock, OneWhoMayOnlyReadTheListHoldsNobodyUp) {
    const int held = ::open(list.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &lock), 0);

    EXPECT_FALSE(locked_by_another(list));
    EXPECT_NO_THROW(open_locked_file(list, O_RDWR, 0, FileAccess::write, 100ms));
    ::close(held);

    struct stat made {};
    ASSERT_EQ(::stat(lock_file.c_str(), &made), 0);
    EXPECT_EQ(made.st_gid, users.shop());
    EXPECT_EQ(made.st_mode & 07777, 0660u);
    EXPECT_TRUE(can_open(users.clerk2(), lock_file));
    EXPECT_FALSE(can_open(users.outsider(), lock_file));
    EXPECT_TRUE(can_open(users.outsider(), list));
}

// An ACL on the list: the lock file opens to those it lets write, and to
// no one it lets only read.
TEST_F(SharedLock, TheLockFileFollowsTheListsAclForWriting) {
    ASSERT_TRUE(test::add_acl_entry(list, "u:" + users.outsider().name + ":rw"));
    ASSERT_TRUE(test::add_acl_entry(list, "u:" + users.clerk2().name + ":r"));
    EXPECT_NO_THROW(open_locked_file(list, O_RDWR, 0, FileAccess::write, 100ms));
    EXPECT_TRUE(can_open(users.outsider(), lock_file));
    EXPECT_FALSE(can_open(users.clerk2(), lock_file));
    EXPECT_TRUE(can_open(users.clerk2(), list));
}

// A colleague's lock counts: found at once, and held against a writer.
TEST_F(SharedLock, AColleaguesLockIsFoundAndHoldsAWriter) {
    {
        const LockedFile colleague = open_locked_file(list, O_RDONLY, 0, FileAccess::read);
        EXPECT_TRUE(locked_by_another(list));
        EXPECT_THROW(open_locked_file(list, O_RDWR, 0, FileAccess::write, 100ms), FileError);
    }
    EXPECT_FALSE(locked_by_another(list));
}

// A lock file the outsider made in a folder open to everyone is not
// trusted: the list itself is locked instead.
TEST_F(SharedLock, ALockFileOfOneWhoMayNotWriteIsNotUsed) {
    ASSERT_EQ(::chmod(folder.path().c_str(), 03777), 0);
    test::write_bytes(lock_file, "");
    ASSERT_EQ(::chown(lock_file.c_str(), users.outsider().uid, users.shop()), 0);
    ASSERT_EQ(::chmod(lock_file.c_str(), 0666), 0);
    const int outsiders = ::open(lock_file.c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(outsiders, F_OFD_SETLK, &lock), 0);
    EXPECT_NO_THROW(open_locked_file(list, O_RDWR, 0, FileAccess::write, 100ms));
    ::close(outsiders);
}

}  // namespace
}  // namespace velmora
