#pragma once

#include <cstdint>

#include "platform/terminal/cell_colors.h"

namespace velmora {

// Whose default colours a terminal with eight or sixteen colours is taken
// to show: xterm's, or the Linux console's, which are the VGA's.
enum class ShownColors : std::uint8_t { xterm, linux_console };

// An attribute on a terminal with the sixteen ANSI colours, as it shows
// them. Each background keeps its own colour (on eight colours the dark
// form of a bright one); each foreground becomes the colour nearest its
// VGA colour that stands out from that background at least as much as on
// the VGA, and by 3:1 at least where the VGA has more. On eight colours a
// bright foreground is its dark colour in bold.
CellColors readable_colors(std::uint8_t attr, bool eight_colours, ShownColors shown);

}  // namespace velmora
