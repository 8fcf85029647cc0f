#pragma once

#include <array>

#include "platform/terminal/terminal_caps.h"

namespace velmora {

// The character that draws each line symbol in the terminal's line-drawing
// set, by LineSymbol; 0 where the set lacks it.
using LineDrawingMap = std::array<char, 32>;

// Read from acsc; all 0 when the terminal cannot switch to the set.
LineDrawingMap terminal_line_drawing(const TerminalCaps& caps);

}  // namespace velmora
