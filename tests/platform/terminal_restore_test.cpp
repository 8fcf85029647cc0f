#include "platform/terminal/terminal_restore.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/replace_file.h"
#include "platform/terminal/terminal_presenter.h"
#include "tests/support/temp_folder.h"
#include "tests/support/terminal/pty_pair.h"

namespace velmora {
namespace {

// A pseudo-terminal stands in for the user's terminal: the program side
// is the slave, and what the program sends arrives at the master.
class TerminalRestoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(tcgetattr(pty_.slave(), &original_), 0); }

    void make_raw() const {
        termios modes{};
        tcgetattr(pty_.slave(), &modes);
        cfmakeraw(&modes);
        tcsetattr(pty_.slave(), TCSANOW, &modes);
    }

    bool modes_are_original() const {
        termios now{};
        tcgetattr(pty_.slave(), &now);
        return now.c_iflag == original_.c_iflag && now.c_oflag == original_.c_oflag &&
               now.c_cflag == original_.c_cflag && now.c_lflag == original_.c_lflag &&
               std::memcmp(now.c_cc, original_.c_cc, sizeof now.c_cc) == 0;
    }

    std::string sent_to_terminal() { return pty_.read_available(); }

    // Runs body in a child process and returns its wait status.
    template <typename Body>
    int in_child(Body body) const {
        pid_t child = fork();
        if (child == 0) {
            rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            body();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    harness::PtyPair pty_;
    termios original_{};
};

constexpr const char* leave = "\x1b[0m\x1b[?25h\x1b[?1049l";

TEST_F(TerminalRestoreTest, HandsBackModesAndLeavesTheScreenOnce) {
    prepare_terminal_restore(pty_.slave());
    make_raw();
    arm_terminal_restore(leave);
    ASSERT_FALSE(modes_are_original());

    restore_terminal();
    restore_terminal();

    EXPECT_TRUE(modes_are_original());
    EXPECT_EQ(sent_to_terminal(), leave);
    EXPECT_FALSE(terminal_restore_armed());
    finish_terminal_restore();
}

TEST_F(TerminalRestoreTest, DoesNothingBeforeTheTerminalIsTaken) {
    prepare_terminal_restore(pty_.slave());
    make_raw();

    restore_terminal();

    EXPECT_FALSE(modes_are_original());
    EXPECT_EQ(sent_to_terminal(), "");
    finish_terminal_restore();
}

TEST_F(TerminalRestoreTest, FatalSignalsHandTheTerminalBackThenEndTheProgram) {
    for (int signal_number :
         {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGVTALRM,
          SIGPROF, SIGPOLL, SIGPWR, SIGABRT, SIGSEGV, SIGRTMIN, SIGRTMAX}) {
        SCOPED_TRACE(strsignal(signal_number));
        int status = in_child([&] {
            prepare_terminal_restore(pty_.slave());
            make_raw();
            arm_terminal_restore(leave);
            raise(signal_number);
        });
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal_number);
        EXPECT_EQ(sent_to_terminal(), leave);
        EXPECT_TRUE(modes_are_original());
        tcsetattr(pty_.slave(), TCSANOW, &original_);
    }
}

// A fault of the program's own: the terminal is handed back, and the fault
// goes on to what handled it before (the default end, or a sanitizer's
// report), never back into the program.
TEST_F(TerminalRestoreTest, AFaultHandsTheTerminalBackAndEndsTheProgram) {
    const int status = in_child([&] {
        prepare_terminal_restore(pty_.slave());
        make_raw();
        arm_terminal_restore(leave);
        // A write to a page that may only be read: no sanitizer stops it first.
        void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile char*>(page) = 1;
    });
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the program went on";
    EXPECT_EQ(sent_to_terminal(), leave);
    EXPECT_TRUE(modes_are_original());
    tcsetattr(pty_.slave(), TCSANOW, &original_);
}

// The signal mask of a process as /proc shows it: "SigBlk" for the
// blocked signals, "ShdPnd" for those sent to it and not yet delivered.
// Zero once the process has ended.
unsigned long long proc_signal_set(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stoull(line.substr(field.size() + 1), nullptr, 16);
        }
    }
    return 0;
}

bool in_set(unsigned long long set, int signal_number) {
    return (set >> (signal_number - 1) & 1) != 0;
}

// A signal to the whole group that velmora also passes on to zeilex
// arrives twice; the second must not end the program before the first has
// handed the terminal back.
TEST_F(TerminalRestoreTest, ASecondFatalSignalWaitsUntilTheTerminalIsHandedBack) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        prepare_terminal_restore(pty_.slave());
        arm_terminal_restore(leave);
        // A terminal that takes nothing more for now: the hand-back waits.
        fcntl(pty_.slave(), F_SETFL, O_NONBLOCK);
        while (write(pty_.slave(), "x", 1) == 1) {
        }
        (void)!write(ready[1], "r", 1);
        for (;;) pause();
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    const auto wait_until = [&](auto condition) {
        for (int i = 0; i < 1000 && !condition(); ++i) usleep(5000);
    };
    kill(child, SIGTERM);
    wait_until([&] { return in_set(proc_signal_set(child, "SigBlk"), SIGTERM); });  // handler runs
    kill(child, SIGHUP);
    wait_until([&] {
        siginfo_t ended{};
        return in_set(proc_signal_set(child, "ShdPnd"), SIGHUP) ||
               (waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                ended.si_pid == child);
    });

    // The terminal takes bytes again until the program has ended.
    std::string sent;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) sent += sent_to_terminal();
    sent += sent_to_terminal();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_GE(sent.size(), std::strlen(leave));
    EXPECT_EQ(sent.substr(sent.size() - std::min(sent.size(), std::strlen(leave))), leave)
        << "the terminal was not handed back";
}

TEST_F(TerminalRestoreTest, AnIgnoredSignalStaysIgnored) {
    int status = in_child([&] {
        signal(SIGHUP, SIG_IGN);
        prepare_terminal_restore(pty_.slave());
        arm_terminal_restore(leave);
        raise(SIGHUP);
        _exit(42);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 42);
    EXPECT_EQ(sent_to_terminal(), "");
}

TEST_F(TerminalRestoreTest, WhileAnotherProgramHasTheTerminalNothingIsSent) {
    int status = in_child([&] {
        prepare_terminal_restore(pty_.slave());
        make_raw();
        arm_terminal_restore(leave);
        disarm_terminal_restore();  // as in suspend(), after curses left
        raise(SIGTERM);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(sent_to_terminal(), "");
    EXPECT_TRUE(modes_are_original());
}

// The program that had the terminal ended without handing it back (killed
// outright): the signal that ends the caller then puts the modes back.
TEST_F(TerminalRestoreTest, ModesAnotherProgramLeftBehindAreUndoneBySignal) {
    int status = in_child([&] {
        prepare_terminal_restore(pty_.slave());
        arm_terminal_restore(leave);
        disarm_terminal_restore();
        make_raw();  // the other program's modes
        raise(SIGTERM);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(sent_to_terminal(), "");
    EXPECT_TRUE(modes_are_original());
}

// A signal that ends the program while a rewrite writes its temporary file
// removes that file: the old file stays whole and nothing is left beside it.
// Once the rewrite is done, the new file is no longer temporary and stays.
TEST_F(TerminalRestoreTest, AFatalSignalRemovesTheTemporaryFileOfARewrite) {
    struct Case {
        const char* when;
        bool during_the_rewrite;
        const char* content_left;
    };
    for (const Case& c : {Case{"while writing", true, "old"}, Case{"afterwards", false, "new"}}) {
        SCOPED_TRACE(c.when);
        const test::TempFolder folder;
        folder.write("liste.txt", "old");
        const int status = in_child([&] {
            prepare_terminal_restore(pty_.slave());
            arm_terminal_restore(leave);
            replace_file(folder / "liste.txt", [&](int fd) {
                if (write(fd, "new", 3) != 3) return false;
                if (c.during_the_rewrite) raise(SIGTERM);
                return true;
            });
            raise(SIGTERM);
        });
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
        EXPECT_EQ(test::file_names(folder.path()), std::vector<std::string>{"liste.txt"});
        EXPECT_EQ(folder.read("liste.txt"), c.content_left);
        sent_to_terminal();
    }
}

}  // namespace
}  // namespace velmora
