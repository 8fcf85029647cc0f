#pragma once

#include <cstdint>

#include "platform/terminal/terminal_presenter.h"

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

// How one attribute byte is drawn: colour numbers of the palette, -1 for
// none (mono).
struct CellColors {
    short fg = -1;
    short bg = -1;
    bool bold = false;
    bool reverse = false;
    bool hidden = false;  // black on black: the glyph cannot be seen, draw a blank
    friend constexpr bool operator==(const CellColors&, const CellColors&) = default;
};

CellColors cell_colors(std::uint8_t attr, Palette palette);

// The PC counts blue as bit 0 and red as bit 2, ANSI the other way round;
// the same swap turns one of the sixteen colour numbers into the other.
constexpr short swap_red_blue(int color) {
    return static_cast<short>((color & 0x0A) | ((color & 1) << 2) | ((color & 4) >> 2));
}

}  // namespace velmora
