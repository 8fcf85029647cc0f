#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/side_file.h"

namespace velmora {

// Writes the side file's content over the file open on file_fd, which must
// stay the same file (its other names, its owner in a shared folder). The
// side file, holding the whole new content from its start and flushed, is
// first sealed with its length and checksum and renamed to a recovery
// file; then the content is written over the file, flushed, the rest cut
// off, flushed, and the recovery file removed. A crash before the seal
// leaves the old content, one after it a recovery file from which the next
// program that opens the file completes the copy. The caller holds the
// file's lock exclusively on file_fd. FileError on failure.
void rewrite_in_place(const std::filesystem::path& file, int file_fd, SideFile& content);

// What a crash during rewrite_in_place of the file left: a recovery file
// that holds its whole sealed content is copied over the file (when
// file_fd is open for writing) and removed; one that does not is removed.
// Recovery files are trusted from the running user, root, and users who
// may write the file themselves; others are left alone. False when a copy waits for a descriptor
// open for writing. The caller holds the file's lock on file_fd. FileError if a copy cannot be
// completed or its recovery file not removed.
bool finish_interrupted_rewrite(const std::filesystem::path& file, int file_fd, bool writable);

// A recovery file left alone: its owner could not have written the file.
struct UntrustedRecovery {
    std::filesystem::path file;
    std::string owner;
};

// The recovery files left alone since the last call, each once a run, so
// that the program names them.
std::vector<UntrustedRecovery> untrusted_recovery_files_found();

}  // namespace velmora
