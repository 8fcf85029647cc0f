// Printouts of other programs: bit images as they are kept, and forms.
#include "escp/escp_layout.h"
#include "tests/escp/command_bytes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velmora {

void PrintTo(const PlacedGlyph& glyph, std::ostream* out);

namespace {

using Glyphs = std::vector<PlacedGlyph>;

constexpr int n = normal_width;
constexpr int line = line_pitch;

const PageGeometry a4 = page_geometry(PaperSize::a4);

using test::bytes;
using test::esc;

TEST(BitImages, AreKeptDotForDotWhereTheyArePrinted) {
    const EscpLayout layout = lay_out_escp(
        "\r\nAB" + esc(bytes({'K', 3, 0, 0x80, 0x01, 0xFF})) + esc(bytes({'*', 39, 1, 0, 1, 2, 3})),
        a4);
    ASSERT_EQ(layout.pages.size(), 1u);
    const std::vector<BitImage>& images = layout.pages[0].images;
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0], (BitImage{line, 2 * n, 12, 8, 72, {0x80, 0x01, 0xFF}}));
    EXPECT_EQ(images[1], (BitImage{line, 2 * n + 36, 4, 24, 180, {1, 2, 3}}));
    EXPECT_TRUE(images[0].dot(0, 0));
    EXPECT_TRUE(images[0].dot(1, 7));
    EXPECT_FALSE(images[0].dot(1, 6));
}

TEST(BitImages, ColumnsThatGoOnJoinTheRunBefore) {
    const EscpLayout layout =
        lay_out_escp(esc(bytes({'K', 2, 0, 1, 2})) + esc(bytes({'K', 1, 0, 3})) +
                         esc(bytes({'L', 1, 0, 4})) + esc(bytes({'K', 1, 0, 5})),
                     a4);
    const std::vector<BitImage>& images = layout.pages.at(0).images;
    ASSERT_EQ(images.size(), 3u);  // the 120-dpi column breaks the run
    EXPECT_EQ(images[0].columns, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(images[1].columns, (std::vector<std::uint8_t>{4}));
    EXPECT_EQ(images[2].x, 3 * 12 + 6);
}

TEST(BitImages, StopAtTheRightMargin) {
    const EscpLayout layout = lay_out_escp(
        std::string(78, 'x') + esc(bytes({'K', 30, 0})) + std::string(30, '\xFF') + "A", a4);
    const std::vector<BitImage>& images = layout.pages.at(0).images;
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].column_count(), 2 * n / 12);
    // The print position stands at the margin: the next character wraps.
    EXPECT_EQ(layout.pages[0].glyphs.back(), (PlacedGlyph{'A', line, 0, n}));
}

TEST(BitImages, ASheetWithOnlyAnImageIsPrinted) {
    const EscpLayout layout = lay_out_escp(esc(bytes({'K', 1, 0, 0xFF})) + "\x0C", a4);
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(layout.pages[0].images.size(), 1u);
}

// Forms on cut sheets: the form length counts from that point on, and a
// form feed goes to the top of the next form.
std::string lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "x\r\n";
    return text;
}

std::vector<std::size_t> lines_a_sheet(const EscpLayout& layout) {
    std::vector<std::size_t> counts;
    for (const Sheet& sheet : layout.pages) counts.push_back(sheet.glyphs.size());
    return counts;
}

TEST(Forms, ALongerFormOnA4GoesOnOverTheNextSheet) {
    // 3 inches: 18 lines a form; then 12 inches: 72 lines, 64 of them on
    // an A4 sheet and 8 on the next.
    const EscpLayout layout = lay_out_escp(
        esc(bytes({'C', 0, 3})) + lines(19) + "\x0C" + esc(bytes({'C', 0, 12})) + lines(73), a4);
    EXPECT_EQ(lines_a_sheet(layout), (std::vector<std::size_t>{18, 1, 64, 8, 1}));
    EXPECT_EQ(layout.pages[2].form_length, 12 * feed_units_per_inch);
}

TEST(Forms, AFormFeedGoesToTheTopOfTheNextForm) {
    const EscpLayout layout = lay_out_escp(esc(bytes({'C', 0, 12})) + lines(66) + "\x0C" + "y", a4);
    EXPECT_EQ(lines_a_sheet(layout), (std::vector<std::size_t>{64, 2, 1}));
    EXPECT_EQ(layout.pages[2].glyphs[0], (PlacedGlyph{'y', 0, 0, n}));
}

TEST(Forms, EscP2SetsThePageLengthInItsUnit) {
    const EscpLayout layout = lay_out_escp(
        esc(bytes({'(', 'U', 1, 0, 10})) + esc(bytes({'(', 'C', 2, 0, 0x68, 0x01})) + lines(7), a4);
    EXPECT_EQ(lines_a_sheet(layout), (std::vector<std::size_t>{6, 1}));
}

TEST(Forms, LetterTakesTheFormLengthToo) {
    const EscpLayout layout =
        lay_out_escp(esc(bytes({'C', 0, 3})) + lines(19), page_geometry(PaperSize::letter));
    EXPECT_EQ(lines_a_sheet(layout), (std::vector<std::size_t>{18, 1}));
}

TEST(Forms, ThePerforationSkipLeavesTheLastLinesOfEveryFormBlank) {
    const EscpLayout layout = lay_out_escp(esc("N\x04") + lines(61), a4);
    EXPECT_EQ(lines_a_sheet(layout), (std::vector<std::size_t>{60, 1}));
    const EscpLayout cancelled = lay_out_escp(esc("N\x04") + esc("O") + lines(61), a4);
    EXPECT_EQ(lines_a_sheet(cancelled), (std::vector<std::size_t>{61}));
}

TEST(Forms, AVerticalTabPastTheLastStopGoesToTheNextForm) {
    const EscpLayout layout = lay_out_escp(esc("B") + bytes({2, 0}) +
                                               "\x0B\x0B"
                                               "A\x0B"
                                               "B",
                                           a4);
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_EQ(layout.pages[0].glyphs, (Glyphs{}));
    EXPECT_EQ(layout.pages[1].glyphs, (Glyphs{{'A', 0, 0, n}, {'B', 2 * line, 0, n}}));
}

}  // namespace
}  // namespace velmora
