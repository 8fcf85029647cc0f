/*
 * Checks how find_program picks a file for a bare name, and how run_program starts a program,
 * waits for it and turns its end into a return value. The search tests put small shell scripts
 * into temporary folders and change PATH and the working folder through a fixture that restores
 * both. Where a signal would end the test process itself, a forked child plays the caller and its
 * wait status tells the outcome. The scripts signal that caller through $PPID, so these tests
 * count on the program being a direct child of the process that calls run_program.
 */
#include "platform/process/program_runner.h"
#include "tests/support/temp_folder.h"
#include "tests/support/terminal/pty_pair.h"

#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

using Folder = test::TempFolder;

// The permissions replace those the file was created with, so owner read and write alone give a
// script that exists but cannot be executed.
fs::path make_script(const fs::path& file, const std::string& body, fs::perms perms) {
    // The unnamed stream is closed at the end of this statement. The script is then complete, and
    // no writer is left open, which on Linux would make starting it fail with "text file busy".
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(file, perms);
    return file;
}

fs::path make_program(const fs::path& file) {
    return make_script(file, "exit 0", fs::perms::owner_all);
}

// PATH and the current folder as a test sets them, put back afterwards.
class FindProgram : public testing::Test {
protected:
    // The value is copied because a later setenv may invalidate the pointer from getenv. The
    // optional keeps an unset PATH apart from an empty one, so the destructor can restore either.
    FindProgram() : old_folder_(fs::current_path()) {
        if (const char* path = std::getenv("PATH")) {
            old_path_ = path;
        }
    }
    ~FindProgram() override {
        if (old_path_) {
            ::setenv("PATH", old_path_->c_str(), 1);
        } else {
            ::unsetenv("PATH");
        }
        // This body runs before the Folder members are destroyed, so the process has left current_
        // by the time that folder object goes.
        fs::current_path(old_folder_);
        // The error_code overload reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code ignored;
        // beside_ lies outside the temporary folders, so it needs its own removal; it stays empty
        // in tests that put nothing beside the executable.
        if (!beside_.empty()) {
            fs::remove(beside_, ignored);
        }
    }

    // A program in the folder of the running test executable.
    fs::path put_beside_executable(const std::string& name) {
        // /proc/self/exe links to the running binary whatever the working folder is. The path is
        // stored before the file is made, so the destructor also removes a file whose setup failed
        // half-way.
        beside_ = fs::read_symlink("/proc/self/exe").parent_path() / name;
        return make_program(beside_);
    }

    // The process id keeps the name apart from installed programs and from other test runs going
    // on at the same time.
    std::string unique_name() const { return "runner-test-program-" + std::to_string(::getpid()); }

    Folder first_, second_, current_;
    fs::path old_folder_;
    std::optional<std::string> old_path_;
    fs::path beside_;
};

TEST_F(FindProgram, FirstLooksBesideTheRunningExecutable) {
    const std::string name = unique_name();
    // The same name is also on PATH, so the result shows which place wins and not just that the
    // program was found.
    make_program(first_.path() / name);
    const fs::path beside = put_beside_executable(name);
    ::setenv("PATH", first_.path().c_str(), 1);
    EXPECT_EQ(find_program(name), beside);
}

TEST_F(FindProgram, ThenInTheAbsoluteFoldersOfPathInTheirOrder) {
    const std::string name = unique_name();
    make_program(first_.path() / name);
    // Both folders hold the program and PATH lists second_ before first_, so a search in any other
    // order would return the wrong path.
    make_program(second_.path() / name);
    ::setenv("PATH", (second_.path().string() + ":" + first_.path().string()).c_str(), 1);
    EXPECT_EQ(find_program(name), second_.path() / name);
}

TEST_F(FindProgram, PassesOverFilesThatCannotRunAndFolders) {
    const std::string name = unique_name();
    make_script(first_.path() / name, "exit 0", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directory(second_.path() / name);
    // On a folder the execute bit means that it may be entered. A check of that bit alone would
    // accept this entry, so the search also has to look at the kind of file.
    fs::permissions(second_.path() / name, fs::perms::owner_all);
    Folder third;
    // The only entry that can run comes last: the two unusable ones must be skipped, not end the
    // search.
    make_program(third.path() / name);
    ::setenv("PATH",
             (first_.path().string() + ":" + second_.path().string() + ":" + third.path().string())
                 .c_str(),
             1);
    EXPECT_EQ(find_program(name), third.path() / name);
}

TEST_F(FindProgram, NeverInTheCurrentFolder) {
    const std::string name = unique_name();
    make_program(current_.path() / name);
    fs::create_directory(current_.path() / "bin");
    // With the program both in the current folder and in its bin, each relative or empty entry
    // below would find one if it were followed.
    make_program(current_.path() / "bin" / name);
    fs::current_path(current_.path());
    // Empty entries and "." mean the current folder, relative ones depend on it.
    for (const std::string& path :
         std::vector<std::string>{"", ":", ".", "./", "bin", ":" + first_.path().string(),
                                  first_.path().string() + "::", "./bin:.:"}) {
        SCOPED_TRACE("PATH=" + path);
        ::setenv("PATH", path.c_str(), 1);
        // first_ holds no such program; it is there to put an empty entry before or after an
        // absolute folder, as in ":/x" and "/x::".
        EXPECT_EQ(find_program(name), std::nullopt);
    }
    ::unsetenv("PATH");
    // With PATH unset no built-in default list may bring the current folder back in.
    EXPECT_EQ(find_program(name), std::nullopt);
}

TEST_F(FindProgram, NothingWhenNowhere) {
    ::setenv("PATH", first_.path().c_str(), 1);
    EXPECT_EQ(find_program(unique_name()), std::nullopt);
}

TEST(RunProgram, ReturnsTheExitStatus) {
    // 255 is the largest status a program can hand back through exit, as only eight bits of it
    // reach the waiting process.
    for (const int status : {0, 1, 3, 255}) {
        SCOPED_TRACE(status);
        EXPECT_EQ(run_program("/bin/sh", {"-c", "exit " + std::to_string(status)}), status);
    }
}

TEST(RunProgram, ReturnsOneHundredTwentyEightPlusTheSignal) {
    for (const int signal_number : {SIGTERM, SIGKILL, SIGINT, SIGSEGV}) {
        SCOPED_TRACE(signal_number);
        // $$ is the shell's own process id, so it ends by the signal instead of exiting. SIGTERM,
        // 15, gives 143 and SIGKILL, 9, gives 137.
        EXPECT_EQ(run_program("/bin/sh", {"-c", "kill -" + std::to_string(signal_number) + " $$"}),
                  128 + signal_number);
    }
}

TEST(RunProgram, PassesArgumentsAsTheyAreWithoutAShell) {
    const Folder folder;
    const fs::path out = folder.path() / "arguments";
    // The script writes each argument in brackets on its own line, which makes empty ones and
    // blanks visible. The output path travels in the environment, so the argument list holds only
    // what is tested.
    const fs::path echo = make_script(
        folder.path() / "echo-arguments",
        "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$OUT\"", fs::perms::owner_all);
    ::setenv("OUT", out.c_str(), 1);
    // A shell reading these again would expand $HOME and *, run the echo, split "two words" and
    // drop the empty one.
    const std::vector<std::string> arguments = {"quittung.adr", "//Q", "two words", "$HOME", "*",
                                                ";echo x",      "",    "'\"`\\"};
    EXPECT_EQ(run_program(echo, arguments), 0);
    ::unsetenv("OUT");
    std::ifstream in(out);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Eight arguments give eight lines; the empty one must still appear, as [].
    EXPECT_EQ(written,
              "[quittung.adr]\n[//Q]\n[two words]\n[$HOME]\n[*]\n[;echo x]\n[]\n['\"`\\]\n");
}

TEST(RunProgram, ProgramThatCannotStartIsASystemError) {
    const Folder folder;
    const fs::path not_runnable = make_script(folder.path() / "no-x", "exit 0",
                                              fs::perms::owner_read | fs::perms::owner_write);
    // A missing file, a file without the execute bit and a folder all have to throw, so that a
    // failed start cannot be mistaken for an exit status of the program.
    for (const fs::path& program : {folder.path() / "missing", not_runnable, folder.path()}) {
        SCOPED_TRACE(program.string());
        EXPECT_THROW(run_program(program, {}), std::system_error);
    }
}

// Runs body in a child process of its own, which may end by a signal
// without ending the tests; its wait status.
template <typename Body>
int wait_status_of_child(Body body) {
    // The child is a copy of the test process. It sets the signals back to their defaults, since
    // ignored ones would be inherited, and leaves by _exit, so that no exit handlers of the tests
    // run twice.
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGQUIT, SIG_DFL);
        // Some of the signals, such as SIGQUIT, write a core file by default; a limit of zero
        // prevents that.
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        ::_exit(body());
    }
    // This is the raw wait status, to be read with WIFEXITED, WIFSIGNALED and their companions,
    // not an exit code.
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// A file that does not exist reads as an empty string, so a note never written fails the
// comparison without an error of its own.
std::string file_text(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PassedSignal {
    int number;
    const char* name;  // as the shell's trap knows it
};

// The program sends the signal to its caller, and says in a file when it
// got it from there; then it takes its time to end.
std::vector<std::string> signal_to_caller(const PassedSignal& signal, const fs::path& note) {
    const std::string number = std::to_string(signal.number);
    // For SIGTERM the shell sets a trap on TERM, runs kill -15 $PPID and then loops. When the
    // signal comes back, the trap waits 0.2 seconds before writing TERM, so a caller that ended at
    // once would leave no note to read. The loop sleeps in short steps because a shell runs a trap
    // only after the current command, and its 500 rounds let it end if nothing arrives.
    return {"-c", "trap 'sleep 0.2; echo " + std::string(signal.name) + " > \"" + note.string() +
                      "\"; exit 7' " + signal.name + "; kill -" + number +
                      " $PPID; i=0; while [ $i -lt 500 ]; do sleep 0.01; i=$((i + 1)); done"};
}

TEST(RunProgram, ASignalToTheCallerGoesToTheProgramAndEndsTheCallerAfterIt) {
    for (const PassedSignal& signal :
         {PassedSignal{SIGTERM, "TERM"}, PassedSignal{SIGHUP, "HUP"}, PassedSignal{SIGINT, "INT"},
          PassedSignal{SIGQUIT, "QUIT"}, PassedSignal{SIGUSR1, "USR1"},
          PassedSignal{SIGUSR2, "USR2"}, PassedSignal{SIGALRM, "ALRM"},
          PassedSignal{SIGPIPE, "PIPE"}, PassedSignal{SIGXCPU, "XCPU"},
          PassedSignal{SIGVTALRM, "VTALRM"}, PassedSignal{SIGPROF, "PROF"}}) {
        SCOPED_TRACE(signal.name);
        const Folder folder;
        const fs::path note = folder.path() / "note";
        const int status = wait_status_of_child([&] {
            // The result is dropped on purpose: run_program is expected not to return here, as the
            // caller should end by the signal itself.
            run_program("/bin/sh", signal_to_caller(signal, note));
            return 0;  // the caller outlived the signal
        });
        // A caller that merely returned would show up as a normal exit with 0, which WIFSIGNALED
        // rejects.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal.number) << status;
        EXPECT_EQ(file_text(note), std::string(signal.name) + "\n")
            << "the caller ended before the program had the signal and ended";
    }
}

// A program that stops (as zeilex does on SIGTSTP, after handing the
// terminal back) stops its caller too; continued, the caller continues it.
TEST(RunProgram, TheCallerStopsAfterTheProgramAndContinuesIt) {
    // wait_status_of_child does not fit here, because a plain waitpid reports only the end of a
    // child and not that it stopped.
    const pid_t caller = ::fork();
    if (caller == 0) {
        ::setpgid(0, 0);  // so that a failure here can end the program too
        ::_exit(run_program("/bin/sh", {"-c", "kill -STOP $$; exit 7"}));
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    pid_t waited = 0;
    // WUNTRACED makes a stop count as a result, and WNOHANG returns 0 while there is none, so the
    // loop can give up at the deadline instead of hanging.
    while ((waited = ::waitpid(caller, &status, WUNTRACED | WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The negative id addresses the whole process group that the child made for itself. SIGKILL
    // also ends stopped processes, so the shell does not stay behind.
    if (waited == 0) {
        ::kill(-caller, SIGKILL);
        ::waitpid(caller, &status, 0);
        FAIL() << "the caller did not stop after the program";
    }
    ASSERT_TRUE(WIFSTOPPED(status)) << status;
    // Only the caller is continued, not its group. The shell can reach its exit 7 only if the
    // caller continues it in turn.
    ASSERT_EQ(::kill(caller, SIGCONT), 0);
    ::waitpid(caller, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
}

TEST(RunProgram, ASignalTheCallerIgnoresIsNotPassedOn) {
    const int status = wait_status_of_child([&] {
        ::signal(SIGTERM, SIG_IGN);
        // A signal passed on would end the script with 9 through its trap; left alone it sleeps
        // for 0.2 seconds and exits with 3.
        return run_program("/bin/sh", {"-c",
                                       "trap 'exit 9' TERM; kill -TERM $PPID; sleep 0.2; "
                                       "exit 3"});
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
}

TEST(RunProgram, CallerOutlivesAnInterruptAtTheTerminal) {
    // Ctrl-C and Ctrl-\ at the terminal reach caller and program alike: the
    // program ends, the caller waits on and handles the signals as before.
    for (const int signal_number : {SIGINT, SIGQUIT}) {
        SCOPED_TRACE(signal_number);
        const Folder folder;
        const fs::path ready = folder.path() / "ready";
        harness::PtyPair terminal;
        const int program_side = terminal.slave();
        // The child starts a session without a terminal, which is needed before it can take the
        // pseudo-terminal as its controlling one. Signals from that terminal then go to the
        // child's group and not to the tests.
        const pid_t child = ::fork();
        if (child == 0) {
            ::signal(signal_number, SIG_DFL);
            ::setsid();
            ::ioctl(program_side, TIOCSCTTY, 0);
            // The ready file is created after the trap is set, so a signal sent once the file
            // exists cannot arrive too early for it.
            const std::string script = "exec 2>/dev/null; trap 'exit 5' INT QUIT; : > \"" +
                                       ready.string() + "\"; while :; do sleep 0.01; done";
            const int status = run_program("/bin/sh", {"-c", script});
            // Asking with a null new action reads the handling without changing it. 99 marks a
            // caller whose default handling was not put back, apart from the program's own 5.
            struct sigaction now = {};
            ::sigaction(signal_number, nullptr, &now);
            ::_exit(now.sa_handler == SIG_DFL ? status : 99);
        }
        terminal.close_slave();
        while (!fs::exists(ready)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Sent through the master side, the signal goes to the terminal's foreground process
        // group, so the test need not address caller and program one by one.
        ASSERT_EQ(::ioctl(terminal.master(), TIOCSIG, signal_number), 0);  // as the key does
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 5) << status;
    }
}

}  // namespace
}  // namespace velmora
