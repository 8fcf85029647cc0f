// The ESC/P commands as the printer acts on them, one group at a time:
// where each character lands, how wide and in what style.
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
constexpr std::uint8_t bold = style_bold;
constexpr std::uint8_t italic = style_italic;
constexpr std::uint8_t underline = style_underline;

const PageGeometry a4 = page_geometry(PaperSize::a4);

std::string esc(const std::string& command) { return "\x1B" + command; }

struct CommandCase {
    const char* what;
    std::string stream;
    Glyphs glyphs;  // all on the first sheet
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.what; }

const CommandCase command_cases[] = {
    // Type styles
    {"ESC E and ESC F: bold",
     "A" + esc("E") + "B" + esc("F") + "C",
     {{'A', 0, 0, n}, {'B', 0, n, n, bold}, {'C', 0, 2 * n, n}}},
    {"ESC G and ESC H: double-strike, drawn as bold",
     esc("G") + "A" + esc("H") + "B",
     {{'A', 0, 0, n, bold}, {'B', 0, n, n}}},
    {"ESC 4 and ESC 5: italic",
     esc("4") + "A" + esc("5") + "B",
     {{'A', 0, 0, n, italic}, {'B', 0, n, n}}},
    {"ESC - 1 and ESC - 0: underline",
     esc("-\x01") + "A" + esc("-0") + "B" + esc("-1") + "C",
     {{'A', 0, 0, n, underline}, {'B', 0, n, n}, {'C', 0, 2 * n, n, underline}}},
    {"ESC ! sets every style at once",
     esc("!\xC8") + "A" + esc(std::string("!\x00", 2)) + "B",
     {{'A', 0, 0, n, bold | italic | underline}, {'B', 0, n, n}}},
    // Pitch and width
    {"ESC M, ESC g, ESC P: 12, 15 and 10 cpi",
     esc("M") + "A" + esc("g") + "B" + esc("P") + "C",
     {{'A', 0, 0, elite_width},
      {'B', 0, elite_width, micron_width},
      {'C', 0, elite_width + micron_width, n}}},
    {"SI at 12 cpi: 20 cpi",
     esc("M") + "\x0F"
                "AB",
     {{'A', 0, 0, condensed_elite_width}, {'B', 0, condensed_elite_width, condensed_elite_width}}},
    {"ESC W 1 and ESC W 0: double width",
     esc("W\x01") + "A" + esc(std::string("W\x00", 2)) + "B",
     {{'A', 0, 0, 2 * n}, {'B', 0, 2 * n, n}}},
    {"SO is double width until DC4",
     "\x0E"
     "A\x14"
     "B",
     {{'A', 0, 0, 2 * n}, {'B', 0, 2 * n, n}}},
    {"SO ends with the line",
     "\x0E"
     "A\r\nB",
     {{'A', 0, 0, 2 * n}, {'B', line, 0, n}}},
    {"double-width condensed", "\x0F" + esc("W1") + "A", {{'A', 0, 0, 2 * condensed_width}}},
    {"ESC ! pitch and width bits",
     esc("!\x01") + "A" + esc("!\x04") + "B" + esc("!\x20") + "C",
     {{'A', 0, 0, elite_width},
      {'B', 0, elite_width, condensed_width},
      {'C', 0, elite_width + condensed_width, 2 * n}}},
    // Line spacing and paper feed (1/216 inch)
    {"ESC 0: 1/8 inch", esc("0") + "A\r\nB", {{'A', 0, 0, n}, {'B', 27 * dot, 0, n}}},
    {"ESC 3 n: n/216 inch",
     esc("3\x10") + "A\nB\nC",
     {{'A', 0, 0, n}, {'B', 16 * dot, 0, n}, {'C', 32 * dot, 0, n}}},
    {"ESC A n: n/72 inch", esc("A\x06") + "A\nB", {{'A', 0, 0, n}, {'B', 18 * dot, 0, n}}},
    {"ESC 2: back to 1/6 inch", esc("0") + esc("2") + "A\nB", {{'A', 0, 0, n}, {'B', line, 0, n}}},
    {"ESC J n feeds n/216 inch and keeps the column",
     "AB" + esc("J\x09") + "C",
     {{'A', 0, 0, n}, {'B', 0, n, n}, {'C', 9 * dot, 2 * n, n}}},
    // Margins and the print position (1/720 inch)
    {"ESC l n: left margin, where CR and LF return",
     esc("l\x05") + "A\r\nB\nC",
     {{'A', 0, 5 * n, n}, {'B', line, 5 * n, n}, {'C', 2 * line, 5 * n, n}}},
    {"ESC Q n: right margin, where lines wrap",
     esc("Q\x02") + "ABC",
     {{'A', 0, 0, n}, {'B', 0, n, n}, {'C', line, 0, n}}},
    {"BS steps back one character",
     "AB\x08"
     "C",
     {{'A', 0, 0, n}, {'B', 0, n, n}, {'C', 0, n, n}}},
    {"HT goes to the next of the tabs every 8 columns",
     "A\tB\tC",
     {{'A', 0, 0, n}, {'B', 0, 8 * n, n}, {'C', 0, 16 * n, n}}},
    {"ESC $ nL nH: 1/60 inch from the left margin",
     esc("$\x2C\x01") + "A",
     {{'A', 0, 300 * 12, n}}},
    {"ESC \\ nL nH: 1/120 inch from here, either way",
     "AB" + esc(std::string("\\\xFA\xFF", 3)) + "C" + esc(std::string("\\\x0C\x00", 3)) + "D",
     {{'A', 0, 0, n}, {'B', 0, n, n}, {'C', 0, 2 * n - 6 * 6, n}, {'D', 0, 3 * n - 36 + 72, n}}},
    {"ESC @ brings back every default",
     esc("E") + esc("l\x03") + esc("0") +
         "\x0E"
         "A" +
         esc("@") + "\r\nB",
     {{'A', 0, 3 * n, 2 * n, bold}, {'B', line, 0, n}}},
    // Read past: the printout goes on where it would on paper
    {"ESC x, k, t, R, U take one byte; ESC 6 and 7 none",
     "A" + esc("x1") + esc("k\x02") + esc("t\x01") + esc("R\x02") + esc("U\x01") + esc("6") +
         esc("7") + "B",
     {{'A', 0, 0, n}, {'B', 0, n, n}}},
    {"ESC * m nL nH: the bit image moves the print position",
     "A" + esc(std::string("*\x00\x03\x00", 4)) + "xyz" + "B",
     {{'A', 0, 0, n}, {'B', 0, n + 3 * 12, n}}},
    {"ESC * 39: three bytes a column at 180 dpi",
     esc(std::string("*\x27\x02\x00", 4)) + "ABCDEF" + "G",
     {{'G', 0, 2 * 4, n}}},
    {"ESC K, L, Y, Z: 60, 120, 120 and 240 dpi",
     esc(std::string("K\x01\x00", 3)) + "k" + esc(std::string("L\x01\x00", 3)) + "l" +
         esc(std::string("Y\x01\x00", 3)) + "y" + esc(std::string("Z\x01\x00", 3)) + "z" + "A",
     {{'A', 0, 12 + 6 + 6 + 3, n}}},
    {"an unknown ESC takes its letter only", "A" + esc("yB"), {{'A', 0, 0, n}, {'B', 0, n, n}}},
};

class Commands : public testing::TestWithParam<CommandCase> {};

TEST_P(Commands, PlaceTheCharacters) {
    const CommandCase& c = GetParam();
    const EscpLayout layout = lay_out_escp(c.stream, a4);
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(layout.pages[0].glyphs, c.glyphs);
}

TEST_P(Commands, AreReadTheSameWhereverTheInputIsCut) {
    const CommandCase& c = GetParam();
    std::vector<EscpPage> pages;
    EscpInterpreter interpreter(a4, [&pages](const EscpPage& sheet) { pages.push_back(sheet); });
    for (const char byte : c.stream) interpreter.feed(std::string_view(&byte, 1));
    interpreter.finish();
    EXPECT_EQ(pages, lay_out_escp(c.stream, a4).pages);
}

INSTANTIATE_TEST_SUITE_P(Groups, Commands, testing::ValuesIn(command_cases), [](const auto& info) {
    std::string name = info.param.what;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

TEST(Commands, TheIgnoredOnesAreCountedTheRenderedOnesNot) {
    const EscpLayout layout = lay_out_escp(
        esc("x1") + esc("x0") + esc("k\x01") + esc("t\x01") + esc("R\x02") + esc("6") + esc("7") +
            esc("U1") + esc(std::string("*\x01\x01\x00", 4)) + "." +
            esc(std::string("K\x01\x00", 3)) + "." + esc(std::string("L\x01\x00", 3)) + "." +
            esc(std::string("Y\x01\x00", 3)) + "." + esc(std::string("Z\x01\x00", 3)) + "." +
            esc("y") + esc("E") + esc("-1") + esc("W1") + esc("!\x01") + esc("3\x10") +
            esc(std::string("C\x00\x0B", 3)) + esc("l\x01") + esc(std::string("$\x01\x00", 3)) +
            esc(std::string("(c\x04\x00\x0A\x00\x0C\x00", 8)) +
            esc(std::string("(t\x03\x00\x01\x01\x00", 7)) + esc("a\x01") + "A",
        a4);
    const std::map<std::string, int> expected = {
        {"ESC x (0x1B 0x78)", 2}, {"ESC k (0x1B 0x6B)", 1},       {"ESC 6 (0x1B 0x36)", 1},
        {"ESC 7 (0x1B 0x37)", 1}, {"ESC U (0x1B 0x55)", 1},       {"ESC y (0x1B 0x79)", 1},
        {"ESC a (0x1B 0x61)", 1}, {"ESC ( c (0x1B 0x28 0x63)", 1}};
    EXPECT_EQ(layout.ignored, expected);
    // The image data "." was never text.
    ASSERT_EQ(layout.pages.size(), 1u);
    ASSERT_EQ(layout.pages[0].glyphs.size(), 1u);
    EXPECT_EQ(layout.pages[0].glyphs[0].character, U'A');
}

TEST(Commands, ACommandCutOffByTheEndOfTheInputIsCounted) {
    EXPECT_EQ(lay_out_escp(std::string("A") + esc("x"), a4).ignored,
              (std::map<std::string, int>{{"ESC x (0x1B 0x78)", 1}}));
    EXPECT_EQ(lay_out_escp(std::string("A") + esc(std::string("*\x00\x10\x00", 4)) + "abc", a4)
                  .pages.at(0)
                  .glyphs.size(),
              1u);
}

TEST(Commands, ADoubleWideCharacterThatDoesNotFitGoesToTheNextLine) {
    const EscpLayout layout = lay_out_escp(std::string(79, 'x') + esc("W1") + "A", a4);
    EXPECT_EQ(layout.pages.at(0).glyphs.back(), (PlacedGlyph{'A', line, 0, 2 * n}));
}

// The form length commands, on cut sheets and on fanfold paper.
TEST(FormLength, FanfoldTakes72LinesAtSixLinesPerInch) {
    std::string stream;
    for (int i = 0; i < 73; ++i) stream += "x\r\n";
    const EscpLayout layout = lay_out_escp(stream, page_geometry(PaperSize::fanfold));
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_EQ(layout.pages[0].glyphs.size(), 72u);
    EXPECT_EQ(layout.pages[0].glyphs.back().y, 71 * line);
    EXPECT_EQ(layout.pages[0].form_length, 12 * feed_units_per_inch);
    EXPECT_EQ(layout.pages[1].glyphs, (Glyphs{{'x', 0, 0, n}}));
}

struct FormCase {
    const char* what;
    PaperSize paper;
    std::string commands;
    int form_length;  // feed units
};

void PrintTo(const FormCase& c, std::ostream* out) { *out << c.what; }

const FormCase form_cases[] = {
    {"ESC C n: n lines", PaperSize::fanfold, esc("C\x0A"), 10 * line},
    {"ESC C n at 1/8 inch", PaperSize::fanfold, esc("0") + esc("C\x10"), 16 * 27 * dot},
    {"ESC C 0 n: n inches", PaperSize::fanfold, esc(std::string("C\x00\x0B", 3)),
     11 * feed_units_per_inch},
    {"longer than 22 inches: refused", PaperSize::fanfold, esc(std::string("C\x00\x17", 3)),
     12 * feed_units_per_inch},
    {"ESC @: the paper's own form again", PaperSize::fanfold, esc("C\x0A") + esc("@"),
     12 * feed_units_per_inch},
    {"a shorter form on a cut sheet", PaperSize::a4, esc("C\x0A"), 10 * line},
};

class FormLengths : public testing::TestWithParam<FormCase> {};

TEST_P(FormLengths, DecideWhereTheNextSheetBegins) {
    const FormCase& c = GetParam();
    const int lines = c.form_length / line_pitch;  // whole lines of 1/6 inch fit
    std::string stream = c.commands + esc("2");
    for (int i = 0; i <= lines; ++i) stream += "x\r\n";
    const EscpLayout layout = lay_out_escp(stream, page_geometry(c.paper));
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_EQ(layout.pages[0].form_length, c.form_length);
    EXPECT_EQ(layout.pages[0].glyphs.size(), static_cast<std::size_t>(lines));
    EXPECT_EQ(layout.pages[1].glyphs.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Commands, FormLengths, testing::ValuesIn(form_cases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Streaming, EachSheetIsHandedOnWhenItIsDone) {
    std::vector<std::size_t> sheets;
    EscpInterpreter interpreter(
        a4, [&sheets](const EscpPage& sheet) { sheets.push_back(sheet.glyphs.size()); });
    interpreter.feed("AB\x0C");
    EXPECT_EQ(sheets, (std::vector<std::size_t>{2}));
    interpreter.feed(
        "\x0C\x0C"
        "C");
    // The two blank sheets wait for the printed one behind them.
    EXPECT_EQ(sheets, (std::vector<std::size_t>{2}));
    interpreter.feed("\x0C");
    EXPECT_EQ(sheets, (std::vector<std::size_t>{2, 0, 0, 1}));
    interpreter.feed("\x0C\x0C");
    interpreter.finish();
    EXPECT_EQ(sheets, (std::vector<std::size_t>{2, 0, 0, 1}));
}

}  // namespace
}  // namespace velmora
