#pragma once

#include <string>

#include "screen/toolkit.h"

namespace velmora {

// Draws the copies prompt over the main screen and reads one line of input
// at row 21, column 62 until Enter: typed characters are shown, Backspace
// and Left delete the last one, Esc clears the line; at most 255 are taken.
// The input runs on past column 80 into the next rows and never scrolls.
std::string read_copies_input(Toolkit& toolkit);

}  // namespace velmora
