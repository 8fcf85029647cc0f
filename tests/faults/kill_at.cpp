// Preloaded into a program under test: counts the calls that change files
// (writes to regular files, fchmod, fchown, ftruncate, fsync, fdatasync,
// close of a regular file, rename, unlink, setting or removing an extended
// attribute) and kills the process with SIGKILL just before
// the one numbered VELMORA_KILL_AT, as a power cut or a kill -9 would.
// Only in the program named by VELMORA_KILL_PROGRAM, so a print command or
// shell it starts runs untouched. VELMORA_KILL_COUNT_FILE, when set, gets
// the number of such calls at the end of a run that was not killed.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<long> calls{0};
long kill_at = 0;
bool active = false;

template <typename F>
F next_symbol(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool regular_file(int fd) {
    const int saved = errno;
    struct stat status;
    const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    errno = saved;
    return regular;
}

void count_call() {
    if (!active) return;
    if (++calls == kill_at) {
        raise(SIGKILL);
    }
}

void count_file_call(int fd) {
    if (active && regular_file(fd)) count_call();
}

__attribute__((constructor)) void start() {
    const char* program = getenv("VELMORA_KILL_PROGRAM");
    active = program != nullptr && strcmp(program, program_invocation_short_name) == 0;
    if (const char* at = getenv("VELMORA_KILL_AT")) kill_at = atol(at);
}

__attribute__((destructor)) void finish() {
    const char* count_file = getenv("VELMORA_KILL_COUNT_FILE");
    if (!active || count_file == nullptr) return;
    active = false;
    if (FILE* out = fopen(count_file, "w")) {
        fprintf(out, "%ld\n", calls.load());
        fclose(out);
    }
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buffer, size_t size) {
    static const auto real = next_symbol<ssize_t (*)(int, const void*, size_t)>("write");
    count_file_call(fd);
    return real(fd, buffer, size);
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
    static const auto real = next_symbol<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    count_file_call(fd);
    return real(fd, buffer, size, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t size, off64_t offset) {
    static const auto real =
        next_symbol<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    count_file_call(fd);
    return real(fd, buffer, size, offset);
}

int fchmod(int fd, mode_t mode) {
    static const auto real = next_symbol<int (*)(int, mode_t)>("fchmod");
    count_file_call(fd);
    return real(fd, mode);
}

int ftruncate(int fd, off_t length) {
    static const auto real = next_symbol<int (*)(int, off_t)>("ftruncate");
    count_file_call(fd);
    return real(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    static const auto real = next_symbol<int (*)(int, off64_t)>("ftruncate64");
    count_file_call(fd);
    return real(fd, length);
}

int fsync(int fd) {
    static const auto real = next_symbol<int (*)(int)>("fsync");
    count_call();
    return real(fd);
}

int fdatasync(int fd) {
    static const auto real = next_symbol<int (*)(int)>("fdatasync");
    count_call();
    return real(fd);
}

int close(int fd) {
    static const auto real = next_symbol<int (*)(int)>("close");
    count_file_call(fd);
    return real(fd);
}

int rename(const char* from, const char* to) {
    static const auto real = next_symbol<int (*)(const char*, const char*)>("rename");
    count_call();
    return real(from, to);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
    static const auto real = next_symbol<int (*)(int, const char*, int, const char*)>("renameat");
    count_call();
    return real(from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags) {
    static const auto real =
        next_symbol<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    count_call();
    return real(from_dir, from, to_dir, to, flags);
}

int fchown(int fd, uid_t owner, gid_t group) {
    static const auto real = next_symbol<int (*)(int, uid_t, gid_t)>("fchown");
    count_file_call(fd);
    return real(fd, owner, group);
}

int unlink(const char* path) {
    static const auto real = next_symbol<int (*)(const char*)>("unlink");
    count_call();
    return real(path);
}

int unlinkat(int dir, const char* path, int flags) {
    static const auto real = next_symbol<int (*)(int, const char*, int)>("unlinkat");
    count_call();
    return real(dir, path, flags);
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
    static const auto real =
        next_symbol<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr");
    count_file_call(fd);
    return real(fd, name, value, size, flags);
}

int fremovexattr(int fd, const char* name) {
    static const auto real = next_symbol<int (*)(int, const char*)>("fremovexattr");
    count_file_call(fd);
    return real(fd, name);
}

}  // extern "C"
