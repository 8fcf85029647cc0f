#include "escp/escp_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velmora {

void PrintTo(const PlacedGlyph& glyph, std::ostream* out) {
    *out << "{byte 0x" << std::hex << int{glyph.byte} << std::dec << ", line " << glyph.line
         << ", x " << glyph.x << ", width " << glyph.width << "}";
}

namespace {

using Glyphs = std::vector<PlacedGlyph>;

struct PositionCase {
    const char* what;
    std::string stream;
    Glyphs glyphs;  // all on the first sheet
};

// Positions in 1/120 inch: 12 per character at 10 cpi, 7 condensed.
const PositionCase position_cases[] = {
    {"10 cpi", "AB", {{'A', 0, 0, 12}, {'B', 0, 12, 12}}},
    {"condensed", "\x0F" "AB", {{'A', 0, 0, 7}, {'B', 0, 7, 7}}},
    {"mixed line", "A\x0F" "BC\x12" "D",
     {{'A', 0, 0, 12}, {'B', 0, 12, 7}, {'C', 0, 19, 7}, {'D', 0, 26, 12}}},
    {"CR LF", "AB\r\nC", {{'A', 0, 0, 12}, {'B', 0, 12, 12}, {'C', 1, 0, 12}}},
    {"LF moves the paper only", "AB\nC",
     {{'A', 0, 0, 12}, {'B', 0, 12, 12}, {'C', 1, 24, 12}}},
    {"CR prints over the line", "AB\rC", {{'A', 0, 0, 12}, {'B', 0, 12, 12}, {'C', 0, 0, 12}}},
    {"empty lines", "\r\n\r\n\r\nA", {{'A', 3, 0, 12}}},
    {"ESC @ ends condensed", "\x0F" "A\x1B@B", {{'A', 0, 0, 7}, {'B', 0, 7, 12}}},
    {"DC2 without SI", "\x12" "A", {{'A', 0, 0, 12}}},
    {"ignored bytes take no room", "A\x07\x09\x1B" "EB", {{'A', 0, 0, 12}, {'B', 0, 12, 12}}},
    {"CP437 bytes above 0x7F", "\x84\xC4\xFF",
     {{0x84, 0, 0, 12}, {0xC4, 0, 12, 12}, {0xFF, 0, 24, 12}}},
};

void PrintTo(const PositionCase& c, std::ostream* out) { *out << c.what; }

class LayoutPositions : public testing::TestWithParam<PositionCase> {};

TEST_P(LayoutPositions, PlacesEachCharacterInItsCell) {
    const PositionCase& c = GetParam();
    const EscpLayout layout = lay_out_escp(c.stream, 64);
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(layout.pages[0], c.glyphs);
}

INSTANTIATE_TEST_SUITE_P(Streams, LayoutPositions, testing::ValuesIn(position_cases),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

TEST(Layout, EightyCharactersFillALineAndTheNextGoesBelow) {
    const EscpLayout layout = lay_out_escp(std::string(81, 'x'), 64);
    ASSERT_EQ(layout.pages.size(), 1u);
    const Glyphs& glyphs = layout.pages[0];
    ASSERT_EQ(glyphs.size(), 81u);
    EXPECT_EQ(glyphs[79], (PlacedGlyph{'x', 0, 948, 12}));
    EXPECT_EQ(glyphs[80], (PlacedGlyph{'x', 1, 0, 12}));
}

TEST(Layout, ACondensedLineHolds137Characters) {
    const EscpLayout layout = lay_out_escp("\x0F" + std::string(138, 'x'), 64);
    const Glyphs& glyphs = layout.pages.at(0);
    ASSERT_EQ(glyphs.size(), 138u);
    EXPECT_EQ(glyphs[136], (PlacedGlyph{'x', 0, 952, 7}));
    EXPECT_EQ(glyphs[137], (PlacedGlyph{'x', 1, 0, 7}));
}

TEST(Layout, FormFeedStartsTheNextSheet) {
    const EscpLayout layout = lay_out_escp("A\r\n\x0C" "B", 64);
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_EQ(layout.pages[0], (Glyphs{{'A', 0, 0, 12}}));
    EXPECT_EQ(layout.pages[1], (Glyphs{{'B', 0, 0, 12}}));
}

TEST(Layout, FormFeedAtTheEndMakesNoEmptySheet) {
    for (const char* stream : {"A\x0C", "A\x0C\r\n", "A\r\n\x0C\r\n\x1B@\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(stream));
        EXPECT_EQ(lay_out_escp(stream, 64).pages.size(), 1u);
    }
}

TEST(Layout, FormFeedGoesToTheTopLeftOfTheSheet) {
    const EscpLayout layout = lay_out_escp("\r\nAB\x0C" "C", 64);
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_EQ(layout.pages[1], (Glyphs{{'C', 0, 0, 12}}));
}

TEST(Layout, TwoFormFeedsLeaveABlankSheetBetween) {
    const EscpLayout layout = lay_out_escp("A\x0C\x0C" "B", 64);
    ASSERT_EQ(layout.pages.size(), 3u);
    EXPECT_TRUE(layout.pages[1].empty());
    EXPECT_EQ(layout.pages[2], (Glyphs{{'B', 0, 0, 12}}));
}

TEST(Layout, ALineBelowTheLastOfASheetGoesToTheNext) {
    const EscpLayout layout = lay_out_escp("A\r\nB\r\nC\r\nD", 3);
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_EQ(layout.pages[0],
              (Glyphs{{'A', 0, 0, 12}, {'B', 1, 0, 12}, {'C', 2, 0, 12}}));
    EXPECT_EQ(layout.pages[1], (Glyphs{{'D', 0, 0, 12}}));
}

TEST(Layout, NothingPrintableMakesNoSheet) {
    for (const std::string& stream : {std::string(), std::string("\x1B@\r\n"),
                                     std::string("\x0C\r\n")}) {
        SCOPED_TRACE(testing::PrintToString(stream));
        EXPECT_TRUE(lay_out_escp(stream, 64).pages.empty());
    }
}

TEST(Layout, CountsWhatItIgnores) {
    const EscpLayout layout =
        lay_out_escp(std::string("A\x07\x07\x1B" "E\x00" "B\x1B", 8), 64);
    const std::map<std::string, int> expected = {
        {"BEL (0x07)", 2}, {"ESC E (0x1B 0x45)", 1}, {"NUL (0x00)", 1}, {"ESC (0x1B)", 1}};
    EXPECT_EQ(layout.ignored, expected);
    EXPECT_EQ(ignored_summary(layout),
              "Nicht ausgewertete Steuerzeichen: BEL (0x07) 2-mal, ESC (0x1B) 1-mal, "
              "ESC E (0x1B 0x45) 1-mal, NUL (0x00) 1-mal");
    // The byte after ESC is a command, not text.
    EXPECT_EQ(layout.pages.at(0), (Glyphs{{'A', 0, 0, 12}, {'B', 0, 12, 12}}));
}

TEST(Layout, TheCodesOfOurPrintoutsAreNotIgnored) {
    const EscpLayout layout = lay_out_escp("\r\n\x0F" "A\x12\x1B@\x0C" "B\r\n", 64);
    EXPECT_TRUE(layout.ignored.empty());
    EXPECT_EQ(ignored_summary(layout), "");
}

}  // namespace
}  // namespace velmora
