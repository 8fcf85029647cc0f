/*
 * Checks cell_glyph, which turns a cell's byte into the character to send and, without UTF-8, a
 * line symbol beside it. Two sweeps test properties that hold across the range whatever the table
 * says, one table pins chosen bytes exactly in both modes, and a last sweep covers the frame
 * bytes. The tests share no state, so they can run in any order.
 */
#include "platform/terminal/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <set>

namespace velmora {
namespace {

// True for C0, DEL and C1. The upper bound is exclusive: U+00A0, the glyph of byte 0xFF, is no
// control and passes.
bool is_control(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }

TEST(TerminalGlyphs, NoByteReachesTheTerminalAsAControl) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(::testing::Message() << "byte 0x" << std::hex << byte);
        Glyph utf8 = cell_glyph(static_cast<std::uint8_t>(byte), true);
        Glyph plain = cell_glyph(static_cast<std::uint8_t>(byte), false);
        EXPECT_FALSE(is_control(utf8.ch));
        EXPECT_EQ(utf8.symbol, LineSymbol::none);
        EXPECT_GE(plain.ch, U' ');  // without UTF-8: printable ASCII only
        EXPECT_LE(plain.ch, U'~');
    }
}

TEST(TerminalGlyphs, EveryByteHasItsOwnGlyphInUtf8) {
    std::set<char32_t> glyphs;
    // Starts at 1 because 0x00 and 0x20 both become a blank. The remaining 255 bytes must give 255
    // different characters; a single shared pair would leave 254.
    for (int byte = 1; byte < 256; ++byte) {
        glyphs.insert(cell_glyph(static_cast<std::uint8_t>(byte), true).ch);
    }
    EXPECT_EQ(glyphs.size(), 255u);
}

struct GlyphCase {
    std::uint8_t byte;
    char32_t utf8;
    char32_t plain;
    // Single and double lines share a symbol: 0xB3 and 0xBA are both vline.
    LineSymbol symbol;  // without UTF-8
};

TEST(TerminalGlyphs, PcGlyphsAndTheirStandIns) {
    const GlyphCase cases[] = {
        {0x00, U' ', U' ', LineSymbol::none},          {0x20, U' ', U' ', LineSymbol::none},
        {'A', U'A', U'A', LineSymbol::none},           {'~', U'~', U'~', LineSymbol::none},
        {0x01, U'\u263A', U'?', LineSymbol::none},      // ☺
        {0x07, U'\u2022', U'o', LineSymbol::bullet},    // •
        {0x0A, U'\u25D9', U'?', LineSymbol::none},      // ◙, not a line feed
        {0x0D, U'\u266A', U'?', LineSymbol::none},      // ♪, not a carriage return
        {0x1A, U'\u2192', U'>', LineSymbol::rarrow},    // →
        {0x1B, U'\u2190', U'<', LineSymbol::larrow},    // ←, not an escape
        {0x7F, U'\u2302', U'?', LineSymbol::none},      // ⌂
        {0x84, U'\u00E4', U'?', LineSymbol::none},      // ä
        {0xE1, U'\u00DF', U'?', LineSymbol::none},      // ß
        {0x9B, U'\u00A2', U'?', LineSymbol::none},      // ¢, not a CSI
        {0xB0, U'\u2591', U'#', LineSymbol::ckboard},   // ░
        {0xB3, U'\u2502', U'|', LineSymbol::vline},     // │
        {0xBA, U'\u2551', U'|', LineSymbol::vline},     // ║
        {0xC4, U'\u2500', U'-', LineSymbol::hline},     // ─
        {0xCD, U'\u2550', U'=', LineSymbol::hline},     // ═
        {0xDA, U'\u250C', U'+', LineSymbol::ulcorner},  // ┌
        {0xBF, U'\u2510', U'+', LineSymbol::urcorner},  // ┐
        {0xC0, U'\u2514', U'+', LineSymbol::llcorner},  // └
        {0xD9, U'\u2518', U'+', LineSymbol::lrcorner},  // ┘
        {0xC9, U'\u2554', U'+', LineSymbol::ulcorner},  // ╔
        {0xBB, U'\u2557', U'+', LineSymbol::urcorner},  // ╗
        {0xC8, U'\u255A', U'+', LineSymbol::llcorner},  // ╚
        {0xBC, U'\u255D', U'+', LineSymbol::lrcorner},  // ╝
        {0xC3, U'\u251C', U'+', LineSymbol::ltee},      // ├
        {0xB4, U'\u2524', U'+', LineSymbol::rtee},      // ┤
        {0xC2, U'\u252C', U'+', LineSymbol::ttee},      // ┬
        {0xC1, U'\u2534', U'+', LineSymbol::btee},      // ┴
        {0xC5, U'\u253C', U'+', LineSymbol::plus},      // ┼
        {0xDB, U'\u2588', U'#', LineSymbol::block},     // █
        {0xFE, U'\u25A0', U'#', LineSymbol::block},     // ■
        {0xF8, U'\u00B0', U'o', LineSymbol::degree},    // °
        {0xFF, U'\u00A0', U' ', LineSymbol::none},      // no-break space
    };
    for (const GlyphCase& c : cases) {
        // int{} makes the byte print as a number; a std::uint8_t would be streamed as a raw
        // character.
        SCOPED_TRACE(::testing::Message() << "byte 0x" << std::hex << int{c.byte});
        // With UTF-8 the symbol must be none even for frame bytes, so the symbol column counts
        // only in the next check.
        EXPECT_EQ(cell_glyph(c.byte, true), (Glyph{c.utf8, LineSymbol::none}));
        EXPECT_EQ(cell_glyph(c.byte, false), (Glyph{c.plain, c.symbol}));
    }
}

TEST(TerminalGlyphs, EveryFrameByteHasALineSymbolWithoutUtf8) {
    // Both ends belong to the range, 40 bytes in all, including the mixed single and double joints
    // that the table above leaves out. Only the presence of a symbol is checked here, not which
    // one.
    for (int byte = 0xB3; byte <= 0xDA; ++byte) {
        SCOPED_TRACE(::testing::Message() << "byte 0x" << std::hex << byte);
        EXPECT_NE(cell_glyph(static_cast<std::uint8_t>(byte), false).symbol, LineSymbol::none);
    }
}

}  // namespace
}  // namespace velmora
