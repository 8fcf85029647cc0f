#include "common/in_place_rewrite.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "common/extended_attributes.h"
#include "common/file_descriptor.h"
#include "common/file_error.h"
#include "common/messages.h"
#include "common/write_permission.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A recovery file is a side file renamed: ".NAME.XXXXXX.recovery".
constexpr std::string_view recovery_suffix = ".recovery";
// The seal after the content: its length and checksum, eight bytes each
// with the lowest first, and this mark.
constexpr std::string_view seal_mark = "VELMORA1";
constexpr off_t seal_size = 16 + static_cast<off_t>(seal_mark.size());

// FNV-1a of 64 bits: tells whole content from content a crash cut short.
constexpr std::uint64_t empty_checksum = 14695981039346656037u;
std::uint64_t add_to_checksum(std::uint64_t sum, std::string_view bytes) {
    for (const char c : bytes) {
        sum ^= static_cast<unsigned char>(c);
        sum *= 1099511628211u;
    }
    return sum;
}

std::optional<std::uint64_t> checksum_of(int fd, off_t length) {
    std::uint64_t sum = empty_checksum;
    const bool read = read_blocks_at(fd, 0, length, [&sum](std::string_view block, off_t) {
        sum = add_to_checksum(sum, block);
        return true;
    });
    return read ? std::optional(sum) : std::nullopt;
}

std::string seal_of(std::uint64_t length, std::uint64_t checksum) {
    std::string seal;
    for (const std::uint64_t value : {length, checksum}) {
        for (int byte = 0; byte < 8; ++byte) seal += static_cast<char>(value >> (8 * byte));
    }
    seal += seal_mark;
    return seal;
}

// The length of the content when the file holds whole sealed content.
std::optional<off_t> sealed_length(int fd) {
    struct stat status;
    if (::fstat(fd, &status) != 0 || status.st_size < seal_size) return std::nullopt;
    const off_t length = status.st_size - seal_size;
    std::array<char, seal_size> seal;
    if (read_up_to_at(fd, seal.data(), seal.size(), length) != seal_size) return std::nullopt;
    const std::string_view found(seal.data(), seal.size());
    // Length and mark first, so that no stranger's large file is read through.
    const std::string unsummed = seal_of(static_cast<std::uint64_t>(length), 0);
    if (found.substr(0, 8) != unsummed.substr(0, 8) || !found.ends_with(seal_mark)) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> sum = checksum_of(fd, length);
    if (!sum || found != seal_of(static_cast<std::uint64_t>(length), *sum)) return std::nullopt;
    return length;
}

// Writes the first `length` bytes of `from` over `to` from its start,
// flushes, cuts what is left of the old bytes and flushes again.
bool copy_over(int from, int to, off_t length) {
    return read_blocks_at(from, 0, length,
                          [to](std::string_view block, off_t offset) {
                              return write_all_at(to, block, offset);
                          }) &&
           sync_file(to) && ::ftruncate(to, length) == 0 && sync_file(to);
}

[[noreturn]] void throw_recovery_error(const fs::path& recovery, const char* what, int error) {
    throw FileError(recovery, std::string("Kopie eines unterbrochenen Schreibens kann nicht ") +
                                  what + " werden (" + errno_text(error) + ")");
}

// Takes a used recovery file out of the way for good: removed, or where the
// folder does not allow it (another user's, in a shared folder) emptied,
// which no longer reads as sealed.
void remove_recovery(const fs::path& recovery, const fs::path& file) {
    if (::unlink(recovery.c_str()) != 0 && errno != ENOENT) {
        const FileDescriptor fd(open_file(recovery, O_WRONLY | O_NOFOLLOW | O_NONBLOCK));
        if (fd.get() < 0 || ::ftruncate(fd.get(), 0) != 0) {
            throw_recovery_error(recovery, "entfernt", errno);
        }
    }
    // Before the lock goes: a removal a crash undid would copy again over
    // what is written next.
    sync_folder_of(file);
}

// Whether a recovery file may be copied over the file: ours, root's, or
// one whose owner may write the file itself.
bool vouched_for(const struct stat& recovery, const struct stat& file, int file_fd) {
    return S_ISREG(recovery.st_mode) && recovery.st_nlink == 1 &&
           (recovery.st_uid == ::geteuid() || recovery.st_uid == 0 ||
            user_may_write(recovery.st_uid, file, file_fd));
}

// The recovery files left alone so far, and those not yet named.
std::set<fs::path> left_alone;
std::vector<UntrustedRecovery> not_yet_named;

void leave_alone(const fs::path& recovery, const struct stat& status) {
    if (left_alone.insert(recovery).second) {
        not_yet_named.push_back({recovery, user_name(status.st_uid)});
    }
}

// Marks the file with the path of its recovery file, flushed; a file that
// takes no mark is not written over in place, and the message says why.
void mark_recovery(const fs::path& file, int file_fd, const fs::path& recovery) {
    const std::string path = recovery.string();
    if (::fsetxattr(file_fd, recovery_mark, path.data(), path.size(), 0) != 0) {
        throw FileError(file, "hat mehrere Namen und nimmt keine Markierung an (" +
                                  errno_text(errno) +
                                  "); an Ort und Stelle wird sie nicht neu geschrieben, "
                                  "weil eine Unterbrechung sie sonst über einen anderen Namen "
                                  "halb geschrieben zeigen könnte");
    }
    if (!sync_file(file_fd)) throw_write_error(file, errno);
}

// One recovery file found beside the file; false when its copy waits for
// a descriptor open for writing.
bool finish_from(const fs::path& recovery, const fs::path& file, int file_fd,
                 const struct stat& file_status, bool writable) {
    struct stat status;
    if (::lstat(recovery.c_str(), &status) != 0) return true;
    if (!vouched_for(status, file_status, file_fd)) {
        leave_alone(recovery, status);
        return true;
    }
    const FileDescriptor fd(open_file(recovery, O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ENOENT) return true;
        throw_recovery_error(recovery, "gelesen", errno);
    }
    if (::fstat(fd.get(), &status) != 0) throw_recovery_error(recovery, "gelesen", errno);
    if (!vouched_for(status, file_status, file_fd)) {
        leave_alone(recovery, status);
        return true;
    }
    const std::optional<off_t> length = sealed_length(fd.get());
    if (!length) {
        ::unlink(recovery.c_str());  // the old content is whole; best effort
        return true;
    }
    if (!writable) return false;
    if (!copy_over(fd.get(), file_fd, *length)) throw_write_error(file, errno);
    remove_recovery(recovery, file);
    return true;
}

}  // namespace

void rewrite_in_place(const fs::path& file, int file_fd, SideFile& content) {
    struct stat status;
    if (::fstat(file_fd, &status) != 0) throw_write_error(file, errno);
    const bool more_names = status.st_nlink > 1;
    if (::fstat(content.fd(), &status) != 0) throw_write_error(file, errno);
    const off_t length = status.st_size;
    const std::optional<std::uint64_t> sum = checksum_of(content.fd(), length);
    const std::string recovery = content.path() + std::string(recovery_suffix);
    // Through its other names, in other folders, the recovery file is found
    // by the mark, set before it can be found beside this name.
    if (more_names) mark_recovery(file, file_fd, fs::absolute(recovery));
    if (!sum ||
        !write_all_at(content.fd(), seal_of(static_cast<std::uint64_t>(length), *sum), length) ||
        !sync_file(content.fd()) || !content.rename_to(recovery)) {
        throw_write_error(file, errno);
    }
    // A failure from here on leaves the recovery file for the next program.
    if (!copy_over(content.fd(), file_fd, length)) throw_write_error(file, errno);
    remove_recovery(recovery, file);
    if (more_names) ::fremovexattr(file_fd, recovery_mark);
}

std::vector<UntrustedRecovery> untrusted_recovery_files_found() {
    return std::exchange(not_yet_named, {});
}

bool finish_interrupted_rewrite(const fs::path& name, int file_fd, bool writable) {
    const fs::path file = link_target(name);
    struct stat file_status;
    if (::fstat(file_fd, &file_status) != 0) throw_read_error(file, errno);
    std::string marked;
    if (attribute_value(file_fd, recovery_mark, marked)) {
        const fs::path recovery = marked;
        const std::string found = recovery.filename().string();
        if (found.starts_with('.') && found.ends_with(recovery_suffix) &&
            !finish_from(recovery, file, file_fd, file_status, writable)) {
            return false;
        }
        // Used, or never sealed: the mark has done its work.
        if (writable && !fs::exists(fs::symlink_status(recovery))) {
            ::fremovexattr(file_fd, recovery_mark);
        }
    }
    const std::string prefix = side_file_prefix(file);
    std::error_code error;
    for (fs::directory_iterator it(folder_of(file), error), end; !error && it != end;
         it.increment(error)) {
        if (is_side_file_name(it->path().filename().string(), prefix, recovery_suffix) &&
            !finish_from(it->path(), file, file_fd, file_status, writable)) {
            return false;
        }
    }
    return true;
}

}  // namespace velmora
