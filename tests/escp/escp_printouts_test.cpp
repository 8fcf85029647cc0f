// Printouts of other programs: bit images as they are kept, and forms.
#include "escp/escp_layout.h"
#include "tests/escp/command_bytes.h"
#include "tests/support/test_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velmora {

// GoogleTest finds this by argument-dependent lookup when an expectation fails, so the declaration
// has to stand in this namespace and not in the unnamed one below.
void PrintTo(const PlacedGlyph& glyph, std::ostream* out);

namespace {

using Glyphs = std::vector<PlacedGlyph>;

// Positions count in 1/720 inch: a 60-dpi column is 12 units wide, and a character of 1/10 inch is
// 72.
constexpr int n = normal_width;
constexpr int line = line_pitch;

const PageGeometry a4 = page_geometry(PaperSize::a4);

using test::bytes;
using test::esc;

// CR LF and "AB" put the first image one line down and two cells in. Its three columns of 12 units
// end 36 units further on, where the 24-dot image starts with three bytes for its single column.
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
    // The top dot is the highest bit of a byte: 0x80 sets row 0 of column 0, and 0x01 sets row 7
    // of column 1.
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
    // Three 60-dpi columns of 12 units and one 120-dpi column of 6 put the last run at 42.
    EXPECT_EQ(images[2].x, 3 * 12 + 6);
}

// After 78 cells two are left, 144 units, which hold 12 of the 30 columns. The other 18 bytes
// still belong to the image and must not come out as text.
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

// Raster graphics: the dots as they are decoded, at their densities.
TEST(Raster, RunLengthRowsAreDotsOfTheirDensity) {
    const EscpLayout layout = lay_out_escp(
        esc(bytes({'.', 1, 10, 10, 2, 16, 0})) + bytes({0x01, 0xF0, 0x0F, 0xFF, 0xAA}), a4);
    const BitImage& image = layout.pages.at(0).images.at(0);
    EXPECT_EQ(image.column_width, 2);  // 1/360 inch
    EXPECT_EQ(image.rows_per_inch, 360);
    EXPECT_EQ(image.rows, 2);
    EXPECT_EQ(image.column_count(), 16);
    EXPECT_TRUE(image.dot(0, 0));
    EXPECT_FALSE(image.dot(4, 0));
    EXPECT_TRUE(image.dot(12, 0));
    EXPECT_TRUE(image.dot(8, 1));
    EXPECT_FALSE(image.dot(9, 1));
}

TEST(Raster, TiffCommandsMoveAcrossAndDownInTheirInks) {
    // Compression 2: XFER of run-length data, MOVX in bytes, COLR, MOVY.
    const EscpLayout layout = lay_out_escp(
        esc(bytes({'.', 2, 10, 10, 1, 0, 0})) +
            bytes({0x22, 0x00, 0x80, 0x42, 0x22, 0x00, 0x01, 0x61, 0x82, 0x22, 0x00, 0xC0, 0xE3}) +
            "A",
        a4);
    const std::vector<BitImage>& images = layout.pages.at(0).images;
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].ink, black_ink);
    EXPECT_TRUE(images[0].dot(0, 0));
    EXPECT_TRUE(images[0].dot(31, 0));  // 2 bytes on from the end of the first
    EXPECT_FALSE(images[0].dot(30, 0));
    EXPECT_EQ(images[1].ink, 2);  // cyan
    EXPECT_EQ(images[1].rows, 2);
    EXPECT_TRUE(images[1].dot(0, 1));
    EXPECT_EQ(images[1].y, images[0].y);
    // The paper moved down by the row of the MOVY.
    EXPECT_EQ(layout.pages[0].glyphs.at(0).y, 6);
}

TEST(Raster, CompressionThreeSendsTheChangesFromRowToRow) {
    // Row 0: 0x80; MOVY 1: row 1 the same; 0x40 over its first byte; MOVY
    // 3: row 2 so, rows 3 and 4 white; row 5 as it stands, 0x01 added.
    const EscpLayout layout = lay_out_escp(
        esc(bytes({'.', 3, 10, 10, 1, 0, 0})) + bytes({0x22, 0x00, 0x80, 0x61, 0x61, 0x22, 0x00,
                                                       0x40, 0x63, 0x43, 0x22, 0x00, 0x01, 0xE3}),
        a4);
    const BitImage& image = layout.pages.at(0).images.at(0);
    EXPECT_EQ(image.rows, 6);
    const std::vector<bool> first{true, true, false, false, false, false};
    const std::vector<bool> second{false, false, true, false, false, true};
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(image.dot(0, row), first[static_cast<std::size_t>(row)]) << row;
        EXPECT_EQ(image.dot(1, row), second[static_cast<std::size_t>(row)]) << row;
    }
    EXPECT_TRUE(image.dot(31, 5));
}

TEST(Raster, InkjetRowsTakeTheirDotSizesAndTheResolutionOfEscD) {
    const EscpLayout layout =
        lay_out_escp(esc(bytes({'(', 'D', 4, 0, 0x40, 0x38, 80, 40})) +
                         esc(bytes({'i', 2, 0, 2, 1, 0, 1, 0})) + bytes({0b11000001}),
                     a4);
    const BitImage& image = layout.pages.at(0).images.at(0);
    EXPECT_EQ(image.ink, 2);
    EXPECT_EQ(image.column_width, 2);  // 40/14400 inch
    EXPECT_EQ(image.rows_per_inch, 180);
    EXPECT_EQ(image.column_count(), 4);
    EXPECT_TRUE(image.dot(0, 0));
    EXPECT_FALSE(image.dot(1, 0));
    EXPECT_TRUE(image.dot(3, 0));
}

TEST(Raster, TheNinePinEscIKeepsTheTextBehindIt) {
    const EscpLayout layout = lay_out_escp(esc("i\x01") + "AB", a4);
    EXPECT_EQ(layout.pages.at(0).glyphs, (Glyphs{{'A', 0, 0, n}, {'B', 0, n, n}}));
}

TEST(Raster, EscRGivesTextAndImagesTheirInk) {
    const EscpLayout layout =
        lay_out_escp(esc("r\x02") + "A" + esc("r\x01") + esc(bytes({'K', 1, 0, 0xFF})), a4);
    EXPECT_EQ(layout.pages.at(0).glyphs.at(0).ink, 2);
    EXPECT_EQ(layout.pages.at(0).images.at(0).ink, 1);
}

// User-defined characters, drawn from their dots while ESC % 1 selects them.
TEST(UserCharacters, NinePinsElevenColumnsInTheUpperOrLowerEightDots) {
    const std::string upper =
        esc(bytes({'&', 0,    'A',  'B',  0x80, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0,
                   0,   0x01, 0x00, 0xFF, 0,    0,    0, 0, 0, 0, 0, 0, 0, 0}));
    const EscpLayout layout =
        lay_out_escp(upper + esc("%\x01") + "ABC" + esc(bytes({'%', 0})) + "A", a4, nine_pins);
    const Sheet& sheet = layout.pages.at(0);
    ASSERT_EQ(sheet.images.size(), 2u);
    const BitImage& a = sheet.images[0];
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.column_width, 6);  // 120 an inch
    EXPECT_EQ(a.rows, 9);
    EXPECT_TRUE(a.dot(0, 0));
    EXPECT_TRUE(a.dot(0, 7));
    EXPECT_FALSE(a.dot(0, 8));
    EXPECT_TRUE(a.dot(10, 7));
    const BitImage& b = sheet.images[1];  // bit 7 clear: one dot lower
    EXPECT_EQ(b.x, n);
    EXPECT_FALSE(b.dot(0, 0));
    EXPECT_TRUE(b.dot(0, 8));
    // C is not defined, and ESC % 0 brings the built-in A back.
    EXPECT_EQ(sheet.glyphs, (Glyphs{{'C', 0, 2 * n, n}, {'A', 0, 3 * n, n}}));
}

TEST(UserCharacters, TwentyFourPinsColumnsOfThreeBytesAfterTheSpaceLeft) {
    const EscpLayout layout = lay_out_escp(
        esc(bytes({'&', 0, 'A', 'A', 1, 2, 1, 0x80, 0, 0, 0, 0, 0x01})) + esc("%1") + "A", a4,
        twenty_four_pins);
    const BitImage& a = layout.pages.at(0).images.at(0);
    EXPECT_EQ(a.x, 2);  // one column of 1/360 inch
    EXPECT_EQ(a.column_width, 2);
    EXPECT_EQ(a.rows, 24);
    EXPECT_TRUE(a.dot(0, 0));
    EXPECT_TRUE(a.dot(1, 23));
    EXPECT_FALSE(a.dot(1, 22));
}

TEST(UserCharacters, EscColonCopiesTheBuiltInOnesOverThem) {
    const EscpLayout layout =
        lay_out_escp(esc(bytes({'&', 0, 'A', 'A', 0x80, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) +
                         esc("%1") + esc(bytes({':', 0, 0, 0})) + "A",
                     a4, nine_pins);
    EXPECT_TRUE(layout.pages.at(0).images.empty());
    EXPECT_EQ(layout.pages.at(0).glyphs, (Glyphs{{'A', 0, 0, n}}));
}

TEST(JobLanguage, PreamblesAndRemoteModeReachNoPaper) {
    const std::string stream = std::string(3, '\0') + esc("\x01") + "@EJL 1284.4\n@EJL     \n" +
                               esc("@") + esc(bytes({'(', 'R', 8, 0, 0})) + "REMOTE1" + "SN" +
                               bytes({3, 0, 0, 0, 1}) + "PM" + bytes({2, 0, 0, 0}) +
                               esc(bytes({0, 0, 0})) + "A" + esc("%-12345X") +
                               "@PJL ENTER LANGUAGE=ESCP\r\n" + "B";
    const EscpLayout layout = lay_out_escp(stream, a4);
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(layout.pages[0].glyphs, (Glyphs{{'A', 0, 0, n}, {'B', 0, n, n}}));
    EXPECT_EQ(layout.ignored.count("ESC ( R (0x1B 0x28 0x52)"), 0u);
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
    // 3 inches: 18 lines a form; then 12 inches: 72 lines, the 70 that fit
    // whole on an A4 sheet (11.69 inches, from its top edge) and 2 on the next.
    const EscpLayout layout = lay_out_escp(
        esc(bytes({'C', 0, 3})) + lines(19) + "\x0C" + esc(bytes({'C', 0, 12})) + lines(73), a4);
    EXPECT_EQ(lines_a_sheet(layout), (std::vector<std::size_t>{18, 1, 70, 2, 1}));
    EXPECT_EQ(layout.pages[2].form_length, 12 * feed_units_per_inch);
    EXPECT_EQ(layout.pages[3].glyphs[0].y, 0);
}

TEST(Forms, AFormFeedGoesToTheTopOfTheNextForm) {
    const EscpLayout layout = lay_out_escp(esc(bytes({'C', 0, 12})) + lines(72) + "\x0C" + "y", a4);
    EXPECT_EQ(lines_a_sheet(layout), (std::vector<std::size_t>{70, 2, 1}));
    EXPECT_EQ(layout.pages[2].glyphs[0], (PlacedGlyph{'y', 0, 0, n}));
}

struct PagesCase {
    const char* what;
    PaperSize paper;
    std::string setup;
    std::size_t sheets;
};

void PrintTo(const PagesCase& c, std::ostream* out) { *out << c.what; }

// A page ended by a form feed at the foot of its form is one sheet.
const PagesCase pages_cases[] = {
    {"A4", PaperSize::a4, "", 3},
    {"Letter", PaperSize::letter, "", 3},
    {"fanfold", PaperSize::fanfold, "", 3},
    {"A4, 11-inch form", PaperSize::a4, esc(bytes({'C', 0, 11})), 3},
    {"Letter, 11-inch form", PaperSize::letter, esc(bytes({'C', 0, 11})), 3},
    {"fanfold, 11-inch form", PaperSize::fanfold, esc(bytes({'C', 0, 11})), 3},
    {"A4, 66 lines", PaperSize::a4, esc(bytes({'C', 66})), 3},
};

class ThreePages : public testing::TestWithParam<PagesCase> {};

TEST_P(ThreePages, AreThreeSheets) {
    const PagesCase& c = GetParam();
    std::string stream = c.setup;
    for (int page = 0; page < 3; ++page) stream += lines(66) + "\x0C";
    const EscpLayout layout = lay_out_escp(stream, page_geometry(c.paper));
    EXPECT_EQ(lines_a_sheet(layout), std::vector<std::size_t>(c.sheets, 66));
}

INSTANTIATE_TEST_SUITE_P(Forms, ThreePages, testing::ValuesIn(pages_cases),
                         [](const auto& param_info) {
                             return "case" + std::to_string(param_info.index);
                         });

TEST(Forms, APageGoesOnWhereTheFeedsLeftIt) {
    // 67 lines without a form feed: the 67th is the first of the next page.
    const EscpLayout layout = lay_out_escp(lines(67), a4);
    EXPECT_EQ(lines_a_sheet(layout), (std::vector<std::size_t>{66, 1}));
    EXPECT_EQ(layout.pages[1].glyphs[0].y, 0);
}

TEST(Forms, WhatIsPrintedPastTheFootStandsWhereTheFeedsTookItOnTheNextPage) {
    // Twelve inches of feeds on an 11-inch page: an inch down the next one.
    std::string stream = "x";
    for (int i = 0; i < 12; ++i) stream += esc(bytes({'J', 216}));
    const EscpLayout layout = lay_out_escp(stream + "y", a4, nine_pins);
    ASSERT_EQ(lines_a_sheet(layout), (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(layout.pages[1].glyphs[0].y, feed_units_per_inch);
}

TEST(Forms, EndlessFeedsTurnTheirPagesAsTheyGo) {
    // Feeds of more inches than an int holds feed units: the pages they
    // pass are counted as they pass.
    constexpr long feeds = 1000000;
    std::string stream = "x";
    for (long i = 0; i < feeds; ++i) stream += esc(bytes({'J', 255}));
    const EscpLayout layout = lay_out_escp(stream + "y", a4, nine_pins);
    const long passed = feeds * 255 * units_per_216th / (11L * feed_units_per_inch);
    EXPECT_EQ(static_cast<long>(layout.pages.size()), 1 + passed);
    EXPECT_EQ(layout.pages.back().glyphs.size(), 1u);
}

TEST(Forms, FeedsPastTheFootOfAPageStartNoSheetOfTheirOwn) {
    // As a driver feeds over the whole sheet before its form feed.
    const EscpLayout layout = lay_out_escp(
        "x" + esc(bytes({'J', 200})) + esc(bytes({'J', 200})) + esc(bytes({'J', 200})) +
            esc(bytes({'J', 200})) + esc(bytes({'J', 200})) + esc(bytes({'J', 200})) +
            esc(bytes({'J', 200})) + esc(bytes({'J', 200})) + esc(bytes({'J', 200})) +
            esc(bytes({'J', 200})) + esc(bytes({'J', 200})) + esc(bytes({'J', 200})) + "\x0Cy",
        a4);
    EXPECT_EQ(lines_a_sheet(layout), (std::vector<std::size_t>{1, 1}));
}

TEST(Forms, EscP2SetsThePageLengthInItsUnit) {
    // The unit is 10/3600 inch, and 0x0168 is 360 of them: one inch, or six lines.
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
    const EscpLayout layout = lay_out_escp(esc("N\x04") + lines(63), a4);
    EXPECT_EQ(lines_a_sheet(layout), (std::vector<std::size_t>{62, 1}));
    const EscpLayout cancelled = lay_out_escp(esc("N\x04") + esc("O") + lines(63), a4);
    EXPECT_EQ(lines_a_sheet(cancelled), (std::vector<std::size_t>{63}));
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

// The 24-pin model: steps of 1/180 inch, 8-dot images 60 rows an inch.
struct PinsCase {
    const char* what;
    std::string stream;
    std::optional<PinModel> pins;
    int y;  // of the last character, in feed units
};

void PrintTo(const PinsCase& c, std::ostream* out) { *out << c.what; }

const std::string line_feeds = esc(bytes({'3', 36})) + "\r\n\r\nx";
const std::string paper_feed = esc(bytes({'J', 90})) + "x";
const std::string image_24 = esc(bytes({'*', 39, 1, 0, 0, 0, 0}));

const PinsCase pins_cases[] = {
    {"ESC 3 on 9 pins", line_feeds, nine_pins, 2 * 36 * feed_units_per_inch / 216},
    {"ESC 3 on 24 pins", line_feeds, twenty_four_pins, 2 * 36 * feed_units_per_inch / 180},
    {"ESC J on 24 pins", paper_feed, twenty_four_pins, 90 * feed_units_per_inch / 180},
    {"ESC A on 24 pins", esc(bytes({'A', 10})) + "\nx", twenty_four_pins,
     10 * feed_units_per_inch / 60},
    {"ESC A on 9 pins", esc(bytes({'A', 10})) + "\nx", nine_pins, 10 * feed_units_per_inch / 72},
    {"ESC + is 1/360 on either", esc(bytes({'+', 90})) + "\nx", nine_pins,
     90 * feed_units_per_inch / 360},
    {"undecided: 9 pins", line_feeds, std::nullopt, 2 * 36 * feed_units_per_inch / 216},
    {"a 24-dot image first: 24 pins", image_24 + line_feeds, std::nullopt,
     2 * 36 * feed_units_per_inch / 180},
    {"ESC + first: 24 pins", esc(bytes({'+', 60})) + paper_feed, std::nullopt,
     90 * feed_units_per_inch / 180},
    {"ESC ( U first: 24 pins", esc(bytes({'(', 'U', 1, 0, 10})) + paper_feed, std::nullopt,
     90 * feed_units_per_inch / 180},
    {"ESC 3 before the first 24-pin command counts too",
     esc(bytes({'3', 36})) + image_24 + "\r\n\r\nx", std::nullopt,
     2 * 36 * feed_units_per_inch / 180},
    {"after the first character it is too late", "-\n" + image_24 + line_feeds, std::nullopt,
     line_pitch + 2 * 36 * feed_units_per_inch / 216},
    {"line feeds before anything printed do not decide",
     esc(bytes({'3', 36})) + "\n\n" + image_24 + "x", std::nullopt,
     2 * 36 * feed_units_per_inch / 180},
    {"an 8-dot image first: 9 pins", esc(bytes({'K', 1, 0, 0})) + image_24 + line_feeds,
     std::nullopt, 2 * 36 * feed_units_per_inch / 216},
    {"the inkjets' raster ESC i first: 24 pins",
     esc(bytes({'i', 0, 0, 1, 0, 0, 0, 0})) + paper_feed, std::nullopt,
     90 * feed_units_per_inch / 180},
    {"FS 3 n of the NEC printers: n/360 inch",
     "\x1C"
     "3" +
         bytes({5}) + "\nx",
     std::nullopt, 5 * feed_units_per_inch / 360},
    {"--pins 9 wins over the printout", image_24 + line_feeds, nine_pins,
     2 * 36 * feed_units_per_inch / 216},
};

class Pins : public testing::TestWithParam<PinsCase> {};

TEST_P(Pins, SetTheStepsOfTheFeeds) {
    const PinsCase& c = GetParam();
    const EscpLayout layout = lay_out_escp(c.stream, a4, c.pins);
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(layout.pages[0].glyphs.back().y, c.y);
}

INSTANTIATE_TEST_SUITE_P(Pins, Pins, testing::ValuesIn(pins_cases), [](const auto& param_info) {
    return test::test_name(param_info.param.what);
});

TEST(Pins, EightDotImagesOnTwentyFourPinsAre60RowsAnInch) {
    const std::string image = esc(bytes({'K', 1, 0, 0xFF}));
    EXPECT_EQ(lay_out_escp(image, a4, twenty_four_pins).pages.at(0).images.at(0).rows_per_inch, 60);
    EXPECT_EQ(lay_out_escp(image, a4, nine_pins).pages.at(0).images.at(0).rows_per_inch, 72);
}

TEST(Pins, APrintoutFedPieceByPieceDecidesAlike) {
    const std::string stream = esc(bytes({'3', 36})) + image_24 + "\r\n\r\nx" + lines(70);
    std::vector<Sheet> sheets;
    EscpInterpreter interpreter(a4, [&sheets](const Sheet& sheet) { sheets.push_back(sheet); });
    for (const char byte : stream) interpreter.feed(std::string_view(&byte, 1));
    interpreter.finish();
    EXPECT_EQ(sheets, lay_out_escp(stream, a4).pages);
    EXPECT_EQ(sheets.at(0).glyphs.at(0).y, 2 * 36 * feed_units_per_inch / 180);
}

}  // namespace
}  // namespace velmora
