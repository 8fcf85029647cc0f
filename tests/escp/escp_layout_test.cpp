/*
 * Checks the basic layout of a stream: the cell of each character, the wrap at the end of a line,
 * the change of sheets and the list of ignored codes. The tests go through lay_out, which runs
 * lay_out_escp on an A4 page cut to a chosen number of lines, and compare the glyphs of the sheets
 * exactly. Simple placements stand in a table that one parameterized test walks through; wraps,
 * sheet changes and ignored codes have tests of their own.
 */
#include "escp/escp_layout.h"
#include "tests/support/test_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velmora {

// Must stay outside the unnamed namespace, because escp_commands_test.cpp declares and uses it
// too. std::dec ends the hex output before the positions, and int{} keeps the style from being
// printed as a character.
void PrintTo(const PlacedGlyph& glyph, std::ostream* out) {
    *out << "{character U+" << std::hex << static_cast<std::uint32_t>(glyph.character) << std::dec
         << ", y " << glyph.y << ", x " << glyph.x << ", width " << glyph.width << ", style "
         << int{glyph.style} << "}";
}

namespace {

using Glyphs = std::vector<PlacedGlyph>;

constexpr int n = normal_width;
constexpr int c = condensed_width;
constexpr int line = line_pitch;

// A form of this many lines at 6 lines per inch.
PageGeometry form_of(int lines) {
    PageGeometry page = page_geometry(PaperSize::a4);
    page.form_length = lines * line_pitch;
    // Set together with form_length, so that the limit never differs from the form the test asked
    // for.
    page.longest_form = page.form_length;
    return page;
}

// At 64 lines the streams below change sheets only by a form feed; the test of a full sheet passes
// a smaller number.
EscpLayout lay_out(const std::string& stream, int lines = 64) {
    return lay_out_escp(stream, form_of(lines));
}

struct PositionCase {
    // Also the source of the test name, so it must stay unique after test_name.
    const char* what;
    std::string stream;
    // Character, y, x and width, in the order of printing.
    Glyphs glyphs;  // all on the first sheet
};

// Positions in 1/720 inch across, feed units down.
const PositionCase position_cases[] = {
    {"10 cpi", "AB", {{'A', 0, 0, n}, {'B', 0, n, n}}},
    {"condensed",
     "\x0F"
     "AB",
     {{'A', 0, 0, c}, {'B', 0, c, c}}},
    {"mixed line",
     "A\x0F"
     "BC\x12"
     "D",
     {{'A', 0, 0, n}, {'B', 0, n, c}, {'C', 0, n + c, c}, {'D', 0, n + 2 * c, n}}},
    {"CR LF", "AB\r\nC", {{'A', 0, 0, n}, {'B', 0, n, n}, {'C', line, 0, n}}},
    {"LF returns to the left margin", "AB\nC", {{'A', 0, 0, n}, {'B', 0, n, n}, {'C', line, 0, n}}},
    {"CR prints over the line", "AB\rC", {{'A', 0, 0, n}, {'B', 0, n, n}, {'C', 0, 0, n}}},
    {"empty lines", "\r\n\r\n\r\nA", {{'A', 3 * line, 0, n}}},
    {"ESC @ ends condensed",
     "\x0F"
     "A\x1B@B",
     {{'A', 0, 0, c}, {'B', 0, c, n}}},
    {"DC2 without SI",
     "\x12"
     "A",
     {{'A', 0, 0, n}}},
    {"ignored bytes take no room",
     "A\x07\x1B"
     "6B",
     {{'A', 0, 0, n}, {'B', 0, n, n}}},
    {"CP437 bytes above 0x7F",
     "\x84\xC4\xFF",
     {{U'ä', 0, 0, n}, {U'─', 0, n, n}, {U'\u00A0', 0, 2 * n, n}}},
};

void PrintTo(const PositionCase& position, std::ostream* out) { *out << position.what; }

class LayoutPositions : public testing::TestWithParam<PositionCase> {};

TEST_P(LayoutPositions, PlacesEachCharacterInItsCell) {
    const PositionCase& position = GetParam();
    const EscpLayout layout = lay_out(position.stream);
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(layout.pages[0].glyphs, position.glyphs);
}

INSTANTIATE_TEST_SUITE_P(Streams, LayoutPositions, testing::ValuesIn(position_cases),
                         [](const auto& param_info) {
                             return test::test_name(param_info.param.what);
                         });

TEST(Layout, EightyCharactersFillALineAndTheNextGoesBelow) {
    const EscpLayout layout = lay_out(std::string(81, 'x'));
    ASSERT_EQ(layout.pages.size(), 1u);
    const Glyphs& glyphs = layout.pages[0].glyphs;
    ASSERT_EQ(glyphs.size(), 81u);
    // Index 79 is the 80th character: it starts at 79 * 72 = 5688 and ends at 5760. The next one
    // wraps without any CR or LF in the stream.
    EXPECT_EQ(glyphs[79], (PlacedGlyph{'x', 0, 79 * n, n}));
    EXPECT_EQ(glyphs[80], (PlacedGlyph{'x', line, 0, n}));
}

TEST(Layout, ACondensedLineHolds137Characters) {
    // At 42 units each, 137 characters take 5754, within the 5760 of 80 normal cells; a 138th
    // would need 5796.
    const EscpLayout layout = lay_out("\x0F" + std::string(138, 'x'));
    const Glyphs& glyphs = layout.pages.at(0).glyphs;
    ASSERT_EQ(glyphs.size(), 138u);
    EXPECT_EQ(glyphs[136], (PlacedGlyph{'x', 0, 136 * c, c}));
    EXPECT_EQ(glyphs[137], (PlacedGlyph{'x', line, 0, c}));
}

TEST(Layout, FormFeedStartsTheNextSheet) {
    // The CR LF has already moved down one line, yet B must be at y 0: the form feed goes to the
    // top of the next sheet and does not carry the old line over.
    const EscpLayout layout = lay_out(
        "A\r\n\x0C"
        "B");
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_EQ(layout.pages[0].glyphs, (Glyphs{{'A', 0, 0, n}}));
    EXPECT_EQ(layout.pages[1].glyphs, (Glyphs{{'B', 0, 0, n}}));
}

TEST(Layout, FormFeedAtTheEndMakesNoEmptySheet) {
    // CR, LF and ESC @ after the form feed print nothing, so they must not bring the next sheet
    // into being.
    for (const char* stream : {"A\x0C", "A\x0C\r\n", "A\r\n\x0C\r\n\x1B@\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(stream));
        EXPECT_EQ(lay_out(stream).pages.size(), 1u);
    }
}

TEST(Layout, FormFeedGoesToTheTopLeftOfTheSheet) {
    // AB leaves the position on the second line in the third column, so both coordinates have to
    // be reset.
    const EscpLayout layout = lay_out(
        "\r\nAB\x0C"
        "C");
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_EQ(layout.pages[1].glyphs, (Glyphs{{'C', 0, 0, n}}));
}

TEST(Layout, TwoFormFeedsLeaveABlankSheetBetween) {
    const EscpLayout layout = lay_out(
        "A\x0C\x0C"
        "B");
    ASSERT_EQ(layout.pages.size(), 3u);
    EXPECT_TRUE(layout.pages[1].glyphs.empty());
    EXPECT_EQ(layout.pages[2].glyphs, (Glyphs{{'B', 0, 0, n}}));
}

TEST(Layout, ALineBelowTheLastOfASheetGoesToTheNext) {
    // With three lines to the form, D would be at 3 * line, which is the form length itself and
    // therefore outside.
    const EscpLayout layout = lay_out("A\r\nB\r\nC\r\nD", 3);
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_EQ(layout.pages[0].glyphs,
              (Glyphs{{'A', 0, 0, n}, {'B', line, 0, n}, {'C', 2 * line, 0, n}}));
    EXPECT_EQ(layout.pages[1].glyphs, (Glyphs{{'D', 0, 0, n}}));
}

TEST(Layout, NothingPrintableMakesNoSheet) {
    for (const std::string& stream :
         {std::string(), std::string("\x1B@\r\n"), std::string("\x0C\r\n")}) {
        SCOPED_TRACE(testing::PrintToString(stream));
        EXPECT_TRUE(lay_out(stream).pages.empty());
    }
}

TEST(Layout, CountsWhatItIgnores) {
    const EscpLayout layout =
        lay_out(std::string("A\x07\x07\x1B"
                            "y\x00"
                            "B\x1B",
                            8));
    const std::map<std::string, int> expected = {
        {"BEL (0x07)", 2}, {"ESC y (0x1B 0x79)", 1}, {"NUL (0x00)", 1}, {"ESC (0x1B)", 1}};
    EXPECT_EQ(layout.ignored, expected);
    // The summary follows the key order of the map, not the order in the stream, so ESC (0x1B)
    // comes before ESC y.
    EXPECT_EQ(ignored_summary(layout.ignored),
              "Nicht ausgewertete Steuerzeichen: BEL (0x07) 2-mal, ESC (0x1B) 1-mal, "
              "ESC y (0x1B 0x79) 1-mal, NUL (0x00) 1-mal");
    // The byte after ESC is a command, not text.
    EXPECT_EQ(layout.pages.at(0).glyphs, (Glyphs{{'A', 0, 0, n}, {'B', 0, n, n}}));
}

TEST(Layout, TheCodesOfOurPrintoutsAreNotIgnored) {
    // SI, DC2, ESC @, CR, LF and form feed are all acted on, so the map stays empty and the
    // summary is an empty string, with no heading.
    const EscpLayout layout = lay_out(
        "\r\n\x0F"
        "A\x12\x1B@\x0C"
        "B\r\n");
    EXPECT_TRUE(layout.ignored.empty());
    EXPECT_EQ(ignored_summary(layout.ignored), "");
}

}  // namespace
}  // namespace velmora
