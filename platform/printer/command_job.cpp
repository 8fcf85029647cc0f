#include "platform/printer/command_job.h"

#include "common/cleanup_list.h"
#include "common/file_descriptor.h"
#include "platform/printer/timed_write.h"
#include "platform/process/spawn_settings.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

extern char** environ;

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail_to_start(const std::string& target, int error) {
    fail_printer(target, "der Druckbefehl startet nicht: " + printer_cause(error));
}

// Starts /bin/sh -c command in a process group of its own, reading input,
// its output discarded, every signal at its default. std::system_error
// when it cannot start.
pid_t spawn_command(std::string command, int input) {
    SpawnActions actions;
    check_spawn(posix_spawn_file_actions_adddup2(actions.get(), input, STDIN_FILENO));
    check_spawn(
        posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0));
    check_spawn(posix_spawn_file_actions_adddup2(actions.get(), STDOUT_FILENO, STDERR_FILENO));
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
class CommandJob : public PrinterJob {
public:
    CommandJob(const std::string& target, JobWait wait) : target_(target), wait_(std::move(wait)) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) fail_printer(target_, printer_cause(errno));
        FileDescriptor read_end(ends[0]);
        input_ = std::make_unique<FileDescriptor>(ends[1]);
        if (::fcntl(input_->get(), F_SETFL, O_NONBLOCK) != 0) {
            fail_printer(target_, printer_cause(errno));
        }

        // Not to outlive a program that a signal ends, from its start on.
        const SignalsHeldBack held;
        try {
            child_ = spawn_command(target.substr(1), read_end.get());
        } catch (const std::system_error& error) {
            fail_to_start(target_, error.code().value());
        }
        group_killed_on_signal_ = CleanupEntry::kill_group(child_);
    }

    ~CommandJob() override {
        input_.reset();
        if (child_ > 0) {
            ::kill(-child_, SIGKILL);
            reap(0);
        }
    }

    void send(std::string_view bytes) override {
        write_within_timeout(input_->get(), bytes, wait_, target_);
    }

    void finish() override {
        input_.reset();  // end of input: the command finishes its job
        const Clock::time_point input_ended = Clock::now();
        const Clock::time_point deadline = input_ended + wait_.timeout;
        std::optional<int> ended;
        while (!(ended = reap(WNOHANG))) {
            wait_.stop_if_asked(input_ended, target_);
            if (Clock::now() >= deadline) fail_printer_timeout(target_);
            std::this_thread::sleep_for(printer_retry_step);
        }
        const int status = *ended;
        if (status == status_lost) fail_printer(target_, "der Druckbefehl endete ohne Status");
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        if (WIFEXITED(status)) {
            fail_printer(target_, "der Druckbefehl endete mit Status " +
                                      std::to_string(WEXITSTATUS(status)));
        }
        fail_printer(target_, "der Druckbefehl wurde durch Signal " +
                                  std::to_string(WTERMSIG(status)) + " beendet");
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
        group_killed_on_signal_.leave();
        int status = status_lost;
        if (waited == 0) {
            while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
            }
        }
        child_ = -1;
        return status;
    }

    std::string target_;
    JobWait wait_;
    std::unique_ptr<FileDescriptor> input_;
    pid_t child_ = -1;
    CleanupEntry group_killed_on_signal_;
};

}  // namespace

std::unique_ptr<PrinterJob> start_command_job(const std::string& target, JobWait wait) {
    return std::make_unique<CommandJob>(target, std::move(wait));
}

}  // namespace velmora
