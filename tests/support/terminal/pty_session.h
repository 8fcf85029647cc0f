#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/terminal/keys.h"
#include "tests/support/terminal/vterm_screen.h"

namespace velmora::harness {

using namespace std::chrono_literals;
using Timeout = std::chrono::milliseconds;

struct SessionOptions {
    std::string program;                     // path of the program to start
    std::vector<std::string> args;           // its arguments, without argv[0]
    std::string working_dir;                 // empty: the harness's own
    std::map<std::string, std::string> env;  // added to the basic environment
    int rows = 25;
    int cols = 80;
    std::string term = "xterm-256color";
    std::string lang = "C.UTF-8";
    // Send the program's standard error to a pipe instead of the terminal.
    bool capture_stderr = false;
};

struct ExitStatus {
    bool exited = false;  // ended by exit(); otherwise killed by signal
    int code = -1;
    int signal = 0;
};

// One program running in a pseudo-terminal, with the terminal's screen
// emulated by libvterm. Everything the program writes is fed to the
// screen while the harness waits; keys are written as a terminal sends
// them. A program still running at destruction is killed.
class PtySession {
public:
    explicit PtySession(SessionOptions options);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Raw bytes to the program, as typed (UTF-8 text, escape sequences).
    void send(std::string_view bytes);
    // A key, encoded by the emulated terminal in the program's modes.
    void press(Key key, int times = 1);
    // A left-button click at (row, col), in the mouse protocol the program
    // turned on; nothing is sent when it turned none on.
    void click(int row, int col);

    // Reads output until pred holds or the time-out passes; true if it held.
    bool wait_for(const std::function<bool(const VtermScreen&)>& pred, Timeout timeout = 5s);
    // Waits until text stands at (row, col).
    bool wait_for_text(int row, int col, std::string_view text, Timeout timeout = 5s);
    // Waits until pred holds and the program has stopped writing, as it does
    // when it waits for the next key, so the rest of the screen is drawn
    // too; true if pred still holds then.
    bool wait_settled(const std::function<bool(const VtermScreen&)>& pred, Timeout timeout = 5s);
    // Waits until the program has written nothing for quiet; for checks that
    // something did not happen. False if output never paused in timeout.
    bool settle(Timeout quiet = 300ms, Timeout timeout = 5s);
    // Waits for the program to end and reads what it wrote before.
    std::optional<ExitStatus> wait_exit(Timeout timeout = 5s);
    bool running();

    // Sets the terminal size as a terminal window would: the pty's size,
    // then SIGWINCH to the program.
    void resize(int rows, int cols);
    void send_signal(int sig);
    // Closes the terminal, as closing a terminal window does: the program
    // gets a hang-up and its reads end. Nothing can be sent afterwards.
    void hang_up();
    // SIGINT or SIGQUIT as the terminal sends them for Ctrl-C and Ctrl-\:
    // to its foreground process group, whatever modes the program set.
    void send_terminal_signal(int sig);

    const VtermScreen& screen() const { return *screen_; }
    // The pty's modes now, and as they were when the program started.
    termios terminal_modes() const;
    const termios& initial_modes() const { return initial_modes_; }
    // Everything the program wrote to the terminal so far.
    const std::string& output() const { return output_; }
    // The program's standard error, when captured.
    std::string stderr_text();
    pid_t pid() const { return pid_; }

private:
    // Reads what is there within wait; false when nothing came.
    bool pump(Timeout wait);
    void reap(bool block);
    void drain_stderr();

    std::unique_ptr<VtermScreen> screen_;
    int master_ = -1;
    int slave_ = -1;  // kept open so the pty's modes can be read after the end
    int stderr_pipe_ = -1;
    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
    termios initial_modes_{};
    std::string output_;
    std::string stderr_;
};

}  // namespace velmora::harness
