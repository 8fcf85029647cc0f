#include "common/side_file.h"

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/file_descriptor.h"
#include "common/file_error.h"
#include "common/trusted_links.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// mkostemp's six letters after the prefix.
constexpr std::string_view random_letters = "XXXXXX";
// A side file this old is no other program's work in progress.
constexpr auto leftover_age = std::chrono::minutes(1);

}  // namespace

fs::path folder_of(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

fs::path link_target(const fs::path& link_or_file) {
    std::error_code error;
    if (!fs::is_symlink(link_or_file, error)) return link_or_file;
    follow_trusted_links(link_or_file);
    fs::path file = fs::weakly_canonical(link_or_file, error);
    if (error) throw_write_error(link_or_file, error.value());
    return file;
}

mode_t new_file_mode(mode_t wanted) {
    // The umask can only be read by setting it; our programs are single-threaded.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return wanted & ~mask;
}

// Appended: GCC 12 warns falsely (-Wrestrict) on "." + name at -O3.
std::string side_file_prefix(const fs::path& file) {
    std::string prefix(1, '.');
    prefix += file.filename().string();
    prefix += '.';
    return prefix;
}

SideFile::SideFile(const fs::path& file)
    : path_((folder_of(file) / (side_file_prefix(file) + std::string(random_letters))).string()) {
    {
        const SignalsHeldBack held;
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        if (fd_ >= 0) removed_on_signal_ = CleanupEntry::remove_file(path_.c_str());
    }
    if (fd_ >= 0) return;
    if (errno == EACCES || errno == EPERM || errno == EROFS) throw_folder_error(file, errno);
    throw_write_error(file, errno);
}

bool SideFile::rename_to(const fs::path& to) {
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        return false;
    }
    removed_on_signal_.leave();
    kept_ = true;
    sync_folder_of(to);
    return true;
}

bool SideFile::exchange_with(const fs::path& to, const struct stat& expected) {
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) != 0) {
        return false;
    }
    // Our name now holds what `to` held: the old file goes, anything else
    // is put back as it was.
    struct stat replaced {};
    if (::lstat(path_.c_str(), &replaced) != 0 || !same_file(replaced, expected)) {
        ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE);
        errno = ESTALE;
        return false;
    }
    ::unlink(path_.c_str());
    removed_on_signal_.leave();
    kept_ = true;
    sync_folder_of(to);
    return true;
}

SideFile::~SideFile() {
    removed_on_signal_.leave();
    if (!kept_) ::unlink(path_.c_str());
    ::close(fd_);
}

bool is_side_file_name(std::string_view name, std::string_view prefix, std::string_view suffix) {
    // The exact length comes first, so prefix and suffix cannot overlap and the substr below stays
    // in range: ".a.txt." with no suffix needs 7 + 6 = 13 characters.
    if (name.size() != prefix.size() + random_letters.size() + suffix.size() ||
        !name.starts_with(prefix) || !name.ends_with(suffix)) {
        return false;
    }
    for (const char c : name.substr(prefix.size(), random_letters.size())) {
        const bool letter_or_digit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter_or_digit) return false;
    }
    return true;
}

void remove_leftover_side_files(const fs::path& file) {
    const std::string prefix = side_file_prefix(file);
    const auto too_old = fs::file_time_type::clock::now() - leftover_age;
    std::error_code error;
    // An unreadable folder or a failed step ends the loop quietly.
    for (fs::directory_iterator it(folder_of(file), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (is_side_file_name(name, prefix, "") && it->is_regular_file(ignored) &&
            !it->is_symlink(ignored) && it->last_write_time(ignored) < too_old) {
            fs::remove(it->path(), ignored);
        }
    }
}

void sync_folder_of(const fs::path& file) {
    const FileDescriptor dir(open_file(folder_of(file), O_RDONLY | O_DIRECTORY));
    if (dir.get() >= 0) sync_file(dir.get());
}

}  // namespace velmora
