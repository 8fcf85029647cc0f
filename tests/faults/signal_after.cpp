// Preloaded into a program under test: sends it the signal numbered
// VELMORA_SIGNAL_AFTER right after it made something a signal must undo,
// before it can note it anywhere: after the mkostemp of a file whose name
// starts with VELMORA_SIGNAL_AFTER_CREATING, or after the posix_spawn of a
// command when VELMORA_SIGNAL_AFTER_SPAWNING is set. Once, and only in the
// program named by VELMORA_SIGNAL_PROGRAM.
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>

namespace {

int signal_number = 0;
const char* creating = nullptr;
bool spawning = false;

template <typename F>
F next_symbol(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void send_once() {
    if (signal_number == 0) return;
    const int saved = errno;
    const int number = signal_number;
    signal_number = 0;
    raise(number);
    errno = saved;
}

__attribute__((constructor)) void start() {
    const char* program = getenv("VELMORA_SIGNAL_PROGRAM");
    const char* number = getenv("VELMORA_SIGNAL_AFTER");
    if (program == nullptr || number == nullptr ||
        strcmp(program, program_invocation_short_name) != 0) {
        return;
    }
    signal_number = atoi(number);
    creating = getenv("VELMORA_SIGNAL_AFTER_CREATING");
    spawning = getenv("VELMORA_SIGNAL_AFTER_SPAWNING") != nullptr;
}

}  // namespace

extern "C" {

int mkostemp(char* name_template, int flags) {
    static const auto real = next_symbol<int (*)(char*, int)>("mkostemp");
    const bool ours =
        creating != nullptr && strncmp(name_template, creating, strlen(creating)) == 0;
    const int fd = real(name_template, flags);
    if (ours && fd >= 0) send_once();
    return fd;
}

int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attributes, char* const arguments[],
                char* const environment[]) {
    static const auto real =
        next_symbol<int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*,
                            const posix_spawnattr_t*, char* const[], char* const[])>("posix_spawn");
    const int result = real(pid, path, actions, attributes, arguments, environment);
    if (spawning && result == 0) send_once();
    return result;
}

}  // extern "C"
