#include "platform/terminal/readable_colors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace velmora {

namespace {

using Rgb = std::uint32_t;  // 0xRRGGBB

// The VGA text palette, in PC order.
constexpr std::array<Rgb, 16> vga_rgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// xterm's default colours, in ANSI order; what the terminals with eight or
// sixteen colours but the Linux console are taken to show.
constexpr std::array<Rgb, 16> xterm_rgb = {
    0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5,
    0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// WCAG's contrast for large text and for the parts of a picture.
constexpr double enough_contrast = 3.0;

constexpr int ansi_black = 0;
constexpr int ansi_bold_black = 8;

double linear(Rgb rgb, int shift) {
    const double c = static_cast<double>((rgb >> shift) & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance, as WCAG defines it.
double luminance(Rgb rgb) {
    return 0.2126 * linear(rgb, 16) + 0.7152 * linear(rgb, 8) + 0.0722 * linear(rgb, 0);
}

double contrast(Rgb a, Rgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

long distance(Rgb a, Rgb b) {
    long sum = 0;
    for (int shift : {16, 8, 0}) {
        const long d =
            static_cast<long>((a >> shift) & 0xFF) - static_cast<long>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

Rgb vga(int pc) { return vga_rgb[static_cast<std::size_t>(pc)]; }

// What the terminal shows for an ANSI colour. The Linux console's own
// palette is the VGA's, in ANSI order (its colour 3 is brown).
Rgb shown_rgb(int ansi, ShownColors shown) {
    if (shown == ShownColors::linux_console) return vga(swap_red_blue(ansi));
    return xterm_rgb[static_cast<std::size_t>(ansi)];
}

// The ANSI colour (0 to 15) that the PC foreground becomes over the ANSI
// background.
int readable_foreground(int pc_fg, int pc_bg, int background, bool eight_colours,
                        ShownColors shown) {
    const double wanted = std::min(contrast(vga(pc_fg), vga(pc_bg)), enough_contrast);
    auto reaches = [&](int ansi) {
        return contrast(shown_rgb(ansi, shown), shown_rgb(background, shown)) >= wanted;
    };
    int best = ansi_black;
    long best_distance = -1;
    for (int ansi = 0; ansi < 16; ++ansi) {
        // Some terminals show bold black as black: only where black does too.
        if (eight_colours && ansi == ansi_bold_black && !reaches(ansi_black)) continue;
        if (!reaches(ansi)) continue;
        const long d = distance(shown_rgb(ansi, shown), vga(pc_fg));
        if (best_distance < 0 || d < best_distance) {
            best = ansi;
            best_distance = d;
        }
    }
    return best;  // black or white reaches 3:1 on every background
}

CellColors pick(std::uint8_t attr, bool eight_colours, ShownColors shown) {
    const int pc_fg = attr & 0x0F;
    const int pc_bg = attr >> 4;
    const int background = swap_red_blue(eight_colours ? pc_bg & 7 : pc_bg);
    const int fg = readable_foreground(pc_fg, pc_bg, background, eight_colours, shown);
    CellColors out;
    out.bg = static_cast<short>(background);
    out.fg = static_cast<short>(eight_colours ? fg & 7 : fg);
    out.bold = eight_colours && fg >= 8;
    return out;
}

using Table = std::array<CellColors, 256>;

Table table(bool eight_colours, ShownColors shown) {
    Table colors;
    for (std::size_t attr = 0; attr < colors.size(); ++attr) {
        colors[attr] = pick(static_cast<std::uint8_t>(attr), eight_colours, shown);
    }
    // A blank in light grey on black looks the same and needs no colour
    // change beside the cells in light grey on black.
    colors[0x00] = colors[0x07];
    colors[0x00].hidden = true;
    return colors;
}

}  // namespace

// Each table is built the first time its palette is asked for: a terminal
// uses only one of them.
CellColors readable_colors(std::uint8_t attr, bool eight_colours, ShownColors shown) {
    if (shown == ShownColors::linux_console) {
        if (eight_colours) {
            static const Table console_eight = table(true, shown);
            return console_eight[attr];
        }
        static const Table console_sixteen = table(false, shown);
        return console_sixteen[attr];
    }
    if (eight_colours) {
        static const Table on_eight = table(true, shown);
        return on_eight[attr];
    }
    static const Table on_sixteen = table(false, shown);
    return on_sixteen[attr];
}

}  // namespace velmora
