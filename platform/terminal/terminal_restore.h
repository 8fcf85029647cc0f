#pragma once

#include <string_view>

namespace velmora {

// Hands the terminal back as it was before the presenter took it. Safe to
// call at any time and more than once; async-signal-safe.
void restore_terminal() noexcept;

// The hand-back that restore_terminal() does, in steps for the presenter,
// called in this order: prepare, arm, take over the stop signal; disarm
// and rearm around curses leaving; finish. There is one terminal, so this
// state is the process's own.

// Before curses starts: remembers the terminal modes of fd, and has every
// signal that ends the program run the clean-up list
// (clean_up_on_ending_signals()).
void prepare_terminal_restore(int fd);

// Once curses has set the terminal up: restore_terminal() now writes
// leave_sequence (attributes, cursor, keypad, mouse and alternate screen
// back to normal) and the saved modes, and the hand-back joins the
// clean-up list, so every signal that ends the program does it.
void arm_terminal_restore(std::string_view leave_sequence);

// Whether the terminal is still ours to hand back.
bool terminal_restore_armed() noexcept;

// Curses has left the terminal itself (endwin): restores the saved modes,
// and restore_terminal() does nothing until rearmed.
void disarm_terminal_restore() noexcept;
void rearm_terminal_restore() noexcept;

// Curses stops the program on SIGTSTP and, once it is continued, takes the
// terminal back and clears it. This goes in front of its handler: before
// curses leaves, before_stop is written (attributes and cursor back to
// normal); afterwards a wait for a key is interrupted, so the presenter
// can draw the screen anew. Nothing happens if curses has no handler.
void take_over_stop_signal(std::string_view before_stop);

// How often the program was stopped and continued so far.
unsigned times_continued() noexcept;

// The presenter is gone: disarms, and the hand-back leaves the clean-up list.
void finish_terminal_restore() noexcept;

}  // namespace velmora
