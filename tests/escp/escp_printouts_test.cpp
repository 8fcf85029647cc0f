// Printouts of other programs: every command read whole by its length,
// tab stops, vertical movement, character tables, bit images and forms.
#include "escp/escp_layout.h"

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
constexpr int dot = units_per_216th;  // 1/216 inch
constexpr std::uint8_t italic = style_italic;

const PageGeometry a4 = page_geometry(PaperSize::a4);

std::string esc(const std::string& command) { return "\x1B" + command; }
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int value : values) out += static_cast<char>(value);
    return out;
}

struct PrintoutCase {
    const char* what;
    std::string stream;
    Glyphs glyphs;  // all on the first sheet
};

void PrintTo(const PrintoutCase& c, std::ostream* out) { *out << c.what; }

const PrintoutCase printout_cases[] = {
    // Horizontal tabs
    {"ESC D sets tab stops in columns",
     esc("D") + bytes({0x0A, 0x14, 0x23, 0x32, 0}) + "A\tB\tC\tD\tE",
     {{'A', 0, 0, n},
      {'B', 0, 10 * n, n},
      {'C', 0, 20 * n, n},
      {'D', 0, 35 * n, n},
      {'E', 0, 50 * n, n}}},
    {"ESC D 05 0F 00: its 0x0F is a stop, not SI",
     esc("D") + bytes({0x05, 0x0F, 0}) + "\tA\tB",
     {{'A', 0, 5 * n, n}, {'B', 0, 15 * n, n}}},
    {"ESC D in columns of the pitch it was given in",
     esc("M") + esc("D") + bytes({5, 0}) + esc("P") + "\tA",
     {{'A', 0, 5 * elite_width, n}}},
    {"ESC D from the left margin",
     esc("l\x02") + esc("D") + bytes({3, 0}) + "\tA",
     {{'A', 0, 5 * n, n}}},
    {"ESC D NUL: no stops, HT does nothing",
     esc("D") + bytes({0}) + "A\tB",
     {{'A', 0, 0, n}, {'B', 0, n, n}}},
    {"HT past the last stop does nothing",
     esc("D") + bytes({2, 0}) + "ABC\tD",
     {{'A', 0, 0, n}, {'B', 0, n, n}, {'C', 0, 2 * n, n}, {'D', 0, 3 * n, n}}},
    {"ESC @ brings back a stop every 8 columns",
     esc("D") + bytes({5, 0}) + esc("@") + "\tA",
     {{'A', 0, 8 * n, n}}},
    // Vertical movement
    {"VT without vertical tabs is a line feed",
     "A\x0B"
     "B",
     {{'A', 0, 0, n}, {'B', line, 0, n}}},
    {"ESC B and VT: to the next vertical tab, at the left margin",
     esc("B") + bytes({3, 6, 0}) +
         "A\x0B"
         "B\x0B"
         "C",
     {{'A', 0, 0, n}, {'B', 3 * line, 0, n}, {'C', 6 * line, 0, n}}},
    {"ESC B in lines of the spacing it was given in",
     esc("0") + esc("B") + bytes({4, 0}) + esc("2") +
         "\x0B"
         "A",
     {{'A', 4 * 27 * dot, 0, n}}},
    {"ESC B 0C makes no sheet",
     esc("B") + bytes({0x0C, 0}) +
         "A\x0B"
         "B",
     {{'A', 0, 0, n}, {'B', 12 * line, 0, n}}},
    {"ESC b and ESC /: vertical tabs in channels",
     esc("b") + bytes({1, 5, 0}) + esc("/") + bytes({1}) +
         "\x0B"
         "A" +
         esc("/") + bytes({0}) +
         "\x0B"
         "B",
     {{'A', 5 * line, 0, n}, {'B', 6 * line, 0, n}}},
    {"ESC j: reverse feed, the column stays",
     "A\r\nBC" + esc("j\x18") + "D",
     {{'A', 0, 0, n}, {'B', line, 0, n}, {'C', line, n, n}, {'D', line - 24 * dot, 2 * n, n}}},
    {"ESC j stops at the top of the form", esc("j\xFF") + "A", {{'A', 0, 0, n}}},
    // ESC/P2 units
    {"ESC + n: line spacing n/360 inch",
     esc("+\x3C") + "A\nB" + esc("+\x1E") + "\nC",
     {{'A', 0, 0, n}, {'B', line, 0, n}, {'C', line + line / 2, 0, n}}},
    {"ESC ( U, ESC ( V and ESC ( v: vertical positions in the unit",
     esc(bytes({'(', 'U', 1, 0, 10})) + esc(bytes({'(', 'V', 2, 0, 180, 0})) + "A" +
         esc(bytes({'(', 'U', 1, 0, 5})) + esc(bytes({'(', 'v', 2, 0, 72, 0})) + "B" +
         esc(bytes({'(', 'v', 2, 0, 0xB8, 0xFF})) + "C",
     {{'A', feed_units_per_inch / 2, 0, n},
      {'B', feed_units_per_inch * 6 / 10, n, n},
      {'C', feed_units_per_inch / 2, 2 * n, n}}},
    {"ESC X m and ESC c: the pitch of an ESC/P2 font, the motion index",
     esc(bytes({'X', 18, 0, 0})) + "AB" + esc(bytes({'c', 48, 0})) + "C" + esc("P") + "D",
     {{'A', 0, 0, 36}, {'B', 0, 36, 36}, {'C', 0, 72, 96}, {'D', 0, 168, n}}},
    // Margins and spacing
    {"ESC l on the line: the line goes on from the new margin",
     esc("l\x0A") + "A" + esc(bytes({'l', 0})) + "B",
     {{'A', 0, 10 * n, n}, {'B', 0, 0, n}}},
    {"ESC SP: space after every character, in 1/120 inch",
     esc(" \x06") + "AB" + esc(bytes({' ', 0})) + "C",
     {{'A', 0, 0, n}, {'B', 0, n + 36, n}, {'C', 0, 2 * n + 72, n}}},
    {"ESC w, ESC S, ESC T: double height, superscript, subscript",
     esc("w1") + "A" + esc(bytes({'w', 0})) + esc(bytes({'S', 0})) + "B" + esc("S1") + "C" +
         esc("T") + "D" + esc("S0") + esc("w1") + esc("@") + "E",
     {{'A', 0, 0, n, style_double_height},
      {'B', 0, n, n, style_superscript},
      {'C', 0, 2 * n, n, style_subscript},
      {'D', 0, 3 * n, n},
      {'E', 0, 4 * n, n}}},
    // Commands read whole
    {"ESC ( U, ESC ( C and any counted command",
     esc(bytes({'(', 'U', 1, 0, 0x0A})) + "A" + esc(bytes({'(', 'C', 2, 0, 0x0C, 0x0A})) + "B" +
         esc(bytes({'(', 'z', 3, 0, 0x1B, 0x0D, 0x0C})) + "C",
     {{'A', 0, 0, n}, {'B', 0, n, n}, {'C', 0, 2 * n, n}}},
    {"ESC X, ESC +, ESC EM, ESC c, ESC e, ESC f, ESC &",
     esc(bytes({'X', 0, 0x0A, 0x0C})) + "A" + esc("+\x0A") + esc(bytes({0x19, 0x0C})) + "B" +
         esc(bytes({'c', 0x0A, 0x0F})) + esc(bytes({'e', 0, 0x0C})) + esc(bytes({'f', 1, 0x0A})) +
         esc(bytes({'&', 0, 'A', 'B'})) + std::string(24, '\x0C') + "C",
     {{'A', 0, 0, n}, {'B', 0, n, n}, {'C', 0, 2 * n, n}}},
    {"ESC D, ESC B, ESC b: every byte up to NUL is a value",
     esc("D") + bytes({0x0C, 0x1B, 0x0A, 0}) + esc("B") + bytes({0x0C, 0x0D, 0}) + esc("b") +
         bytes({0, 0x0F, 0}) + "A",
     {{'A', 0, 0, n}}},
    {"ESC ( ^: data printed as characters, control codes included",
     esc(bytes({'(', '^', 3, 0, 'a', 0x0A, 'b'})),
     {{'a', 0, 0, n}, {U'◙', 0, n, n}, {'b', 0, 2 * n, n}}},
    {"ESC . 0: raster data, the print position moves over it",
     esc(bytes({'.', 0, 20, 20, 2, 16, 0})) + std::string(4, '\x0C') + "A",
     {{'A', 0, 16 * 4, n}}},
    {"ESC . 1: run-length raster data",
     esc(bytes({'.', 1, 10, 10, 1, 24, 0})) + bytes({0x00, 0x0A, 0xFF, 0x0C}) + "A",
     {{'A', 0, 24 * 2, n}}},
    {"ESC . 2: TIFF raster commands up to EXIT",
     esc(bytes({'.', 2, 10, 10, 1, 0, 0})) +
         bytes({0x22, 0x0C, 0xE3, 0x31, 2, 0x0A, 0x0D, 0x41, 0x52, 0x0C, 0, 0x83, 0xE3}) + "A",
     {{'A', 0, 0, n}}},
    // Bit images
    {"ESC ? reassigns ESC K to another density",
     esc(bytes({'?', 'K', 1})) + esc(bytes({'K', 3, 0})) + "\x0C\x0C\x0C" + "A",
     {{'A', 0, 3 * 6, n}}},
    {"ESC ? to 24 dots: ESC K reads three bytes a column",
     esc(bytes({'?', 'K', 39})) + esc(bytes({'K', 2, 0})) + std::string(6, '\x0A') + "A",
     {{'A', 0, 2 * 4, n}}},
    {"ESC ^: 9-dot columns of two bytes",
     esc(bytes({'^', 0, 0x3C, 0})) + std::string(120, '\x0C') + "A",
     {{'A', 0, 720, n}}},
    // Character tables
    {"ESC R 2: the German set",
     esc("R\x02") + "@[\\]{|}~#$^`",
     {{U'§', 0, 0, n},
      {U'Ä', 0, n, n},
      {U'Ö', 0, 2 * n, n},
      {U'Ü', 0, 3 * n, n},
      {U'ä', 0, 4 * n, n},
      {U'ö', 0, 5 * n, n},
      {U'ü', 0, 6 * n, n},
      {U'ß', 0, 7 * n, n},
      {'#', 0, 8 * n, n},
      {'$', 0, 9 * n, n},
      {'^', 0, 10 * n, n},
      {'`', 0, 11 * n, n}}},
    {"ESC R 1, 3, 8, 64 and 0: France, UK, Japan, Legal, USA",
     esc("R\x01") + "@}" + esc("R\x03") + "#" + esc("R\x08") + "\\" + esc("R\x40") + "~^" +
         esc(bytes({'R', 0})) + "~",
     {{U'à', 0, 0, n},
      {U'è', 0, n, n},
      {U'£', 0, 2 * n, n},
      {U'¥', 0, 3 * n, n},
      {U'™', 0, 4 * n, n},
      {U'¶', 0, 5 * n, n},
      {'~', 0, 6 * n, n}}},
    {"ESC R with a set the printer has not changes nothing",
     esc("R\x02") + esc("R\x0E") + "@",
     {{U'§', 0, 0, n}}},
    {"ESC t 0: the italic table",
     esc(bytes({'t', 0})) + "\xC1\x41" + esc("t1") + "\xC1",
     {{'A', 0, 0, n, italic}, {'A', 0, n, n}, {U'┴', 0, 2 * n, n}}},
    {"ESC ( t: PC850 and PC858 into a table",
     esc(bytes({'(', 't', 3, 0, 1, 3, 0})) + "\x9B\xD5" + esc(bytes({'(', 't', 3, 0, 3, 29, 16})) +
         esc("t3") + "\xD5" + esc("@") + "\xD5",
     {{U'ø', 0, 0, n}, {U'ı', 0, n, n}, {U'€', 0, 2 * n, n}, {U'╒', 0, 3 * n, n}}},
};

class Printouts : public testing::TestWithParam<PrintoutCase> {};

TEST_P(Printouts, PlaceTheCharactersAsThePrinterDoes) {
    const PrintoutCase& c = GetParam();
    const EscpLayout layout = lay_out_escp(c.stream, a4);
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(layout.pages[0].glyphs, c.glyphs);
}

TEST_P(Printouts, AreReadTheSameWhereverTheInputIsCut) {
    const PrintoutCase& c = GetParam();
    std::vector<EscpPage> pages;
    EscpInterpreter interpreter(a4, [&pages](const EscpPage& sheet) { pages.push_back(sheet); });
    for (const char byte : c.stream) interpreter.feed(std::string_view(&byte, 1));
    interpreter.finish();
    EXPECT_EQ(pages, lay_out_escp(c.stream, a4).pages);
}

INSTANTIATE_TEST_SUITE_P(Groups, Printouts, testing::ValuesIn(printout_cases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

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
    for (const EscpPage& sheet : layout.pages) counts.push_back(sheet.glyphs.size());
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
