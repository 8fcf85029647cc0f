#pragma once

namespace velmora {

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

// The PC counts blue as bit 0 and red as bit 2, ANSI the other way round;
// the same swap turns one of the sixteen colour numbers into the other.
constexpr short swap_red_blue(int color) {
    return static_cast<short>((color & 0x0A) | ((color & 1) << 2) | ((color & 4) >> 2));
}

}  // namespace velmora
