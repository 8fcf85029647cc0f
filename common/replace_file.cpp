#include "common/replace_file.h"

#include <cerrno>
#include <chrono>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "common/file_descriptor.h"
#include "common/file_error.h"
#include "common/file_lock.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// mkostemp's six letters after our own prefix.
constexpr std::string_view temporary_suffix = "XXXXXX";
// A temporary this old is no other program's work in progress.
constexpr auto leftover_age = std::chrono::minutes(1);

// Removes the temporary file on every way out but the rename.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!kept_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    void keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

mode_t new_file_mode() {
    // The umask can only be read by setting it; our programs are single-threaded.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0644 & ~mask;
}

fs::path folder_of(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Appended: GCC 12 warns falsely (-Wrestrict) on "." + name at -O3.
std::string temporary_prefix(const fs::path& file) {
    std::string prefix(1, '.');
    prefix += file.filename().string();
    prefix += '.';
    return prefix;
}

bool is_our_temporary_name(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + temporary_suffix.size() || !name.starts_with(prefix)) {
        return false;
    }
    for (const char c : name.substr(prefix.size())) {
        const bool letter_or_digit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter_or_digit) return false;
    }
    return true;
}

// What a kill or a power cut during an earlier replace of this file left.
// Best effort: a name that cannot be looked at or removed stays.
void remove_leftover_temporaries(const fs::path& file) {
    const std::string prefix = temporary_prefix(file);
    const auto too_old = fs::file_time_type::clock::now() - leftover_age;
    std::error_code error;
    for (fs::directory_iterator it(folder_of(file), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (is_our_temporary_name(name, prefix) && it->is_regular_file(ignored) &&
            !it->is_symlink(ignored) && it->last_write_time(ignored) < too_old) {
            fs::remove(it->path(), ignored);
        }
    }
}

// Writes the content over the old bytes and cuts what is left of them.
void write_in_place(const fs::path& file, int fd,
                    const std::function<bool(int fd)>& write_content) {
    if (::lseek(fd, 0, SEEK_SET) != 0 || !write_content(fd)) throw_write_error(file, errno);
    const off_t length = ::lseek(fd, 0, SEEK_CUR);
    if (length < 0 || ::ftruncate(fd, length) != 0 || !sync_file(fd)) {
        throw_write_error(file, errno);
    }
}

// Gives the new file the old one's owner and group, or at least its group;
// false when not even the group can be kept.
bool take_owner_and_group(int fd, const struct stat& old) {
    return ::fchown(fd, old.st_uid, old.st_gid) == 0 ||
           ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

// Writes the content to a new temporary file beside `file` with this mode
// (and the old file's owner where one is given) and renames it over the
// name. False, with nothing changed, when the owner cannot be kept.
bool write_and_rename(const fs::path& file, mode_t mode, const struct stat* old,
                      const std::function<bool(int fd)>& write_content, struct stat& written) {
    const fs::path folder = folder_of(file);
    std::string temporary =
        (folder / (temporary_prefix(file) + std::string(temporary_suffix))).string();
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == EACCES || errno == EPERM || errno == EROFS) throw_folder_error(file, errno);
        throw_write_error(file, errno);
    }
    TemporaryFile unfinished(temporary);
    if (old != nullptr && !take_owner_and_group(fd.get(), *old)) return false;
    // The mode after the owner: a change of owner clears the set-id bits.
    if (!write_content(fd.get()) || ::fchmod(fd.get(), mode) != 0 || !sync_file(fd.get()) ||
        ::fstat(fd.get(), &written) != 0 || !fd.close() ||
        ::rename(temporary.c_str(), file.c_str()) != 0) {
        throw_write_error(file, errno);
    }
    unfinished.keep();

    // Makes the rename itself last. Best effort: the file is whole either
    // way, and after a crash without it the old one would come back whole.
    const FileDescriptor dir(open_file(folder, O_RDONLY | O_DIRECTORY));
    if (dir.get() >= 0) sync_file(dir.get());
    return true;
}

// A link stays a link: what it points to is replaced.
fs::path link_target(const fs::path& link_or_file) {
    std::error_code error;
    if (!fs::is_symlink(link_or_file, error)) return link_or_file;
    fs::path file = fs::weakly_canonical(link_or_file, error);
    if (error) throw_write_error(link_or_file, error.value());
    return file;
}

}  // namespace

struct stat replace_locked_file(const fs::path& link_or_file, int locked_fd,
                                const std::function<bool(int fd)>& write_content) {
    const fs::path file = link_target(link_or_file);
    remove_leftover_temporaries(file);
    struct stat old;
    if (::fstat(locked_fd, &old) != 0) throw_write_error(file, errno);
    struct stat written;
    if (old.st_nlink > 1 ||
        !write_and_rename(file, old.st_mode & 07777, &old, write_content, written)) {
        write_in_place(file, locked_fd, write_content);
        if (::fstat(locked_fd, &written) != 0) throw_write_error(file, errno);
    }
    return written;
}

void replace_file(const fs::path& link_or_file, const std::function<bool(int fd)>& write_content) {
    try {
        struct stat old;
        if (::stat(link_or_file.c_str(), &old) == 0) {
            // Opened for writing: a file the user may not write stays as it
            // is, even where the folder would allow the rename.
            const FileDescriptor fd = open_locked_file(link_or_file, O_RDWR, 0, FileAccess::write);
            replace_locked_file(link_or_file, fd.get(), write_content);
        } else if (errno == ENOENT) {
            const fs::path file = link_target(link_or_file);
            remove_leftover_temporaries(file);
            struct stat written;
            write_and_rename(file, new_file_mode(), nullptr, write_content, written);
        } else {
            throw_write_error(link_or_file, errno);
        }
    } catch (const std::bad_alloc&) {
        throw_out_of_memory(link_or_file);
    }
}

}  // namespace velmora
