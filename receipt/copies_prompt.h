#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/toolkit.h"

namespace velmora {

// Draws the copies prompt over the main screen and reads one line of input
// until Enter: typed characters are shown, Backspace
// and Left delete the last one, Esc clears the line; at most 255 are taken.
// The input runs on past column 80 into the next rows and never scrolls.
std::string read_copies_input(Toolkit& toolkit);

// The number of copies for the text typed at the copies prompt: its
// whole part, nothing for a negative or missing number.
std::uint64_t copy_count(std::string_view input);

}  // namespace velmora
