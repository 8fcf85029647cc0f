// The clean-up list: what is on it is undone, once, files before calls;
// what has left it is not.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/cleanup_list.h"
#include "tests/support/temp_folder.h"

namespace velmora {
namespace {

int calls = 0;
bool file_gone_at_call = false;
std::filesystem::path watched;

void count_call() noexcept {
    ++calls;
    file_gone_at_call = !std::filesystem::exists(watched);
}

TEST(CleanupList, UndoesWhatIsOnItOnceFilesFirstAndNothingThatLeft) {
    const test::TempFolder dir;
    watched = dir / "side";
    test::write_bytes(dir / "side", "half");
    test::write_bytes(dir / "kept", "whole");
    calls = 0;
    CleanupEntry terminal = CleanupEntry::call(count_call);
    CleanupEntry side = CleanupEntry::remove_file((dir / "side").c_str());
    CleanupEntry kept = CleanupEntry::remove_file((dir / "kept").c_str());
    kept.leave();
    run_cleanup_list();
    run_cleanup_list();
    EXPECT_FALSE(dir.exists("side"));
    EXPECT_TRUE(dir.exists("kept"));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(file_gone_at_call);
    // Left, the slots serve again.
    terminal.leave();
    side.leave();
    CleanupEntry again = CleanupEntry::call(count_call);
    run_cleanup_list();
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace velmora
