// The ESC/P commands as the printer acts on them, one group at a time:
// where each character lands, how wide and in what style.
#include "escp/escp_layout.h"
#include "tests/escp/command_bytes.h"
#include "tests/support/test_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velmora {

// Defined in escp_layout_test.cpp, so both files must be linked into one test program. The
// declaration has to stay outside the unnamed namespace, or it would name a different function
// with no definition.
void PrintTo(const PlacedGlyph& glyph, std::ostream* out);

namespace {

using Glyphs = std::vector<PlacedGlyph>;

// Widths and x positions count 1/720 inch, so a 10 cpi cell is 72. Line and dot count feed units,
// which run down the sheet, so the two kinds must not be mixed in one coordinate.
constexpr int n = normal_width;
constexpr int line = line_pitch;
// One line of 1/6 inch is 36 of these, which is why the 1/8 inch spacing appears below as 27 *
// dot.
constexpr int dot = units_per_216th;  // 1/216 inch
constexpr std::uint8_t bold = style_bold;
constexpr std::uint8_t italic = style_italic;
constexpr std::uint8_t underline = style_underline;

const PageGeometry a4 = page_geometry(PaperSize::a4);

using test::bytes;
using test::esc;

struct CommandCase {
    // Also becomes the name of the test through test_name. gtest needs the names within one
    // instantiation to differ, so two cases must not have texts that turn into the same name.
    const char* what;
    // A stream that holds a NUL needs std::string with an explicit length or bytes(), because a
    // plain literal ends at the first NUL. A hex escape takes every hex digit after it, so "\x0F"
    // and "AB" stand as two literals; written as one they would be a single escape that is out of
    // range.
    std::string stream;
    // Each entry is character, y, x, width and style, with y before x. A style left out means
    // none. The entries stand in the order of printing, and the comparison is exact in number,
    // order and every field.
    Glyphs glyphs;  // all on the first sheet
};

// Makes gtest show the case by its description instead of a dump of the bytes of the struct.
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
    // Printouts of other programs: every command read whole by its length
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
    {"ESC D: a value not greater than the one before ends the list",
     esc("D") + bytes({10, 5}) + "\tA",
     {{'A', 0, 10 * n, n}}},
    {"ESC B: likewise",
     esc("B") + bytes({2, 2}) +
         "\x0B"
         "A",
     {{'A', 2 * line, 0, n}}},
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
    {"ESC D, ESC B, ESC b: a control byte in a list is a value",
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

// Serves the two TEST_P bodies below, so each case runs twice. The plain TESTs called Commands do
// not use this class, but gtest builds its class names from suite and test name, so their test
// names must differ from those of the TEST_P bodies.
class Commands : public testing::TestWithParam<CommandCase> {};

// Lays out the whole stream in one call and compares with the positions written in the table. This
// is the check of correctness; the next test only compares two ways of feeding.
TEST_P(Commands, PlaceTheCharacters) {
    const CommandCase& c = GetParam();
    const EscpLayout layout = lay_out_escp(c.stream, a4);
    // Must stop the test when it fails, since pages[0] below would read outside the vector. It
    // also catches a data byte 0x0C that was taken for a form feed and followed by text.
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(layout.pages[0].glyphs, c.glyphs);
}

TEST_P(Commands, AreReadTheSameWhereverTheInputIsCut) {
    const CommandCase& c = GetParam();
    std::vector<Sheet> pages;
    EscpInterpreter interpreter(a4, [&pages](const Sheet& sheet) { pages.push_back(sheet); });
    for (const char byte : c.stream) interpreter.feed(std::string_view(&byte, 1));
    interpreter.finish();
    EXPECT_EQ(pages, lay_out_escp(c.stream, a4).pages);
}

INSTANTIATE_TEST_SUITE_P(Groups, Commands, testing::ValuesIn(command_cases),
                         [](const auto& param_info) {
                             // Turns the free text of the case into a name for gtest, which does
                             // not accept spaces or punctuation there.
                             return test::test_name(param_info.param.what);
                         });

// Mixes commands that change the layout with commands that are merely read past. Both kinds must
// be read to their full length, but only the second kind may appear in ignored.
TEST(Commands, TheIgnoredOnesAreCountedTheRenderedOnesNot) {
    // ESC x comes twice to show that counts add up per command and not per parameter value. Each
    // of the five images is one column of one byte, the "." behind it. ESC ( c has two count
    // bytes, 04 00, and then four data bytes that include 0A and 0C, so a wrong length would add a
    // line or a sheet.
    const EscpLayout layout = lay_out_escp(
        esc("x1") + esc("x0") + esc("k\x01") + esc("t\x01") + esc("R\x02") + esc("6") + esc("7") +
            esc("U1") + esc(std::string("*\x01\x01\x00", 4)) + "." +
            esc(std::string("K\x01\x00", 3)) + "." + esc(std::string("L\x01\x00", 3)) + "." +
            esc(std::string("Y\x01\x00", 3)) + "." + esc(std::string("Z\x01\x00", 3)) + "." +
            esc("y") + esc("E") + esc("-1") + esc("W1") + esc("!\x01") + esc("3\x10") +
            esc(std::string("C\x00\x0B", 3)) + esc("l\x01") + esc(std::string("$\x01\x00", 3)) +
            esc(std::string("(c\x04\x00\x0A\x00\x0C\x00", 8)) +
            esc(std::string("(t\x03\x00\x01\x01\x00", 7)) + esc("a\x01") +
            esc(bytes({0x19, 0x01})) + "A",
        a4);
    // The key gives the command and its bytes in hex. For ESC ( the letter after the parenthesis
    // belongs to the key, so counted commands are told apart. ESC t, R, *, K, L, Y and Z are
    // missing here because they are carried out.
    const std::map<std::string, int> expected = {
        {"ESC x (0x1B 0x78)", 2}, {"ESC k (0x1B 0x6B)", 1},        {"ESC 6 (0x1B 0x36)", 1},
        {"ESC 7 (0x1B 0x37)", 1}, {"ESC U (0x1B 0x55)", 1},        {"ESC y (0x1B 0x79)", 1},
        {"ESC a (0x1B 0x61)", 1}, {"ESC ( c (0x1B 0x28 0x63)", 1}, {"ESC EM (0x1B 0x19)", 1}};
    EXPECT_EQ(layout.ignored, expected);
    // The image data "." was never text.
    ASSERT_EQ(layout.pages.size(), 1u);
    // Stops before glyphs[0] is read from an empty vector. The one glyph is the final A; any
    // parameter or image byte taken for text would raise the number.
    ASSERT_EQ(layout.pages[0].glyphs.size(), 1u);
    EXPECT_EQ(layout.pages[0].glyphs[0].character, U'A');
}

// The input may end in the middle of a command. One whose parameter never came must still be
// reported, and an image with too little data must not turn into text.
TEST(Commands, ACommandCutOffByTheEndOfTheInputIsCounted) {
    EXPECT_EQ(lay_out_escp(std::string("A") + esc("x"), a4).ignored,
              (std::map<std::string, int>{{"ESC x (0x1B 0x78)", 1}}));
    // The header announces 16 columns of one byte each, but only the three bytes abc follow. They
    // count as image data, so A remains the one glyph. The at(0) throws if there is no sheet,
    // where an index would read outside the vector.
    EXPECT_EQ(lay_out_escp(std::string("A") + esc(std::string("*\x00\x10\x00", 4)) + "abc", a4)
                  .pages.at(0)
                  .glyphs.size(),
              1u);
}

TEST(Commands, ADoubleWideCharacterThatDoesNotFitGoesToTheNextLine) {
    // The 79 characters leave one free cell of the 80, and a double-wide A needs two. It has to
    // move down whole, at the left margin and with its full width of 2 * n, instead of being cut
    // or hanging over the edge.
    const EscpLayout layout = lay_out_escp(std::string(79, 'x') + esc("W1") + "A", a4);
    EXPECT_EQ(layout.pages.at(0).glyphs.back(), (PlacedGlyph{'A', line, 0, 2 * n}));
}

// The form length commands, on cut sheets and on fanfold paper.
TEST(FormLength, FanfoldTakes72LinesAtSixLinesPerInch) {
    std::string stream;
    // One line more than fits. The lines lie 1/6 inch apart, so 72 of them fill the 12 inches
    // exactly and the 73rd begins the second sheet.
    for (int i = 0; i < 73; ++i) stream += "x\r\n";
    const EscpLayout layout = lay_out_escp(stream, page_geometry(PaperSize::fanfold));
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_EQ(layout.pages[0].glyphs.size(), 72u);
    // The first line is at y 0, so the 72nd is at 71 * line. A line at 72 * line would start
    // exactly on the end of the form and belongs to the next sheet.
    EXPECT_EQ(layout.pages[0].glyphs.back().y, 71 * line);
    EXPECT_EQ(layout.pages[0].form_length, 12 * feed_units_per_inch);
    EXPECT_EQ(layout.pages[1].glyphs, (Glyphs{{'x', 0, 0, n}}));
}

struct FormCase {
    const char* what;
    // Gives the form length that holds until a command changes it, and the one that ESC @ goes
    // back to.
    PaperSize paper;
    std::string commands;
    // The length expected once the commands have run. The test also derives from it how many lines
    // to print, so it must be at least one line.
    int form_length;  // feed units
};

void PrintTo(const FormCase& c, std::ostream* out) { *out << c.what; }

// ESC C n multiplies by the spacing in force at that moment: 0x10 is 16 lines, at 1/8 inch 16 * 27
// dots or 2 inches. With a 0 first, the next byte counts inches, so 0x0B is 11. 0x17 would be 23
// inches, over the limit of 22, so the form stays at the 12 inches of the fanfold paper instead of
// being cut down to 22.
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

// Checks the length twice: as the value stored in the sheet and by its effect, the line at which
// the text moves to a new sheet.
TEST_P(FormLengths, DecideWhereTheNextSheetBegins) {
    const FormCase& c = GetParam();
    // For 16 lines of 1/8 inch this is 16 * 27 / 36 = 12 lines; for 11 inches it is 66.
    const int lines = c.form_length / line_pitch;  // whole lines of 1/6 inch fit
    // ESC 2 comes after the commands, so the lines below are 1/6 inch apart even where the case
    // used ESC 0. It must not change a form length already set.
    std::string stream = c.commands + esc("2");
    // Runs once more than lines, so exactly one x goes over to the second sheet.
    for (int i = 0; i <= lines; ++i) stream += "x\r\n";
    const EscpLayout layout = lay_out_escp(stream, page_geometry(c.paper));
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_EQ(layout.pages[0].form_length, c.form_length);
    EXPECT_EQ(layout.pages[0].glyphs.size(), static_cast<std::size_t>(lines));
    EXPECT_EQ(layout.pages[1].glyphs.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Commands, FormLengths, testing::ValuesIn(form_cases),
                         [](const auto& param_info) {
                             // The names come from the position in the table, so a case put in the
                             // middle renumbers those behind it.
                             return "case" + std::to_string(param_info.index);
                         });

TEST(Streaming, EachSheetIsHandedOnWhenItIsDone) {
    std::vector<std::size_t> sheets;
    EscpInterpreter interpreter(
        a4, [&sheets](const Sheet& sheet) { sheets.push_back(sheet.glyphs.size()); });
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
