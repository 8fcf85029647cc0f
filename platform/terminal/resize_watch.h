#pragma once

namespace velmora {

// Terminal resizes, told by SIGWINCH through a pipe, so that a wait for
// input wakes for a resize too. Curses' own flag is looked at before it
// reads, and misses a resize that comes just before the read.

// Sets the watch up once for the process; later calls give the same pipe.
// Call before curses starts, so that curses leaves SIGWINCH to us.
void watch_resizes();
// The end of the pipe to wait on; -1 before watch_resizes.
int resize_fd();
// Whether the terminal was resized since the last call.
bool take_resizes();

}  // namespace velmora
