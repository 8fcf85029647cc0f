#pragma once

#include <string>

#include "platform/terminal/terminal_caps.h"

namespace velmora {

// The shortest sequence of the terminal's that takes the cursor from
// (from_row, from_col) to (row, col), rows and columns from 1: by address,
// home, or a move up or down followed by one along the line. Where the
// cursor is not known, only by address or home; empty when it is there.
std::string cursor_move(const TerminalCaps& caps, bool known, int from_row, int from_col, int row,
                        int col);

}  // namespace velmora
