/*
 * Compares an emulated terminal with the cells that were to be drawn, position by position. The
 * glyph comes first, in the form the locale allows, then the colours as strictly as the palette
 * permits: the exact attribute, or just enough contrast. For the mono and ansi8 palettes only
 * glyphs are compared.
 */
#include "tests/platform/shown_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "common/cp437.h"
#include "tests/support/terminal/cell_contrast.h"
#include "tests/support/terminal/pc_colors.h"

namespace velmora {

namespace {

// Black on black, drawn as a blank.
bool hidden(const Cell& cell, Palette palette) {
    // Mono has no colours that could hide a glyph, so attribute 0 is expected to show its
    // character there.
    return palette != Palette::mono && cell.attr == 0;
}

// What a cell shows without UTF-8, for a few bytes of each kind; 0 where
// it is not checked.
char32_t shown_without_utf8(std::uint8_t ch) {
    switch (ch) {
        case 0xC4: return U'\u2500';  // ─ through the line-drawing set
        case 0xCD: return U'\u2500';  // ═ as a single line
        case 0xB3: return U'\u2502';  // │
        case 0xDA: return U'\u250C';  // ┌
        case 0xD9: return U'\u2518';  // ┘
        case 0xB0: return U'\u2592';  // ░ as the set's checker board
        case 0x84: return U'?';       // ä
        default: break;
    }
    // Printable ASCII stands for itself; every other byte not listed above yields 0 and goes
    // unchecked.
    return ch >= 0x20 && ch < 0x7F ? static_cast<char32_t>(ch) : 0;
}

}  // namespace

void expect_shown(const harness::VtermScreen& shown, const ScreenBuffer& cells, ShownAs as) {
    const bool colours_readable = as.palette == Palette::vga256 || as.palette == Palette::ansi16;
    const bool contrast_kept =
        as.palette == Palette::readable8 || as.palette == Palette::readable16;
    // Rows and columns count from 1, in the buffer as on the emulated screen.
    for (int row = 1; row <= screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
            const Cell& cell = cells.at(row, col);
            char32_t expected = 0;
            if (hidden(cell, as.palette)) {
                expected = U' ';
            } else if (as.utf8) {
                expected = cp437_to_unicode(cell.ch);
                // Code points in the control ranges, below 0x20 and from 0x7F to 0x9F, have no
                // glyph, so a blank is expected for them.
                if (expected < 0x20 || (expected >= 0x7F && expected < 0xA0)) {
                    expected = U' ';
                }
            } else {
                expected = shown_without_utf8(cell.ch);
            }
            if (expected != 0) {
                // A failed ASSERT returns from this function at the first wrong cell, so one fault
                // does not report the whole screen; the calling test itself goes on.
                ASSERT_EQ(shown.char_at(row, col), expected)
                    << "(" << row << ", " << col << ") byte " << int{cell.ch} << "\n"
                    << shown.dump();
            }
            // Black on black is drawn as a blank, possibly in other colours, so its attribute is
            // not compared.
            if (colours_readable && cell.attr != 0) {
                ASSERT_EQ(harness::pc_attribute(shown, row, col), cell.attr)
                    << "(" << row << ", " << col << ")";
            }
            if (contrast_kept && cell.attr != 0) {
                const std::optional<double> contrast = harness::shown_contrast(shown, row, col);
                // Has to come before the dereference below, as the contrast can be absent.
                ASSERT_TRUE(contrast) << "(" << row << ", " << col << ")";
                ASSERT_GE(*contrast + 1e-9, std::min(harness::vga_contrast(cell.attr), 3.0))
                    << "(" << row << ", " << col << ") attribute " << int{cell.attr};
            }
        }
    }
}

}  // namespace velmora
