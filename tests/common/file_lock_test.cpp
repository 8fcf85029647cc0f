// The lock both programs take on the payer list.
#include "common/file_lock.h"
#include "common/file_error.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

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
    const FileDescriptor held = open_locked_file(file, O_RDWR, 0, FileAccess::write);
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
    const FileDescriptor first = open_locked_file(file, O_RDONLY, 0, FileAccess::read);
    const FileDescriptor second = open_locked_file(file, O_RDONLY, 0, FileAccess::read, 100ms);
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
    FileDescriptor held = open_locked_file(file, O_RDWR, 0, FileAccess::write);
    auto waiting = std::async(std::launch::async, [&file] {
        return open_locked_file(file, O_RDWR, 0, FileAccess::write);
    });
    ASSERT_EQ(waiting.wait_for(200ms), std::future_status::timeout) << "did not wait";
    test::write_bytes(folder / "new", "new\r\n");
    ASSERT_EQ(std::rename((folder / "new").c_str(), file.c_str()), 0);
    held.close();
    const FileDescriptor got = waiting.get();
    EXPECT_EQ(inode_of(got.get()), inode_of(file));
}

TEST(FileLock, AMissingFileIsCreatedWhenAsked) {
    const test::TempFolder folder;
    const FileDescriptor fd =
        open_locked_file(folder / "quittung.adr", O_RDWR | O_CREAT, 0644, FileAccess::write);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "quittung.adr"));
}

}  // namespace
}  // namespace velmora
