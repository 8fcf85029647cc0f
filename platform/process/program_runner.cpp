#include "platform/process/program_runner.h"

#include "common/environment.h"
#include "platform/process/signals_passed_on.h"
#include "platform/process/spawn_settings.h"

#include <cerrno>
#include <csignal>
#include <string_view>
#include <system_error>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmora {
namespace {

namespace fs = std::filesystem;

bool is_runnable(const fs::path& candidate) {
    struct stat status;
    return ::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(candidate.c_str(), X_OK) == 0;
}

std::optional<fs::path> beside_executable(const std::string& name) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    fs::path candidate = self.parent_path() / name;
    if (!is_runnable(candidate)) {
        return std::nullopt;
    }
    return candidate;
}

// Empty and relative entries of PATH name the current folder or depend on
// it; they are passed over.
std::optional<fs::path> on_search_path(const std::string& name) {
    const char* const search_path = process_environment("PATH");
    if (search_path == nullptr) {
        return std::nullopt;
    }
    std::string_view rest = search_path;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (entry.empty() || entry.front() != '/') {
            continue;
        }
        fs::path candidate = fs::path(entry) / name;
        if (is_runnable(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

// The program starts with the usual answer to Ctrl-C and Ctrl-\ and with
// the caller's signal mask, not with what the caller does while it waits.
void start_signals(SpawnAttributes& attributes, const sigset_t& mask) {
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    check_spawn(::posix_spawnattr_setsigdefault(attributes.get(), &defaults));
    check_spawn(::posix_spawnattr_setsigmask(attributes.get(), &mask));
    check_spawn(::posix_spawnattr_setflags(attributes.get(),
                                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK));
}

[[noreturn]] void fail_waiting(const fs::path& program) {
    throw std::system_error(errno, std::generic_category(), program.string());
}

// Returns once the child has ended, leaving it to be reaped. Where the
// child stops (it hands the terminal back on SIGTSTP first), the caller
// stops after it; once the caller goes on, so does the child.
void wait_until_ended(pid_t child, SignalsPassedOn& passed_on, const fs::path& program) {
    const id_t id = static_cast<id_t>(child);
    for (;;) {
        siginfo_t info{};
        if (::waitid(P_PID, id, &info, WEXITED | WSTOPPED | WNOWAIT) != 0) {
            if (errno != EINTR) fail_waiting(program);
            continue;
        }
        if (info.si_code != CLD_STOPPED) return;
        siginfo_t seen{};
        ::waitid(P_PID, id, &seen, WSTOPPED | WNOHANG);  // so that the stop is told once
        passed_on.stop_as_the_program(info.si_status);
        ::kill(child, SIGCONT);
    }
}

int reap(pid_t child, const fs::path& program) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) fail_waiting(program);
    }
    return status;
}

}  // namespace

std::optional<fs::path> find_program(const std::string& name) {
    if (auto beside = beside_executable(name)) {
        return beside;
    }
    return on_search_path(name);
}

int run_program(const fs::path& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.push_back(program.string());
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    int status = 0;
    int signal_passed_on = 0;
    {
        SignalsPassedOn passed_on;
        SpawnAttributes attributes;
        start_signals(attributes, passed_on.program_mask());
        pid_t child = 0;
        // The path is run as it is: no shell, no search.
        const int error =
            ::posix_spawn(&child, program.c_str(), nullptr, attributes.get(), argv.data(), environ);
        if (error != 0) {
            throw std::system_error(error, std::generic_category(), program.string());
        }
        passed_on.pass_to(child);
        wait_until_ended(child, passed_on, program);
        signal_passed_on = passed_on.stop_passing();
        status = reap(child, program);
    }
    // Now that the program has handed the terminal back, the signal takes
    // its course here as well.
    if (signal_passed_on != 0) ::raise(signal_passed_on);
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return WEXITSTATUS(status);
}

}  // namespace velmora
