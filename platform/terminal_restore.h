#pragma once

#include <string_view>

namespace velmora {

// The hand-back that restore_terminal() does, in steps for the presenter.
// There is one terminal, so this state is the process's own.

// Before curses starts: remembers the terminal modes of fd and how the
// fatal signals were handled.
void prepare_terminal_restore(int fd);

// Once curses has set the terminal up: restore_terminal() now writes
// leave_sequence (attributes, cursor, keypad, mouse and alternate screen
// back to normal) and the saved modes; SIGTERM, SIGHUP, SIGINT and SIGQUIT
// do so before they end the program. A signal the program ignored stays
// ignored.
void arm_terminal_restore(std::string_view leave_sequence);

// Whether the terminal is still ours to hand back.
bool terminal_restore_armed() noexcept;

// Curses has left the terminal itself (endwin): restores the saved modes,
// and restore_terminal() does nothing until rearmed.
void disarm_terminal_restore() noexcept;
void rearm_terminal_restore() noexcept;

// The presenter is gone: disarms and puts the earlier signal handling back.
void finish_terminal_restore() noexcept;

}  // namespace velmora
