#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

#include "listdel/list_state.h"
#include "listdel/list_write.h"
#include "platform/console/console.h"

namespace velmora {

// How long the notice box stays: 36 ticks of the PC timer, about 2 seconds.
inline constexpr std::chrono::milliseconds notice_time{2000};

// Marks the current line, or takes its mark back; then shows the list.
void toggle_mark(Console& console, ListState& state);

// F4: write_list; when the file was changed elsewhere and read again, a
// box says so until a key, then the new list is shown from its first line.
// True if written.
bool write_or_tell(Console& console, ListState& state);

// F10: asks before marked lines go, writes on "J", clears the screen and
// returns true; false, with the list shown again, when the file was read
// again instead of written.
bool confirm_and_end(Console& console, ListState& state);

// The whole run on a file: the empty list, loading, keys until F10.
void edit_list(Console& console, const std::filesystem::path& file);

// The run without a file: the notice box for 2 seconds, then a clear
// screen. No key is read.
void show_notice(Console& console);

}  // namespace velmora
