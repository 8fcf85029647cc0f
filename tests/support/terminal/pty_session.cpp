#include "tests/support/terminal/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace velmora::harness {

namespace {

using Clock = std::chrono::steady_clock;

// The modes of an interactive terminal before a program changes them.
termios cooked_modes() {
    termios t{};
    t.c_iflag = ICRNL | IXON | IUTF8;
    // ONLCR sends a newline to the screen as \r\n; without it each line would begin in the column
    // where the last one ended.
    t.c_oflag = OPOST | ONLCR;
    t.c_cflag = CS8 | CREAD;
    t.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN | ECHOCTL | ECHOKE;
    t.c_cc[VINTR] = 0x03;
    t.c_cc[VQUIT] = 0x1C;
    t.c_cc[VERASE] = 0x7F;
    t.c_cc[VKILL] = 0x15;
    t.c_cc[VEOF] = 0x04;
    t.c_cc[VSTART] = 0x11;
    t.c_cc[VSTOP] = 0x13;
    t.c_cc[VSUSP] = 0x1A;
    t.c_cc[VREPRINT] = 0x12;
    t.c_cc[VWERASE] = 0x17;
    t.c_cc[VLNEXT] = 0x16;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, B38400);
    cfsetospeed(&t, B38400);
    return t;
}

std::string env_or(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : fallback;
}

// The pointers lead into the caller's strings, which must stay alive and unchanged until the exec.
// execve finds the end by the null pointer.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

PtySession::PtySession(SessionOptions options)
    : screen_(std::make_unique<VtermScreen>(options.rows, options.cols)),
      initial_modes_(cooked_modes()) {
    std::map<std::string, std::string> env = {
        {"PATH", env_or("PATH", "/usr/bin:/bin")},
        {"HOME", env_or("HOME", "/")},
        {"TERM", options.term},
        {"LANG", options.lang},
        // No configuration file of the user running the tests; a test that
        // wants one sets its own folder.
        {"XDG_CONFIG_HOME", "/nonexistent"},
    };
    // A sanitized build's programs report as the test runner was told to.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) env[name] = value;
    }
    for (const auto& [name, value] : options.env) env[name] = value;
    std::vector<std::string> env_strings;
    for (const auto& [name, value] : env) env_strings.push_back(name + "=" + value);
    std::vector<std::string> arg_strings{options.program};
    arg_strings.insert(arg_strings.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv = c_strings(arg_strings);
    std::vector<char*> envp = c_strings(env_strings);

    int err_pipe[2] = {-1, -1};
    if (options.capture_stderr && pipe2(err_pipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }

    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.cols);
    pid_ = forkpty(&master_, nullptr, &initial_modes_, &size);
    if (pid_ < 0) throw std::runtime_error(std::string("forkpty failed: ") + strerror(errno));
    if (pid_ == 0) {
        // A program in a terminal starts with the default signals, whatever
        // the test runner was started with (a shell's "&" ignores SIGINT and
        // SIGQUIT).
        for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) {
            ::signal(signal, SIG_DFL);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (!options.working_dir.empty() && chdir(options.working_dir.c_str()) != 0) _exit(126);
        if (err_pipe[1] >= 0) dup2(err_pipe[1], STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        const char msg[] = "exec failed\n";
        (void)!write(STDERR_FILENO, msg, sizeof msg - 1);
        _exit(127);
    }
    if (err_pipe[1] >= 0) {
        close(err_pipe[1]);
        stderr_pipe_ = err_pipe[0];
        set_nonblocking(stderr_pipe_);
    }
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    set_nonblocking(master_);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    screen_->set_reply_sink([this](std::string_view bytes) { send(bytes); });
}

PtySession::~PtySession() {
    if (pid_ > 0 && !status_) {
        // The program leads its own session: end its whole process group.
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        // A blocking wait can be used here because SIGKILL cannot be caught; it leaves no zombie
        // behind.
        reap(true);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    if (stderr_pipe_ >= 0) close(stderr_pipe_);
}

void PtySession::send(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            // The non-blocking write may take only part of the bytes; the loop goes on with the
            // rest.
            bytes.remove_prefix(static_cast<size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The program is not reading: take its output meanwhile, or
            // both sides block on full buffers.
            pump(10ms);
        } else {
            throw std::runtime_error(std::string("write to pty failed: ") + strerror(errno));
        }
    }
}

void PtySession::press(Key key, int times) {
    for (int i = 0; i < times; ++i) screen_->press(key);
}

void PtySession::click(int row, int col) { screen_->mouse_click(row, col); }

// Waits up to the given time for output, then reads until the master has no more. The result
// speaks of terminal output only: text on standard error alone is stored but returns false.
bool PtySession::pump(Timeout wait) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {stderr_pipe_, POLLIN, 0}};
    int n = poll(fds, stderr_pipe_ >= 0 ? 2 : 1, static_cast<int>(wait.count()));
    if (n <= 0) return false;
    drain_stderr();
    bool got = false;
    char buf[4096];
    for (;;) {
        ssize_t r = read(master_, buf, sizeof buf);
        if (r > 0) {
            got = true;
            output_.append(buf, static_cast<size_t>(r));
            screen_->feed(std::string_view(buf, static_cast<size_t>(r)));
        } else if (r < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    return got;
}

void PtySession::drain_stderr() {
    if (stderr_pipe_ < 0) return;
    char buf[1024];
    ssize_t r;
    while ((r = read(stderr_pipe_, buf, sizeof buf)) > 0)
        stderr_.append(buf, static_cast<size_t>(r));
}

std::string PtySession::stderr_text() {
    drain_stderr();
    return stderr_;
}

void PtySession::reap(bool block) {
    // Once the status is known the pid is not waited for again, as the kernel may give the number
    // to another process.
    if (status_ || pid_ <= 0) return;
    int st = 0;
    pid_t r = waitpid(pid_, &st, block ? 0 : WNOHANG);
    if (r != pid_) return;
    ExitStatus s;
    if (WIFEXITED(st)) {
        s.exited = true;
        s.code = WEXITSTATUS(st);
    } else if (WIFSIGNALED(st)) {
        s.signal = WTERMSIG(st);
    }
    status_ = s;
}

// Not a pure query: it collects the exit status when the program has ended.
bool PtySession::running() {
    reap(false);
    return !status_;
}

bool PtySession::wait_for(const std::function<bool(const VtermScreen&)>& pred, Timeout timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Tested before the clock, so even a timeout of zero looks at the screen once.
        if (pred(*screen_)) return true;
        auto left = std::chrono::duration_cast<Timeout>(deadline - Clock::now());
        if (left <= 0ms) return false;
        bool got = pump(std::min<Timeout>(left, 20ms));
        // A program that has ended and written everything will not change
        // the screen any more.
        if (!got && !running() && !pump(0ms)) return pred(*screen_);
    }
}

bool PtySession::wait_for_text(int row, int col, std::string_view text, Timeout timeout) {
    // The expected text is UTF-8; count its characters for the cell range.
    int len = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped: an umlaut and an arrow are five
    // bytes but count as 2.
    for (unsigned char c : text) len += (c & 0xC0) != 0x80;
    return wait_for(
        [&](const VtermScreen& s) {
            // The bounds come first, so no cells outside the screen are asked for; such a text
            // just does not match.
            return col + len - 1 <= s.cols() && row <= s.rows() && s.text(row, col, len) == text;
        },
        timeout);
}

bool PtySession::wait_settled(const std::function<bool(const VtermScreen&)>& pred,
                              Timeout timeout) {
    // One refresh of the screen comes in a burst; a pause this long lies
    // between bursts.
    return wait_for(pred, timeout) && settle(150ms, timeout) && pred(*screen_);
}

bool PtySession::settle(Timeout quiet, Timeout timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        // Each piece of output starts the quiet period anew, so a program that never pauses ends
        // in false at the deadline.
        if (!pump(quiet)) return true;
    }
    return false;
}

std::optional<ExitStatus> PtySession::wait_exit(Timeout timeout) {
    const auto deadline = Clock::now() + timeout;
    while (running()) {
        auto left = std::chrono::duration_cast<Timeout>(deadline - Clock::now());
        if (left <= 0ms) return std::nullopt;
        // Reading on while waiting matters: a program blocked on a full terminal buffer could not
        // reach its exit.
        pump(std::min<Timeout>(left, 20ms));
    }
    // Output written just before the exit may still be in the buffer; it is taken until 20 ms pass
    // without any.
    while (pump(20ms)) {
    }
    drain_stderr();
    return status_;
}

void PtySession::resize(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    // The kernel sends SIGWINCH to the program when the size changes.
    if (ioctl(master_, TIOCSWINSZ, &size) != 0) throw std::runtime_error("TIOCSWINSZ failed");
    screen_->resize(rows, cols);
}

void PtySession::send_signal(int sig) {
    // running() collects an ended program first, so the signal is not sent to a pid that has
    // already been released.
    if (running()) kill(pid_, sig);
}

void PtySession::hang_up() {
    // Closing the master hangs up the terminal, and the kernel sends SIGHUP to the program as
    // session leader.
    if (master_ >= 0) close(master_);
    master_ = -1;  // poll passes over it, reads fail: the waits still reap the program
}

void PtySession::send_terminal_signal(int sig) {
    // The kernel delivers this to the terminal's foreground process group, as for a key like
    // Ctrl-C, whereas send_signal() reaches the started process alone.
    if (ioctl(master_, TIOCSIG, sig) != 0) throw std::runtime_error("TIOCSIG failed");
}

termios PtySession::terminal_modes() const {
    termios t{};
    if (tcgetattr(slave_, &t) != 0) throw std::runtime_error("tcgetattr failed");
    return t;
}

}  // namespace velmora::harness
