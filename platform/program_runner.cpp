#include "platform/program_runner.h"

#include "platform/spawn_settings.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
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
    const char* const search_path = std::getenv("PATH");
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

// While the program runs, Ctrl-C and Ctrl-\ at the terminal are its own to
// act on: they must not end the caller that waits for it.
class CallerIgnoresInterrupts {
public:
    CallerIgnoresInterrupts() {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGINT, &ignore, &old_interrupt_);
        ::sigaction(SIGQUIT, &ignore, &old_quit_);
    }
    ~CallerIgnoresInterrupts() {
        ::sigaction(SIGINT, &old_interrupt_, nullptr);
        ::sigaction(SIGQUIT, &old_quit_, nullptr);
    }
    CallerIgnoresInterrupts(const CallerIgnoresInterrupts&) = delete;
    CallerIgnoresInterrupts& operator=(const CallerIgnoresInterrupts&) = delete;

private:
    struct sigaction old_interrupt_ = {};
    struct sigaction old_quit_ = {};
};

// The program starts with the usual answer to Ctrl-C and Ctrl-\, not with
// the caller's ignoring them while it waits.
void default_interrupts(SpawnAttributes& attributes) {
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    check_spawn(::posix_spawnattr_setsigdefault(attributes.get(), &defaults));
    check_spawn(::posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSIGDEF));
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

    SpawnAttributes attributes;
    default_interrupts(attributes);
    const CallerIgnoresInterrupts ignore_interrupts;
    pid_t child = 0;
    // The path is run as it is: no shell, no search.
    const int error =
        ::posix_spawn(&child, program.c_str(), nullptr, attributes.get(), argv.data(), environ);
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), program.string());
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), program.string());
        }
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return WEXITSTATUS(status);
}

}  // namespace velmora
