/*
 * Checks the conversions between CP437 bytes, Unicode code points and UTF-8 text in both
 * directions. A written-out chart is the reference for all 256 bytes. The other tests pin single
 * glyphs, the places where the two directions do not mirror each other, and what becomes of
 * characters and malformed sequences that have no byte.
 */
#include "common/cp437.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace velmora {
namespace {

// The PC character chart, 16 glyphs a row, as UTF-8. Row 0 starts with the
// blank that 0x00 shows; row 15 ends with a no-break space.
const std::array<std::string, 16> chart_rows = {
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼", "►◄↕‼¶§▬↨↑↓→←∟↔▲▼",  " !\"#$%&'()*+,-./", "0123456789:;<=>?",
    "@ABCDEFGHIJKLMNO", "PQRSTUVWXYZ[\\]^_", "`abcdefghijklmno",  "pqrstuvwxyz{|}~⌂",
    "ÇüéâäàåçêëèïîìÄÅ", "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",  "áíóúñÑªº¿⌐¬½¼¡«»",  "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧", "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",  "αßΓπΣσµτΦΘΩδ∞φε∩",  "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",
};

// Row 8, for example, gives the bytes 0x80 to 0x8F in order. Row 0 starts with a real NUL, which
// the string keeps as an ordinary character.
std::string chart_row_bytes(int row) {
    std::string bytes;
    for (int column = 0; column < 16; ++column) {
        bytes += static_cast<char>(row * 16 + column);
    }
    return bytes;
}

TEST(Cp437, EveryByteShowsItsChartGlyph) {
    for (int row = 0; row < 16; ++row) {
        SCOPED_TRACE("chart row " + std::to_string(row));
        EXPECT_EQ(cp437_to_utf8(chart_row_bytes(row)), chart_rows[row]);
    }
}

TEST(Cp437, EveryChartGlyphReadsBackAsItsByte) {
    for (int row = 0; row < 16; ++row) {
        SCOPED_TRACE("chart row " + std::to_string(row));
        std::string expected = chart_row_bytes(row);
        if (row == 0) {
            expected[0] = ' ';  // a typed blank is the ordinary blank
        }
        EXPECT_EQ(utf8_to_cp437(chart_rows[row]), expected);
    }
}

TEST(Cp437, EveryByteButNulRoundTrips) {
    // Starts at 1 because 0x00 shows as a blank and a blank reads back as 0x20, so NUL cannot
    // return to itself. The two checks after the loop pin this.
    for (int code = 1; code < 256; ++code) {
        SCOPED_TRACE("byte " + std::to_string(code));
        const auto byte = static_cast<std::uint8_t>(code);
        EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(byte)), byte);
    }
    EXPECT_EQ(cp437_to_unicode(0x00), U' ');
    EXPECT_EQ(unicode_to_cp437(U' '), 0x20);
}

TEST(Cp437, SpotChecks) {
    struct Case {
        std::uint8_t byte;
        char32_t glyph;
    };
    // The glyphs are spelled as code points, so a look-alike typed into the chart would be noticed
    // here: 0xE1 must be U+00DF, not the Greek beta U+03B2.
    const Case cases[] = {
        {0x84, U'\u00E4'},  // ä
        {0xC4, U'\u2500'},  // ─
        {0xCD, U'\u2550'},  // ═
        {0xB0, U'\u2591'},  // ░
        {0xFE, U'\u25A0'},  // ■
        {0x01, U'\u263A'},  // ☺
        {0x7F, U'\u2302'},  // ⌂
        {0xE1, U'\u00DF'},  // ß
        {0x1A, U'\u2192'},  // →
        {0xFF, U'\u00A0'},  // no-break space
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("byte " + std::to_string(c.byte));
        EXPECT_EQ(cp437_to_unicode(c.byte), c.glyph);
        EXPECT_EQ(unicode_to_cp437(c.glyph), c.byte);
    }
}

TEST(Cp437, TypedBetaIsSharpS) {
    // This works in one direction only: 0xE1 turns back into U+00DF, never into the beta.
    EXPECT_EQ(unicode_to_cp437(U'\u03B2'), 0xE1);
    // The expected literal is split after \xE1 because the following "e" would otherwise be read
    // as another hex digit.
    EXPECT_EQ(utf8_to_cp437("Stra\u03B2e"),
              "Stra\xE1"
              "e");  // Straße
}

TEST(Cp437, OutputHoldsNoControlCharacter) {
    std::string all;
    for (int code = 0; code < 256; ++code) {
        all += static_cast<char>(code);
    }
    for (const char ch : cp437_to_utf8(all)) {
        // In UTF-8 the bytes of a multi-byte character are all 0x80 or higher, so a lower one
        // stands for itself. The unsigned cast keeps those high bytes from counting as negative
        // where char is signed.
        const auto byte = static_cast<unsigned char>(ch);
        EXPECT_GE(byte, 0x20);
        EXPECT_NE(byte, 0x7F);
    }
    // The byte check above cannot see C1 controls, as UTF-8 writes them with two high bytes; hence
    // the look at the code points.
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE("byte " + std::to_string(code));
        const char32_t glyph = cp437_to_unicode(static_cast<std::uint8_t>(code));
        EXPECT_FALSE(glyph >= 0x80 && glyph <= 0x9F);  // no C1 control either
    }
}

TEST(Cp437, CharactersMissingFromTheCodePageAreDropped) {
    EXPECT_EQ(unicode_to_cp437(U'\u20AC'), std::nullopt);  // €
    EXPECT_EQ(unicode_to_cp437(U'\u0001'), std::nullopt);  // a control is no glyph
    // Nothing takes the place of a dropped character: the blanks on both sides of the euro sign
    // stay and now stand together.
    EXPECT_EQ(utf8_to_cp437("5 \u20AC f\u00FCr \U0001F600Bier"), "5  f\x81r Bier");  // für
}

TEST(Cp437, AsciiControlsInLiteralsStay) {
    // Whole texts keep their line ends and escapes, although the single-character function finds
    // no byte for U+0001.
    EXPECT_EQ(utf8_to_cp437("Zeile\r\n\x1B@"), "Zeile\r\n\x1B@");
}

TEST(Cp437, MalformedUtf8LosesOnlyTheBadBytes) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    // Decoding has to go on right behind the bad bytes. In "\xC3" followed by "a", the lead byte
    // must not swallow the "a".
    const Case cases[] = {
        {"a\x80"
         "b",
         "ab"},          // stray continuation byte
        {"a\xC3", "a"},  // cut off at the end
        {"\xC3"
         "a\xC3\xA4",
         "a\x84"},  // lead byte without continuation, then ä
        {"\xC0\xAF"
         "x",
         "x"},  // overlong form of "/"
        {"\xED\xA0\x80"
         "x",
         "x"},  // UTF-16 surrogate
        {"\xF4\x90\x80\x80"
         "x",
         "x"},                             // beyond U+10FFFF
        {"\xE2\x94\x80\xE2\x95", "\xC4"},  // ─ then a cut-off sequence
    };
    for (const Case& c : cases) {
        // Prints the malformed bytes as escapes, so that the failure message stays readable.
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(utf8_to_cp437(c.text), c.bytes);
    }
}

}  // namespace
}  // namespace velmora
