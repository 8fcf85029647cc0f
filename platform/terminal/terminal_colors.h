#pragma once

#include <cstdint>

#include "platform/terminal/cell_colors.h"
#include "platform/terminal/color_mode.h"

namespace velmora {

// How the terminal can show the sixteen PC colours.
enum class Palette : std::uint8_t {
    vga256,      // fixed entries of the 256-colour palette nearest the VGA colours
    readable16,  // sixteen colours, each foreground as readable as on the VGA
    readable8,   // the same with eight colours: bright foregrounds bold,
                 // bright backgrounds dark
    ansi16,      // the terminal's own sixteen
    ansi8,       // the terminal's own eight: bright foregrounds bold, bright
                 // backgrounds dark, and no glyph in its background's colour
    mono,        // no colours: bold and reverse only
};

Palette choose_palette(ColorMode mode, bool has_colors, int colors);

CellColors cell_colors(std::uint8_t attr, Palette palette);

}  // namespace velmora
