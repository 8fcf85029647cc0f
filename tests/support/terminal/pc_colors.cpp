/*
 * Translates between terminal colours and the sixteen PC colours. An ANSI index is converted by
 * swapping bits; a higher index is first turned into its RGB value and then matched with the
 * nearest VGA entry. The attribute of a cell joins two such results and adds the effect of bold.
 */
#include "tests/support/terminal/pc_colors.h"

#include <array>
#include <limits>

namespace velmora::harness {

namespace {

// The VGA text-mode palette, in PC order.
constexpr std::array<unsigned, 16> vga_palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The sum of squares without the root, since only the order of distances matters.
long distance(unsigned a, unsigned b) {
    long d = 0;
    for (int shift : {16, 8, 0}) {
        long x = static_cast<long>((a >> shift) & 0xFF) - static_cast<long>((b >> shift) & 0xFF);
        d += x * x;
    }
    return d;
}

// xterm's resources color0 to color15 as Debian ships them.
constexpr std::array<unsigned, 16> xterm_ansi = {
    0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5,
    0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

}  // namespace

unsigned vga_rgb(int pc) { return vga_palette[static_cast<size_t>(pc)]; }

unsigned xterm_palette_rgb(int index) {
    if (index < 16) return xterm_ansi[static_cast<size_t>(index)];
    if (index >= 232) {
        unsigned level = 8 + 10 * static_cast<unsigned>(index - 232);
        return level << 16 | level << 8 | level;
    }
    static constexpr std::array<unsigned, 6> steps = {0, 95, 135, 175, 215, 255};
    int n = index - 16;
    // Each index digit in base 6 picks a channel: 130 - 16 = 114 is 3, 1, 0, which gives 0xAF5F00.
    return steps[n / 36] << 16 | steps[n / 6 % 6] << 8 | steps[n % 6];
}

int pc_color(TermColor color) {
    if (color.is_default || color.index < 0) return -1;
    if (color.index < 16) {
        // ANSI has red at bit 0 and blue at bit 2; the PC the other way round.
        int i = color.index;
        // Green and bright keep their bits: 3 (0b0011) becomes 6 (0b0110).
        return (i & 0b1010) | (i & 1) << 2 | (i & 4) >> 2;
    }
    unsigned rgb = xterm_palette_rgb(color.index);
    int best = 0;
    long best_distance = std::numeric_limits<long>::max();
    for (int pc = 0; pc < 16; ++pc) {
        long d = distance(rgb, vga_rgb(pc));
        // On a tie the lower colour number stays.
        if (d < best_distance) {
            best = pc;
            best_distance = d;
        }
    }
    return best;
}

int pc_attribute(const VtermScreen& screen, int row, int col) {
    const TermColor fg_color = screen.fg(row, col);
    int fg = pc_color(fg_color);
    int bg = pc_color(screen.bg(row, col));
    if (fg < 0 || bg < 0) return -1;
    // Tests the terminal's index, not the PC number: a bold entry 124 maps to dark red 4 and stays
    // so.
    if (screen.bold(row, col) && fg_color.index < 8) fg |= 8;
    return bg * 16 + fg;
}

}  // namespace velmora::harness
