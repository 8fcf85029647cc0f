#pragma once

#include "listdel/list_state.h"

namespace velmora {

// Reads the state's file into its list under the file's lock and notes
// how the file was then; the beginning of a long file goes to `beginning`
// first. FileError if it cannot.
void load_list(ListState& state, const std::function<void(std::string_view bytes)>& beginning = {});

// What write_list did.
enum class ListWrite {
    written,
    // The file was changed by someone else in a way that is no plain adding
    // of lines: nothing was written, the list is the file read again, with
    // the marks carried to the lines of the same text.
    read_again,
};

// Rewrites the file, under its lock, with every line of the list that is
// not marked now, and the bytes after its Ctrl-Z. Lines added to the file
// since this run last read or wrote it are kept, after the list's own
// lines, and are part of the list from now on; the list's marks stay.
// FileError if it cannot.
ListWrite write_list(ListState& state);

}  // namespace velmora
