#include "common/replace_file.h"

#include <cerrno>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/file_descriptor.h"
#include "common/file_error.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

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

}  // namespace

void replace_file(const fs::path& link_or_file,
                  const std::function<bool(int fd)>& write_content) {
    // A link stays a link: what it points to is replaced.
    std::error_code error;
    fs::path file = link_or_file;
    if (fs::is_symlink(link_or_file, error)) {
        file = fs::weakly_canonical(link_or_file, error);
        if (error) throw_write_error(link_or_file, error.value());
    }
    mode_t mode;
    struct stat old;
    if (::stat(file.c_str(), &old) == 0) {
        // As with writing in place, a file the user may not write stays as
        // it is, even where the folder would allow the rename.
        if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) throw_write_error(file, errno);
        mode = old.st_mode & 07777;
    } else if (errno == ENOENT) {
        mode = new_file_mode();
    } else {
        throw_write_error(file, errno);
    }

    // Same folder, so the rename cannot cross file systems.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) throw_write_error(file, errno);
    TemporaryFile unfinished(temporary);
    if (!write_content(fd.get()) || ::fchmod(fd.get(), mode) != 0 || !sync_file(fd.get()) ||
        !fd.close() || ::rename(temporary.c_str(), file.c_str()) != 0) {
        throw_write_error(file, errno);
    }
    unfinished.keep();

    // Makes the rename itself last. Best effort: the file is whole either
    // way, and after a crash without it the old one would come back whole.
    const FileDescriptor dir(open_file(folder, O_RDONLY | O_DIRECTORY));
    if (dir.get() >= 0) sync_file(dir.get());
}

}  // namespace velmora
