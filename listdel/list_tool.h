#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

#include "listdel/list_state.h"
#include "platform/console.h"

namespace velmora {

// How long the notice box stays: 36 ticks of the PC timer, about 2 seconds.
inline constexpr std::chrono::milliseconds notice_time{2000};

// Reads the state's file into its list; the beginning of a long file goes
// to `beginning` first. FileError if it cannot.
void load_list(ListState& state,
               const std::function<void(std::string_view bytes)>& beginning = {});

// Marks the current line, or takes its mark back; then shows the list.
void toggle_mark(Console& console, ListState& state);

// Rewrites the file with every line not marked now, from the list as it
// was read; the list and its marks stay. FileError if it cannot.
void write_list(const ListState& state);

// F10: asks before marked lines go, writes on "J", clears the screen.
void confirm_and_end(Console& console, const ListState& state);

// The whole run on a file: the empty list, loading, keys until F10.
void edit_list(Console& console, const std::filesystem::path& file);

// The run without a file: the notice box for 2 seconds, then a clear
// screen. No key is read.
void show_notice(Console& console);

}  // namespace velmora
