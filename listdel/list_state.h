#pragma once

#include <cstddef>
#include <filesystem>

#include "common/file_identity.h"
#include "listdel/file_stamp.h"
#include "listdel/line_list.h"

namespace velmora {

// What the list tool works on for one run.
struct ListState {
    std::filesystem::path file;
    LineList list;
    // Lines above the current one; the current line is always on row 2.
    std::size_t top_offset = 0;
    // The file as it was when last read or written by this run.
    FileStamp stamp{};
    // Which file that was, and whose.
    FileIdentity read_from{};
    // Whether the list's bytes are the file's as it stands with that stamp:
    // after a read, not after the list was written or had lines added.
    bool bytes_are_file = false;
};

}  // namespace velmora
