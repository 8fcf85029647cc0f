#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "common/cleanup_list.h"

namespace velmora {

// The folder a file lives in ("." for a bare name).
std::filesystem::path folder_of(const std::filesystem::path& file);
// The file a name leads to: a symbolic link is followed, so that what it
// points to is rewritten and the link stays. FileError if it cannot be, or
// may not be (follow_trusted_links).
std::filesystem::path link_target(const std::filesystem::path& link_or_file);

// The mode a new file made with `wanted` gets under the umask; side files
// are made private and given it when whole.
mode_t new_file_mode(mode_t wanted);

// A new temporary file beside `file`, ".NAME." and six letters or digits,
// open for reading and writing, for the file's new content. Removed on
// every way out unless kept, a signal that ends the program included (it
// is on the clean-up list until kept or gone). FileError if the folder does
// not take it.
class SideFile {
public:
    explicit SideFile(const std::filesystem::path& file);
    ~SideFile();
    SideFile(const SideFile&) = delete;
    SideFile& operator=(const SideFile&) = delete;

    int fd() const noexcept { return fd_; }
    const std::string& path() const noexcept { return path_; }
    // Renames the side file to `to`, a free name in the same folder, which
    // is flushed; from then on the name is no longer ours to remove. False,
    // with errno and nothing changed, where the rename fails (EEXIST: the
    // name is taken).
    bool rename_to(const std::filesystem::path& to);
    // Puts the side file in the place of `to`, in the same folder, in one
    // step, only if `to` is still the file `expected` is the status of;
    // the old file goes and the folder is flushed. False, with errno and
    // nothing changed, where the folder does not allow it, or with ESTALE
    // when another file or a link has been put in its place.
    bool exchange_with(const std::filesystem::path& to, const struct stat& expected);

private:
    std::string path_;
    int fd_ = -1;
    bool kept_ = false;
    CleanupEntry removed_on_signal_;
};

// Whether `name` is one of our side files of the file whose side files
// start with `prefix` (".NAME."), with `suffix` after its six letters.
bool is_side_file_name(std::string_view name, std::string_view prefix, std::string_view suffix);
// ".NAME." for the file.
std::string side_file_prefix(const std::filesystem::path& file);

// Removes the side files a kill or a power cut during an earlier rewrite
// of the file left, once they are more than a minute old: a younger one may
// be another program's rewrite in progress. Best effort.
void remove_leftover_side_files(const std::filesystem::path& file);

// Makes a rename or removal in the folder last. Best effort: without it a
// crash may bring back the folder as it was before.
void sync_folder_of(const std::filesystem::path& file);

}  // namespace velmora
