#pragma once

#include <optional>
#include <string_view>

#include "tests/support/terminal/vterm_screen.h"

namespace velmora::harness {

// The contrast of two colours 0xRRGGBB as WCAG defines it, from 1 to 21.
double contrast_ratio(unsigned a, unsigned b);

// Whose default colours a terminal shows: xterm's, or the Linux console's,
// which are the VGA's.
enum class ShownPalette { xterm, linux_console };

// The palette a terminal of this TERM shows.
ShownPalette shown_palette(std::string_view term);

// The contrast of a cell's glyph with its background as the terminal shows
// the colours by default, a bold foreground in one of the eight dark
// colours as its bright form; none where either is the terminal's default
// colour.
std::optional<double> shown_contrast(const VtermScreen& screen, int row, int col,
                                     ShownPalette palette = ShownPalette::xterm);

// The contrast of a PC attribute byte's two colours on the VGA.
double vga_contrast(int attr);

}  // namespace velmora::harness
