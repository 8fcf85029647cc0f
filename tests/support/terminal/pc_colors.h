#pragma once

#include "tests/support/terminal/vterm_screen.h"

namespace velmora::harness {

// The PC colour number (0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 light grey, 8 to 15 their bright forms) that a
// terminal colour stands for, or -1 for the terminal's default colour.
// Indexes 0 to 15 are the ANSI colours, which order red and blue the
// other way round; indexes 16 to 255 are the 256-colour palette, taken as
// the VGA colour nearest to them, which is how the presenter picks them.
int pc_color(TermColor color);

// The PC attribute byte (background * 16 + foreground) shown at a cell,
// or -1 when either colour is the terminal's default. A bold foreground in
// one of the eight dark colours counts as its bright form, as xterm shows
// it, so that eight-colour terminals read back as they look.
int pc_attribute(const VtermScreen& screen, int row, int col);

// The RGB value xterm gives a palette index by default, as 0xRRGGBB: 0 to
// 15 its own ANSI colours, 16 to 255 the 256-colour palette.
unsigned xterm_palette_rgb(int index);

// The VGA text-mode colour of a PC colour number, as 0xRRGGBB.
unsigned vga_rgb(int pc);

}  // namespace velmora::harness
