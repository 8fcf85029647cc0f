// The journal's appends across processes: a kill -9 at every call that
// changes a file leaves the old records exactly or the old ones and the
// whole new one, and two programs appending at once never break the chain
// or give a number twice.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include "journal/journal_file.h"
#include "journal/verification.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace velmora {
namespace {

struct DriverRun {
    bool killed = false;
    int status = -1;
};

pid_t start_driver(const std::filesystem::path& journal, int count,
                   const std::vector<std::string>& extra_env = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = JOURNAL_APPEND_DRIVER;
    std::string file = journal.string();
    std::string times = std::to_string(count);
    char* argv[] = {program.data(), file.data(), times.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    return pid;
}

DriverRun wait_for(pid_t pid) {
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return {};
    return {WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
            WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

DriverRun run_killed_at(const std::filesystem::path& journal, long call,
                        const std::string& count_file) {
    return wait_for(start_driver(
        journal, 1,
        {"LD_PRELOAD=" KILL_AT_LIBRARY, "VELMORA_KILL_PROGRAM=journal_append_driver",
         "VELMORA_KILL_AT=" + std::to_string(call), "VELMORA_KILL_COUNT_FILE=" + count_file}));
}

TEST(JournalAppend, HoldsOldOrOldAndWholeNewAfterAKillAtEveryCall) {
    test::TempFolder count_folder;
    long calls = 0;
    std::string old_journal;
    std::string new_journal;
    {
        test::TempFolder folder;
        ASSERT_EQ(wait_for(start_driver(folder / "quittung.jnl", 1)).status, 0);
        old_journal = folder.read("quittung.jnl");
        ASSERT_EQ(run_killed_at(folder / "quittung.jnl", 0, count_folder / "calls").status, 0);
        new_journal = folder.read("quittung.jnl");
        calls = std::stol(test::read_bytes(count_folder / "calls"));
    }
    // The receipt's append and the printed's, each a write and a flush.
    ASSERT_GE(calls, 4);
    const std::string receipt_line = new_journal.substr(
        old_journal.size(), new_journal.find('\n', old_journal.size()) + 1 - old_journal.size());
    for (long call = 1; call <= calls; ++call) {
        test::TempFolder folder;
        folder.write("quittung.jnl", old_journal);
        const DriverRun run = run_killed_at(folder / "quittung.jnl", call, count_folder / "unused");
        EXPECT_TRUE(run.killed) << "call " << call;
        const std::string after = folder.read("quittung.jnl");
        EXPECT_TRUE(after == old_journal || after == old_journal + receipt_line ||
                    after == new_journal)
            << "killed at call " << call << ":\n"
            << after;
        // The next append goes on from there and the chain holds.
        ASSERT_EQ(wait_for(start_driver(folder / "quittung.jnl", 1)).status, 0);
        const auto lines = read_journal(folder / "quittung.jnl");
        const Verification result = verify_journal(lines, folder.path());
        if (after == old_journal + receipt_line) {
            // The print the kill stopped is still to be accounted for.
            ASSERT_TRUE(result.fault) << "call " << call;
            EXPECT_EQ(result.fault->what.rfind("Beleg ohne Druckvermerk", 0), 0u);
        } else {
            EXPECT_FALSE(result.fault) << "call " << call << ": " << fault_text(*result.fault);
        }
    }
}

TEST(JournalAppend, TwoProgramsAppendingAtOnceNumberWithoutAGapOrATwin) {
    test::TempFolder folder;
    const pid_t first = start_driver(folder / "quittung.jnl", 40);
    const pid_t second = start_driver(folder / "quittung.jnl", 40);
    EXPECT_EQ(wait_for(first).status, 0);
    EXPECT_EQ(wait_for(second).status, 0);
    const auto lines = read_journal(folder / "quittung.jnl");
    EXPECT_EQ(lines.size(), 160u);
    const Verification result = verify_journal(lines, folder.path());
    EXPECT_FALSE(result.fault) << fault_text(*result.fault);
    EXPECT_EQ(result.receipts, 80u);
    EXPECT_EQ(result.last_number, "2027-00080");
}

}  // namespace
}  // namespace velmora
