#include "platform/printer/printer_port.h"

#include "common/errno_text.h"
#include "common/file_descriptor.h"
#include "platform/process/child_groups.h"
#include "platform/printer/printer_target.h"
#include "platform/process/spawn_settings.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

extern char** environ;

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long to wait before trying again a target that said it was ready
// but took nothing (the parallel-port driver has no poll of its own).
constexpr milliseconds retry_step{10};

constexpr unsigned parallel_printer_major = 6;
constexpr unsigned usb_misc_major = 180;
constexpr unsigned usb_printer_minors = 16;

std::string cause_of(int error) {
    switch (error) {
        case EIO: return "Ein-/Ausgabefehler (Drucker aus oder nicht bereit?)";
        case ENOSPC: return "kein Papier oder kein Platz mehr";
        case ENODEV:
        case ENXIO: return "Gerät nicht vorhanden oder nicht bereit";
        case EPIPE: return "der Druckbefehl nimmt keine Daten mehr an";
        case EACCES:
        case EPERM: return "keine Berechtigung";
        case ENOENT: return "nicht vorhanden";
        case EISDIR: return "ist ein Ordner";
        case EBUSY: return "Gerät belegt";
        default: return errno_text(error);
    }
}

[[noreturn]] void fail(const std::string& target, const std::string& cause) {
    throw PrinterFailure("Drucker " + target + ": " + cause);
}

[[noreturn]] void fail_timeout(const std::string& target) {
    fail(target, "Zeitüberschreitung, der Drucker nimmt nichts an");
}

// Blocks SIGPIPE while it lives, so that writing to a command that stopped
// reading fails with EPIPE instead of ending the program. A SIGPIPE raised
// meanwhile is taken away before the old mask comes back.
class SigpipeBlocked {
public:
    SigpipeBlocked() {
        sigemptyset(&sigpipe_);
        sigaddset(&sigpipe_, SIGPIPE);
        was_pending_ = pending();
        pthread_sigmask(SIG_BLOCK, &sigpipe_, &old_mask_);
    }
    ~SigpipeBlocked() {
        if (!was_pending_ && pending()) {
            const timespec no_wait{0, 0};
            sigtimedwait(&sigpipe_, nullptr, &no_wait);
        }
        pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    }
    SigpipeBlocked(const SigpipeBlocked&) = delete;
    SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

private:
    static bool pending() {
        sigset_t set;
        sigpending(&set);
        return sigismember(&set, SIGPIPE) == 1;
    }

    sigset_t sigpipe_;
    sigset_t old_mask_;
    bool was_pending_ = false;
};

// Writes every byte; the target may go up to `timeout` without taking one.
void write_within_timeout(int fd, std::string_view bytes, milliseconds timeout,
                          const std::string& target) {
    SigpipeBlocked sigpipe_blocked;
    Clock::time_point deadline = Clock::now() + timeout;
    bool stalled = false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            deadline = Clock::now() + timeout;
            stalled = false;
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) fail(target, cause_of(errno));

        if (stalled) std::this_thread::sleep_for(retry_step);
        const Clock::time_point now = Clock::now();
        if (now >= deadline) fail_timeout(target);
        const auto left = std::chrono::ceil<milliseconds>(deadline - now);
        pollfd ready{fd, POLLOUT, 0};
        ::poll(&ready, 1, static_cast<int>(left.count()));
        stalled = true;
    }
}

// One print job on one target, from its first byte to its end. Destroying
// a job that was not finished abandons it.
class Job {
public:
    virtual ~Job() = default;
    virtual void send(std::string_view bytes) = 0;
    virtual void finish() = 0;
};


// A device (or FIFO): written without blocking so that the time-out holds;
// a Linux printer aborts on error and its status is read after each send.
class DeviceJob : public Job {
public:
    DeviceJob(const std::string& target, const std::string& path, milliseconds timeout)
        : target_(target),
          timeout_(timeout),
          fd_(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
        if (fd_.get() < 0) fail(target_, cause_of(errno));
        struct stat device {};
        if (::fstat(fd_.get(), &device) == 0 && S_ISCHR(device.st_mode)) {
            const unsigned major_number = major(device.st_rdev);
            printer_ =
                major_number == parallel_printer_major ||
                (major_number == usb_misc_major && minor(device.st_rdev) < usb_printer_minors);
        }
        // Without abort-on-error the driver retries an off-line printer for ever.
        if (printer_ && ::ioctl(fd_.get(), LPABORT, 1) != 0 && !no_such_request(errno)) {
            fail(target_, cause_of(errno));
        }
    }

    void send(std::string_view bytes) override {
        write_within_timeout(fd_.get(), bytes, timeout_, target_);
        check_status();
    }

    void finish() override {
        if (!fd_.close()) fail(target_, cause_of(errno));
    }

private:
    static bool no_such_request(int error) { return error == ENOTTY || error == EINVAL; }

    void check_status() {
        if (!printer_) return;
        int status = 0;
        if (::ioctl(fd_.get(), LPGETSTATUS, &status) != 0) {
            if (!no_such_request(errno)) fail(target_, cause_of(errno));
            printer_ = false;  // the driver has no status to give
            return;
        }
        if ((status & LP_POUTPA) != 0) fail(target_, "kein Papier");
        if ((status & LP_PERRORP) == 0) fail(target_, "der Drucker meldet einen Fehler");
    }

    std::string target_;
    milliseconds timeout_;
    FileDescriptor fd_;
    bool printer_ = false;
};

// A print-to-file target: appended to, on disk when the job ends.
class FileJob : public Job {
public:
    // The path is resolved: a link put in its place since is not followed.
    FileJob(const std::string& target, const std::string& path, bool may_create,
            milliseconds timeout)
        : target_(target),
          timeout_(timeout),
          fd_(::open(path.c_str(),
                     O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW |
                         (may_create ? O_CREAT : 0),
                     0666)) {
        if (fd_.get() < 0) fail(target_, cause_of(errno));
    }

    void send(std::string_view bytes) override {
        write_within_timeout(fd_.get(), bytes, timeout_, target_);
    }

    void finish() override {
        if (::fsync(fd_.get()) != 0 && errno != EINVAL) fail(target_, cause_of(errno));
        if (!fd_.close()) fail(target_, cause_of(errno));
    }

private:
    std::string target_;
    milliseconds timeout_;
    FileDescriptor fd_;
};

[[noreturn]] void fail_to_start(const std::string& target, int error) {
    fail(target, "der Druckbefehl startet nicht: " + cause_of(error));
}


// Starts /bin/sh -c command in a process group of its own, reading input,
// its output discarded, every signal at its default. std::system_error
// when it cannot start.
pid_t spawn_command(std::string command, int input) {
    SpawnActions actions;
    check_spawn(posix_spawn_file_actions_adddup2(actions.get(), input, STDIN_FILENO));
    check_spawn(posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO,
                                                         "/dev/null", O_WRONLY, 0));
    check_spawn(posix_spawn_file_actions_adddup2(actions.get(), STDOUT_FILENO,
                                                         STDERR_FILENO));
    SpawnAttributes attributes;
    sigset_t all;
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    sigset_t none;
    sigemptyset(&none);
    check_spawn(posix_spawnattr_setsigdefault(attributes.get(), &all));
    check_spawn(posix_spawnattr_setsigmask(attributes.get(), &none));
    check_spawn(posix_spawnattr_setpgroup(attributes.get(), 0));
    check_spawn(posix_spawnattr_setflags(
        attributes.get(), POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP));

    char shell[] = "sh";
    char option[] = "-c";
    char* arguments[] = {shell, option, command.data(), nullptr};
    pid_t child = -1;
    check_spawn(
        posix_spawn(&child, "/bin/sh", actions.get(), attributes.get(), arguments, environ));
    return child;
}

// "|command": /bin/sh -c command in a process group of its own, reading the
// job on its standard input, its output discarded so it cannot draw over
// the screen. Every signal starts at its default in it.
class CommandJob : public Job {
public:
    CommandJob(const std::string& target, milliseconds timeout)
        : target_(target), timeout_(timeout) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) fail(target_, cause_of(errno));
        FileDescriptor read_end(ends[0]);
        input_ = std::make_unique<FileDescriptor>(ends[1]);
        if (::fcntl(input_->get(), F_SETFL, O_NONBLOCK) != 0) fail(target_, cause_of(errno));

        try {
            child_ = spawn_command(target.substr(1), read_end.get());
        } catch (const std::system_error& error) {
            fail_to_start(target_, error.code().value());
        }
        end_group_with_program(child_);
    }

    ~CommandJob() override {
        input_.reset();
        if (child_ > 0) {
            ::kill(-child_, SIGKILL);
            reap(0);
        }
    }

    void send(std::string_view bytes) override {
        write_within_timeout(input_->get(), bytes, timeout_, target_);
    }

    void finish() override {
        input_.reset();  // end of input: the command finishes its job
        const Clock::time_point deadline = Clock::now() + timeout_;
        std::optional<int> ended;
        while (!(ended = reap(WNOHANG))) {
            if (Clock::now() >= deadline) fail_timeout(target_);
            std::this_thread::sleep_for(retry_step);
        }
        const int status = *ended;
        if (status == status_lost) fail(target_, "der Druckbefehl endete ohne Status");
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        if (WIFEXITED(status)) {
            fail(target_,
                 "der Druckbefehl endete mit Status " + std::to_string(WEXITSTATUS(status)));
        }
        fail(target_,
             "der Druckbefehl wurde durch Signal " + std::to_string(WTERMSIG(status)) + " beendet");
    }

private:
    // Someone else waited for the child (SIGCHLD ignored, say).
    static constexpr int status_lost = -1;

    // The child's wait status once it has ended.
    std::optional<int> reap(int options) {
        siginfo_t ended{};
        int waited = 0;
        do {
            waited =
                ::waitid(P_PID, static_cast<id_t>(child_), &ended, WEXITED | WNOWAIT | options);
        } while (waited < 0 && errno == EINTR);
        if (waited == 0 && ended.si_pid == 0) return std::nullopt;
        // Not yet reaped, so its id cannot name another group yet.
        let_group_outlive_program(child_);
        int status = status_lost;
        if (waited == 0) {
            while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
            }
        }
        child_ = -1;
        return status;
    }

    std::string target_;
    milliseconds timeout_;
    std::unique_ptr<FileDescriptor> input_;
    pid_t child_ = -1;
};

std::unique_ptr<Job> start_job(const PrinterSettings& settings) {
    const std::string& target = settings.target;
    if (target.starts_with('|')) return std::make_unique<CommandJob>(target, settings.timeout);

    // Decided on where the path leads, so that no link makes a file under /dev.
    const std::optional<std::filesystem::path> resolved = resolve_printer_path(target);
    if (!resolved) fail(target, cause_of(errno));
    const std::string path = resolved->string();
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        if (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode)) {
            return std::make_unique<DeviceJob>(target, path, settings.timeout);
        }
        return std::make_unique<FileJob>(target, path, false, settings.timeout);
    }
    const int missing = errno;
    // A device that is not there (printer switched off, unplugged, mistyped)
    // must not turn into a file under /dev.
    const bool under_dev = lies_under_dev(*resolved);
    if (missing == ENOENT && under_dev) fail(target, "Gerät nicht vorhanden");
    return std::make_unique<FileJob>(target, path, !under_dev, settings.timeout);
}

class Port : public PrinterPort {
public:
    explicit Port(PrinterSettings settings) : settings_(std::move(settings)) {}

    void send(std::string_view bytes) override {
        if (bytes.empty()) return;
        try {
            if (!job_) job_ = start_job(settings_);
            job_->send(bytes);
        } catch (const PrinterFailure&) {
            job_.reset();
            throw;
        }
    }

    void end_job() override {
        if (!job_) return;
        const std::unique_ptr<Job> job = std::move(job_);
        job->finish();
    }

private:
    PrinterSettings settings_;
    std::unique_ptr<Job> job_;
};

}  // namespace

std::unique_ptr<PrinterPort> make_printer_port(const PrinterSettings& settings) {
    return std::make_unique<Port>(settings);
}

}  // namespace velmora
