#pragma once

#include <cstdint>
#include <string_view>

#include "platform/terminal/cell_colors.h"
#include "platform/terminal/color_mode.h"

namespace velmora {

// How the terminal can show the sixteen PC colours.
enum class Palette : std::uint8_t {
    vga256,      // fixed entries of the 256-colour palette nearest the VGA colours
    readable16,  // sixteen colours, each foreground as readable as on the VGA
    readable8,   // the same with eight colours: bright foregrounds bold,
                 // bright backgrounds dark
    console16,   // readable16 and readable8 worked out on the Linux
    console8,    // console's own colours instead of xterm's
    ansi16,      // the terminal's own sixteen
    ansi8,       // the terminal's own eight: bright foregrounds bold, bright
                 // backgrounds dark, and no glyph in its background's colour
    mono,        // no colours: bold and reverse only
};

// By the setting, what terminfo says of the terminal's colours, and TERM,
// which tells the Linux console (linux, linux-16color, ...).
Palette choose_palette(ColorMode mode, bool has_colors, int colors, std::string_view term);

CellColors cell_colors(std::uint8_t attr, Palette palette);

}  // namespace velmora
