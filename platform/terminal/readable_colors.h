#pragma once

#include <cstdint>

#include "platform/terminal/cell_colors.h"

namespace velmora {

// An attribute on a terminal with the sixteen ANSI colours, as xterm shows
// them by default. Each background keeps its own colour (on eight colours
// the dark form of a bright one); each foreground becomes the colour
// nearest its VGA colour that stands out from that background at least as
// much as on the VGA, and by 3:1 at least where the VGA has more. On eight
// colours a bright foreground is its dark colour in bold.
CellColors readable_colors(std::uint8_t attr, bool eight_colours);

}  // namespace velmora
