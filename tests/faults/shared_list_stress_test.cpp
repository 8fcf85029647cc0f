// Three velmora processes print into one folder while one zeilex deletes a
// line after every few entries, through its keys: at the end every entry
// printed and not deleted is in the list exactly once, and every line is
// whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/faults/faults_support.h"
#include "tests/support/terminal/pc_colors.h"

namespace velmora::faults {
namespace {

// Runs printers and the list tool against one shared list file and checks the result by
// bookkeeping. Each printer thread records the lines its own session reports, while the main
// thread alone drives the tool and records what it deletes. A shared counter of finished receipts
// paces the deletions, so they fall among the appends. Once the threads are joined and the tool
// has exited, seeds plus printed minus deleted must equal the file.
constexpr int printers = 3;
constexpr int receipts_each = 50;
constexpr int appends_per_deletion = 3;

std::string trimmed(std::string text) {
    // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool read_again_box_up(const VtermScreen& v) {
    return v.text(11, 16, 26) == "Die Liste wurde inzwischen";
}

// Marks the current line, writes with F4 and steps to the next line; the
// text of the line deleted.
std::string delete_current_line(PtySession& tool, const TempFolder& dir) {
    const std::string line = trimmed(tool.screen().text(2));
    tool.press(Key::enter);
    EXPECT_TRUE(tool.wait_for([](const VtermScreen& v) {
        return harness::pc_attribute(v, 2, 1) == 0x40;
    })) << tool.screen().dump();
    tool.press(Key::f4);
    // Reads the file afresh on each call, so it sees what is on disk and not what the tool shows.
    const auto gone = [&dir, &line] {
        const std::vector<std::string> lines = lines_of(dir.read("quittung.adr"));
        return std::find(lines.begin(), lines.end(), line) == lines.end();
    };
    for (auto deadline = std::chrono::steady_clock::now() + 15s;
         !gone() && std::chrono::steady_clock::now() < deadline;) {
        tool.settle(20ms, 100ms);
    }
    EXPECT_TRUE(gone()) << "not deleted: " << line;
    EXPECT_FALSE(read_again_box_up(tool.screen())) << tool.screen().dump();
    tool.press(Key::down);
    // Waits until row 2 shows another text; otherwise the next call could take the deleted line
    // for its current one.
    EXPECT_TRUE(tool.wait_for([&line](const VtermScreen& v) {
        return harness::pc_attribute(v, 2, 1) == 0x7A && trimmed(v.text(2)) != line;
    })) << tool.screen().dump();
    return line;
}

TEST(SharedListStress, ThreePrintersAndADeletingToolLoseNoEntry) {
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    const std::vector<std::string> seeds = {"Saat 1", "Saat 2", "Saat 3"};
    dir.write("quittung.adr", "Saat 1\r\nSaat 2\r\nSaat 3\r\n");

    PtySession tool(zeilex_in(dir));
    ASSERT_TRUE(tool.wait_settled(list_tool_up)) << tool.screen().dump();
    // Started here, before any thread runs, and each then driven by its own.
    std::vector<std::unique_ptr<PtySession>> sessions;
    for (int p = 0; p < printers; ++p)
        sessions.push_back(std::make_unique<PtySession>(velmora_in(dir)));

    std::atomic<int> printed{0};
    // Sized before the threads start: each thread appends only to its own element, so no lock is
    // needed, and the main thread reads them after the joins.
    std::vector<std::vector<std::string>> entries(printers);
    std::vector<std::thread> threads;
    for (int p = 0; p < printers; ++p) {
        // p is captured by value because the loop goes on changing it; what is captured by
        // reference outlives the joins.
        threads.emplace_back([&, p] {
            PtySession& s = *sessions[static_cast<std::size_t>(p)];
            for (int i = 0; i < receipts_each; ++i) {
                entries[static_cast<std::size_t>(p)].push_back(print_receipt_for(
                    s, "Drucker " + std::to_string(p) + " Quittung " + std::to_string(i)));
                // Counted only after the entry is recorded.
                ++printed;
            }
            s.press(Key::escape);
            const auto status = s.wait_exit(10s);
            EXPECT_TRUE(status && status->exited && status->code == 0) << s.stderr_text();
        });
    }

    std::vector<std::string> deleted;
    // Targets run 3, 6, ... 150, which makes 50 deletions; with the 3 seeds, 3 + 150 - 50 = 103
    // lines remain.
    for (int target = appends_per_deletion; target <= printers * receipts_each;
         target += appends_per_deletion) {
        while (printed < target) tool.settle(10ms, 50ms);
        deleted.push_back(delete_current_line(tool, dir));
        // Leaves the loop rather than the test, because destroying a thread that was not joined
        // would terminate the process.
        if (testing::Test::HasFailure()) break;
    }
    for (std::thread& t : threads) t.join();
    tool.press(Key::f10);
    ASSERT_TRUE(tool.wait_for(confirmation_up)) << tool.screen().dump();
    tool.send("j");
    const auto status = tool.wait_exit(10s);
    ASSERT_TRUE(status && status->exited && status->code == 0) << tool.stderr_text();

    std::vector<std::string> expected = seeds;
    for (const auto& one : entries) expected.insert(expected.end(), one.begin(), one.end());
    for (const std::string& line : deleted) {
        const auto found = std::find(expected.begin(), expected.end(), line);
        ASSERT_NE(found, expected.end()) << "deleted a line never written: " << line;
        // Takes out one occurrence only, so a line recorded as deleted twice fails the search the
        // second time.
        expected.erase(found);
    }
    std::vector<std::string> lines = lines_of(dir.read("quittung.adr"));
    // The order in which the printers append varies from run to run, so both sides are sorted;
    // duplicates stay and would show as a difference.
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(deleted.size(),
              static_cast<std::size_t>(printers * receipts_each / appends_per_deletion));
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace velmora::faults
