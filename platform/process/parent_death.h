#pragma once

namespace velmora {

// A program started by another one in its place on the terminal: SIGHUP
// when that parent dies, killed or not, as when the terminal hangs up, so
// that the program hands the terminal back and ends instead of holding it
// with no one waiting. At once when the parent is already gone.
void hang_up_when_parent_dies();

}  // namespace velmora
