#include "platform/terminal/terminal_colors.h"

#include <array>

#include "platform/terminal/readable_colors.h"

namespace velmora {

namespace {

// Entries 16 to 255 never change with a terminal theme. Nearest to VGA:
// 00/AA and 55/FF channels, brown AA5500, the greys from the grey ramp.
constexpr std::array<short, 16> vga_in_256 = {
    16,   // black        000000
    19,   // blue         0000AA
    34,   // green        00AA00
    37,   // cyan         00AAAA
    124,  // red          AA0000
    127,  // magenta      AA00AA
    130,  // brown        AA5500
    248,  // light grey   AAAAAA
    240,  // dark grey    555555
    63,   // bright blue  5555FF
    83,   // bright green 55FF55
    87,   // bright cyan  55FFFF
    203,  // bright red   FF5555
    207,  // bright magenta FF55FF
    227,  // yellow       FFFF55
    231,  // white        FFFFFF
};

constexpr int light_grey = 7;
constexpr int dark_grey = 8;

}  // namespace

Palette choose_palette(ColorMode mode, bool has_colors, int colors, std::string_view term) {
    if (!has_colors || colors < 8) {
        return Palette::mono;
    }
    if (mode == ColorMode::ansi) {
        return colors >= 16 ? Palette::ansi16 : Palette::ansi8;
    }
    if (colors >= 256) {
        return Palette::vga256;
    }
    if (term == "linux" || term.starts_with("linux-")) {
        return colors >= 16 ? Palette::console16 : Palette::console8;
    }
    return colors >= 16 ? Palette::readable16 : Palette::readable8;
}

CellColors cell_colors(std::uint8_t attr, Palette palette) {
    int fg = attr & 0x0F;
    int bg = attr >> 4;
    CellColors out;
    switch (palette) {
        case Palette::vga256:
        case Palette::ansi16:
            out.hidden = fg == 0 && bg == 0;
            if (out.hidden) {
                // A blank in 0x07 looks the same and needs no colour change beside 0x07 cells.
                fg = light_grey;
            }
            out.fg = palette == Palette::vga256 ? vga_in_256[fg] : swap_red_blue(fg);
            out.bg = palette == Palette::vga256 ? vga_in_256[bg] : swap_red_blue(bg);
            break;
        case Palette::readable16:
        case Palette::readable8:
            out = readable_colors(attr, palette == Palette::readable8, ShownColors::xterm);
            break;
        case Palette::console16:
        case Palette::console8:
            out = readable_colors(attr, palette == Palette::console8, ShownColors::linux_console);
            break;
        case Palette::ansi8:
            // Where folding a bright colour onto its dark one would draw the
            // glyph in its background's colour, it is drawn bright instead.
            out.bold = fg >= 8 || ((fg & 7) == (bg & 7) && fg != bg);
            fg &= 7;
            bg &= 7;
            if (fg == 0 && bg == 0) {
                // Bold black is black on many terminals, so these take light grey
                // on black, the nearest grey that shows: only black on black
                // stays hidden.
                out.hidden = attr == 0x00;
                out.bold = false;
                fg = light_grey;
            }
            out.fg = swap_red_blue(fg);
            out.bg = swap_red_blue(bg);
            break;
        case Palette::mono:
            out.bold = fg >= 8;
            out.reverse = bg == light_grey || bg > dark_grey;
            break;
    }
    return out;
}

}  // namespace velmora
