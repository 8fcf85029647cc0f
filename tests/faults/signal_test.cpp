// Every signal that ends a program by default while the form is edited,
// while the copies prompt asks, while zeilex runs and while a print
// command hangs: the terminal's modes are back as they were, the alternate
// screen and mouse reporting are left, no program is left running and no
// file is half-written.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/faults/faults_support.h"
#include "tests/support/settings_fixture.h"

namespace velmora::faults {
namespace {

const std::string& settings = test::letterhead_settings;
const std::string list =
    "01.03.2026    Otto Meier                                125.50 DM\r\n"
    "02.03.2026    Anna Schulz                                12.00 DM\r\n";

struct SignalCase {
    const char* name;
    int number;
    friend void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }
};

// velmora in a folder with settings and a payer list, printing to a file.
class SignalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Some of the signals dump core by default; not into the test folder.
        rlimit core{};
        ::getrlimit(RLIMIT_CORE, &core);
        core.rlim_cur = 0;
        ::setrlimit(RLIMIT_CORE, &core);
        dir.write("quittung.dat", settings);
        dir.write("quittung.adr", list);
    }

    SessionOptions velmora() {
        SessionOptions o = program_in(dir, velmora_program());
        o.env["VELMORA_PRINTER"] = "receipts.prn";
        return o;
    }

    // velmora started by a shell that stays, as a login shell does: when
    // velmora ends, nothing hangs up what it leaves behind. The shell says
    // how velmora ended, on the terminal or into the file `report`.
    SessionOptions velmora_under_a_shell(const std::filesystem::path& report = {}) {
        SessionOptions o = velmora();
        const std::string to = report.empty() ? "" : " >\"$1\"";
        o.args = {"-c", "\"$0\"; echo \"velmora ended: $?\"" + to + "; exec sleep 60", o.program,
                  report.string()};
        o.program = "/bin/sh";
        return o;
    }

    static pid_t velmora_of(const PtySession& shell) {
        const std::vector<pid_t> found = children_named(shell.pid(), "velmora");
        EXPECT_EQ(found.size(), 1u) << "velmora is not the shell's child";
        return found.empty() ? 0 : found.front();
    }

    // F4, and a mark in the list that is never written; zeilex's id.
    pid_t open_zeilex(PtySession& s) { return open_zeilex(s, s.pid()); }
    pid_t open_zeilex(PtySession& s, pid_t velmora) {
        EXPECT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
        s.press(Key::f4);
        EXPECT_TRUE(s.wait_for(list_tool_up)) << s.screen().dump();
        s.press(Key::enter);
        EXPECT_TRUE(s.settle());
        const std::vector<pid_t> tool = children_named(velmora, "zeilex");
        EXPECT_EQ(tool.size(), 1u) << "zeilex is not velmora's child";
        return tool.empty() ? 0 : tool.front();
    }

    // The tool's failure said in a window; after a key the main screen, and
    // Esc ends velmora as usual.
    void expect_goes_on_after_the_tool(PtySession& s) {
        ASSERT_TRUE(s.wait_for([](const VtermScreen& v) {
            return flat(v).find("zeilex endete mit einem Fehler") != std::string::npos;
        })) << s.screen().dump();
        EXPECT_EQ(dir.read("quittung.adr"), list);
        s.send("x");
        ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
        s.press(Key::escape);
        const auto status = s.wait_exit(5s);
        ASSERT_TRUE(status) << "velmora did not end on Esc";
        EXPECT_TRUE(status->exited && status->code == 0);
        expect_modes_restored(s);
        EXPECT_EQ(dir.read("quittung.adr"), list);
        EXPECT_EQ(folder_names(dir), expected_files());
    }

    static std::string flat(const VtermScreen& v) {
        std::string text;
        for (int row = 1; row <= v.rows(); ++row) text += v.text(row) + " ";
        return text;
    }

    std::vector<std::string> expected_files(bool printed = false) {
        std::vector<std::string> names{"quittung.adr", "quittung.dat"};
        if (printed) names.push_back("receipts.prn");
        return names;
    }

    TempFolder dir;
};

class Signal : public SignalTest, public ::testing::WithParamInterface<SignalCase> {
protected:
    // Ended by the signal (or by its own exit after handing back); the
    // terminal as before; the files as they were.
    void expect_clean_end(PtySession& s) {
        const auto status = s.wait_exit(5s);
        ASSERT_TRUE(status) << "the program did not end on " << GetParam().name;
        EXPECT_TRUE((!status->exited && status->signal == GetParam().number) ||
                    (status->exited && status->code != 0))
            << "exited " << status->exited << " code " << status->code << " signal "
            << status->signal;
        expect_files_and_modes_as_before(s);
    }

    // Ended by the signal itself, as velmora is when nothing else runs.
    void expect_ended_by_the_signal(PtySession& s) {
        const auto status = s.wait_exit(5s);
        ASSERT_TRUE(status) << "velmora did not end on " << GetParam().name;
        EXPECT_TRUE(!status->exited && status->signal == GetParam().number)
            << "exited " << status->exited << " code " << status->code << " signal "
            << status->signal;
        expect_files_and_modes_as_before(s);
    }

    void expect_files_and_modes_as_before(PtySession& s) {
        expect_modes_restored(s);
        EXPECT_EQ(dir.read("quittung.dat"), settings);
        EXPECT_EQ(dir.read("quittung.adr"), list);
    }
};

TEST_P(Signal, WhileEditingTheForm) {
    PtySession s(velmora());
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    s.send("12");
    ASSERT_TRUE(s.settle());
    s.send_signal(GetParam().number);
    expect_clean_end(s);
    EXPECT_EQ(folder_names(dir), expected_files());
}

TEST_P(Signal, WhileTheCopiesPromptAsks) {
    PtySession s(velmora());
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    s.press(Key::f3);
    ASSERT_TRUE(s.wait_for(copies_prompt_up)) << s.screen().dump();
    s.send("3");
    ASSERT_TRUE(s.settle());
    s.send_signal(GetParam().number);
    expect_clean_end(s);
    EXPECT_EQ(folder_names(dir), expected_files()) << "nothing printed, nothing left behind";
}

TEST_P(Signal, ToZeilexStartedByVelmora) {
    PtySession s(velmora());
    const pid_t tool = open_zeilex(s);
    ASSERT_GT(tool, 0);
    ASSERT_EQ(::kill(tool, GetParam().number), 0);

    // velmora takes its terminal back, says that the tool failed, and goes on.
    expect_goes_on_after_the_tool(s);
}

// zeilex gets the signal and hands the terminal back; then velmora ends by
// it, as it does without zeilex.
TEST_P(Signal, ToVelmoraWhileZeilexRuns) {
    PtySession s(velmora_under_a_shell());
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    const pid_t program = velmora_of(s);
    ASSERT_GT(program, 0);
    const pid_t tool = open_zeilex(s, program);
    ASSERT_GT(tool, 0);
    ASSERT_EQ(::kill(program, GetParam().number), 0);
    const std::string ended = "velmora ended: " + std::to_string(128 + GetParam().number);
    ASSERT_TRUE(s.wait_for([&](const VtermScreen& v) {
        return flat(v).find(ended) != std::string::npos;
    })) << s.screen().dump();
    EXPECT_FALSE(process_alive(tool)) << "zeilex was left running";
    expect_files_and_modes_as_before(s);
    EXPECT_EQ(folder_names(dir), expected_files());
}

TEST_P(Signal, ToVelmoraAndZeilexTogetherAsAHangUpSendsIt) {
    PtySession s(velmora());
    const pid_t tool = open_zeilex(s);
    ASSERT_GT(tool, 0);
    // The foreground process group of the terminal: both programs.
    ASSERT_EQ(::kill(-s.pid(), GetParam().number), 0);
    expect_clean_end(s);
    EXPECT_FALSE(process_alive(tool)) << "zeilex was left running";
    EXPECT_EQ(folder_names(dir), expected_files());
}

// A kill -9 of velmora passes nothing on: zeilex learns it from the
// parent's death, hands the terminal back and ends, without a key.
// The shell learns of the kill as zeilex does, so its line could land on
// zeilex's screen and go with it: it says it into a file.
TEST_F(SignalTest, AKillOfVelmoraUnderZeilexEndsZeilexAndHandsTheTerminalBack) {
    const TempFolder shell_dir;
    const std::filesystem::path report = shell_dir / "ended";
    PtySession s(velmora_under_a_shell(report));
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    const pid_t program = velmora_of(s);
    ASSERT_GT(program, 0);
    const pid_t tool = open_zeilex(s, program);
    ASSERT_GT(tool, 0);
    ASSERT_TRUE(s.screen().mouse_on());
    ASSERT_EQ(::kill(program, SIGKILL), 0);
    ASSERT_TRUE(s.wait_for([&](const VtermScreen&) {
        return std::filesystem::exists(report) &&
               test::read_bytes(report) == "velmora ended: 137\n";
    })) << s.screen().dump();
    ASSERT_TRUE(s.wait_for([&](const VtermScreen& v) {
        return !process_alive(tool) && !v.alt_screen() && !v.mouse_on();
    })) << "zeilex still runs: "
        << process_alive(tool) << "\n"
        << s.screen().dump();
    expect_modes_restored(s);
    EXPECT_EQ(dir.read("quittung.adr"), list);
}

// Ctrl-C and Ctrl-\ at the terminal belong to the program that runs:
// zeilex ends, velmora waits on.
TEST_F(SignalTest, FromTheTerminalWhileZeilexRunsEndsOnlyZeilex) {
    for (const int signal_number : {SIGINT, SIGQUIT}) {
        SCOPED_TRACE(signal_number);
        PtySession s(velmora());
        ASSERT_GT(open_zeilex(s), 0);
        s.send_terminal_signal(signal_number);
        expect_goes_on_after_the_tool(s);
    }
}

// SIGTSTP goes on to zeilex, which hands the terminal back and, with no
// shell's job control here, takes it again at once and draws its list;
// velmora draws nothing over it.
TEST_F(SignalTest, AStopWhileZeilexRunsLeavesTheTerminalToZeilex) {
    PtySession s(velmora());
    const pid_t tool = open_zeilex(s);
    ASSERT_GT(tool, 0);
    const std::size_t before = s.output().size();
    s.send_signal(SIGTSTP);
    ASSERT_TRUE(s.wait_settled([&](const VtermScreen& v) {
        return s.output().size() > before && list_tool_up(v);
    })) << s.screen().dump();
    EXPECT_EQ(s.screen().text(2, 15, 10), "Otto Meier") << s.screen().dump();
    EXPECT_TRUE(s.screen().alt_screen());

    s.press(Key::f10);
    ASSERT_TRUE(s.wait_for(confirmation_up)) << s.screen().dump();
    s.send("n");
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    s.press(Key::escape);
    const auto status = s.wait_exit(5s);
    ASSERT_TRUE(status && status->exited && status->code == 0);
    expect_modes_restored(s);
    EXPECT_EQ(dir.read("quittung.adr"), list);
}

// A print command that hangs: its whole process group ends with velmora.
TEST_P(Signal, WhileAPrintCommandHangs) {
    // The shell stays the group's leader: it does not hand over to the last command.
    for (const std::string target :
         {"|cat >/dev/null; sleep 600", "pdf|cat >/dev/null; sleep 600"}) {
        SCOPED_TRACE(target);
        SessionOptions o = velmora();
        o.env["VELMORA_PRINTER"] = target;
        PtySession s(o);
        ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
        ASSERT_TRUE(start_print(s, "1")) << s.screen().dump();
        std::vector<pid_t> command;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while ((command = children_named(s.pid(), "sh")).empty() &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_EQ(command.size(), 1u) << "the print command did not start";
        ASSERT_FALSE(live_processes_in_group(command[0]).empty());
        s.send_signal(GetParam().number);
        expect_ended_by_the_signal(s);  // no entry in the list for an unfinished print
        EXPECT_TRUE(test::ends_soon([&command] {
            return !live_processes_in_group(command[0]).empty();
        })) << "the print command was left running";
    }
}

// The signal comes the moment the print command has started: its group
// ends with velmora all the same.
TEST_P(Signal, JustAsAPrintCommandStarts) {
    const std::string command = "sleep 600." + std::to_string(::getpid());
    SessionOptions o = velmora();
    o.env["VELMORA_PRINTER"] = "|cat >/dev/null; " + command;
    PtySession s(with_signal_after_spawning(o, "velmora", GetParam().number));
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    ASSERT_TRUE(start_print(s, "1")) << s.screen().dump();
    expect_ended_by_the_signal(s);
    EXPECT_TRUE(test::ends_soon([&command] { return process_with_argument(command); }))
        << "the print command was left running";
}

TEST_P(Signal, ToZeilexAlone) {
    PtySession s(program_in(dir, zeilex_program(), {"quittung.adr", "//Q"}));
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) {
        return list_tool_up(v) && v.text(2, 15, 10) == "Otto Meier";
    })) << s.screen().dump();
    s.press(Key::enter);
    ASSERT_TRUE(s.settle());
    s.send_signal(GetParam().number);
    expect_clean_end(s);
    EXPECT_EQ(folder_names(dir), expected_files());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Signal,
    ::testing::Values(SignalCase{"SIGTERM", SIGTERM}, SignalCase{"SIGHUP", SIGHUP},
                      SignalCase{"SIGINT", SIGINT}, SignalCase{"SIGQUIT", SIGQUIT},
                      SignalCase{"SIGUSR1", SIGUSR1}, SignalCase{"SIGUSR2", SIGUSR2},
                      SignalCase{"SIGALRM", SIGALRM}, SignalCase{"SIGVTALRM", SIGVTALRM},
                      SignalCase{"SIGPROF", SIGPROF}, SignalCase{"SIGPIPE", SIGPIPE},
                      SignalCase{"SIGXCPU", SIGXCPU}, SignalCase{"SIGPOLL", SIGPOLL},
                      SignalCase{"SIGPWR", SIGPWR}, SignalCase{"SIGABRT", SIGABRT},
                      SignalCase{"SIGSEGV", SIGSEGV}, SignalCase{"SIGRTMIN", SIGRTMIN}),
    [](const testing::TestParamInfo<SignalCase>& param_info) {
        return std::string(param_info.param.name);
    });

}  // namespace
}  // namespace velmora::faults
