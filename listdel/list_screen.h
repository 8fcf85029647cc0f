#pragma once

#include <string_view>

#include "listdel/list_state.h"
#include "platform/console/console.h"

namespace velmora {

inline constexpr int list_first_row = 2;
inline constexpr int list_rows = 23;  // rows 2 to 24

// Rows 1 to 25: header, the current line and the 22 after it, status row.
void show_list(Console& console, const ListState& state);

// Whether (row, col) lies on "<F10>=Ende" in the status row.
bool on_end_command(int row, int col);

// The question before marked lines are deleted, over the list.
void draw_confirmation_box(Console& console);

// Over the list: the file was changed by another program and read again.
void draw_read_again_box(Console& console);

// Over the list: a recovery file of that owner, who may not write the
// list, was left alone.
void draw_untrusted_recovery_box(Console& console, std::string_view file, std::string_view owner);

// The box shown when the tool was not started on a file, over whatever
// the screen shows.
void draw_notice_box(Console& console);

}  // namespace velmora
