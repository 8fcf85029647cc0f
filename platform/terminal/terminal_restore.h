#pragma once

#include <string_view>

namespace velmora {

// Hands the terminal back as it was before the presenter took it. Safe to
// call at any time and more than once; async-signal-safe.
void restore_terminal() noexcept;

// The hand-back that restore_terminal() does, in steps for the presenter,
// called in this order: prepare, arm, take over the stop signal; disarm
// and rearm around curses leaving; finish. There is one terminal, so this
// state is the process's own. A signal that ends the program also removes
// the temporary file of a rewrite in progress.

// Before curses starts: remembers the terminal modes of fd and how the
// signals that end the program (see ending_signals()) were handled.
void prepare_terminal_restore(int fd);

// Once curses has set the terminal up: restore_terminal() now writes
// leave_sequence (attributes, cursor, keypad, mouse and alternate screen
// back to normal) and the saved modes; every signal that ends the program
// does so, and ends a running print command's process group, before it
// ends the program. A signal the program ignored stays ignored; a fault
// of the program's own goes on to the handling it had before.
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

// The presenter is gone: disarms and puts the earlier signal handling back.
void finish_terminal_restore() noexcept;

}  // namespace velmora
