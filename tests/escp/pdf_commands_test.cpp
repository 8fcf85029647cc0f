// The ESC/P commands as they come out in the PDF: read back through
// pdftotext and rasterised through pdftoppm.
#include "escp/escp_layout.h"
#include "escp/page_format.h"
#include "escp/printer_font.h"
#include "escp/render.h"
#include "tests/escp/pdf_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace velmora {
namespace {

using test::GrayImage;
using test::PdfWord;

constexpr double a4_left = 9.638;  // points: the 8-inch line centred on A4
constexpr double a4_top = 36;
constexpr double cell = 7.2;  // points, 1/10 inch
constexpr double line = 12;   // points, 1/6 inch
constexpr double tolerance = 0.05;

// A command with a zero byte must come as a std::string with its length, as in
// std::string("!\x00", 2). A plain literal would end at the zero and lose the parameter.
std::string esc(const std::string& command) { return "\x1B" + command; }

std::string render(const std::string& stream, PaperSize paper = PaperSize::a4) {
    static const PrinterFont font;
    const PageGeometry page = page_geometry(paper);
    return render_pdf(lay_out_escp(stream, page).pages, page, font);
}

// Returns the first match as a reference into the vector, which has to outlive it. A missing word
// throws and so fails the test.
const PdfWord& word(const std::vector<PdfWord>& words, const std::string& text) {
    for (const PdfWord& w : words) {
        if (w.text == text) return w;
    }
    throw std::runtime_error("no word " + text);
}

// Keeps leading blanks, which show the column, and drops lines that hold only blanks or form
// feeds.
std::vector<std::string> layout_lines(const std::string& pdf) {
    std::vector<std::string> lines;
    std::istringstream in(test::pdf_layout_text(pdf));
    for (std::string text; std::getline(in, text);) {
        if (text.find_first_not_of(" \f") != std::string::npos) lines.push_back(text);
    }
    return lines;
}

// PDF points are 1/72 inch: 48 points at 600 dpi are pixel row 400.
int pixel(double points, int dpi) { return static_cast<int>(std::lround(points * dpi / 72)); }

// The first and last pixel rows with ink.
std::pair<int, int> ink_rows(const GrayImage& image) {
    // Both stay -1 when the image has no ink at all, which the callers must check before they
    // reckon with the rows.
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height; ++y) {
        if (!image.row_has_ink(y)) continue;
        if (first < 0) first = y;
        last = y;
    }
    return {first, last};
}

TEST(LineGap, DescendersAndRulesKeepClearOfTheAccentsBelow) {
    constexpr int dpi = 600;
    const std::string descenders = "gjpqy" + std::string(10, '_') + "\xC4\xC4\xC4";
    const std::string accents = "\x8E\x8F\x99\x9A\x90\xA5";  // "ÄÅÖÜÉÑ"
    // Each line is rendered on a sheet of its own, so that the ink found can only come from that
    // line. The second keeps its place through the empty line before it.
    const auto [above_top, above_bottom] = ink_rows(test::pdf_raster(render(descenders), dpi));
    const auto [below_top, below_bottom] =
        ink_rows(test::pdf_raster(render("\r\n" + accents), dpi));
    ASSERT_GE(above_top, 0);
    ASSERT_GE(below_top, 0);
    // The border between the first two lines, 48 points down, is row 400. Ink of the upper line
    // must end above it, and ink of the lower may start on it.
    const int between = pixel(a4_top + line, dpi);
    EXPECT_LT(above_bottom, between);
    EXPECT_GE(below_top, between);
    // A gap the eye sees: at least 1/150 inch of white.
    EXPECT_GE(below_top - above_bottom - 1, dpi / 150);

    // Both on one sheet: the white rows stay white.
    const GrayImage both = test::pdf_raster(render(descenders + "\r\n" + accents), dpi);
    for (int y = above_bottom + 1; y < below_top; ++y) {
        SCOPED_TRACE(y);
        EXPECT_FALSE(both.row_has_ink(y));
    }
}

TEST(LineGap, EveryCharacterOfTheCodePageStaysInsideItsLine) {
    // All of CP437 from 0x20, condensed so it takes two lines, then in bold.
    std::string all;
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
    // never end.
    for (int byte = 0x20; byte <= 0xFF; ++byte) all += static_cast<char>(byte);
    // 137 condensed cells of 4.2 points fit into the 576-point line, so the 224 bytes wrap once.
    // Plain and bold together fill four lines.
    const std::string stream = "\x0F" + all + "\r\n" + esc("E") + all;
    constexpr int dpi = 600;
    const GrayImage image = test::pdf_raster(render(stream), dpi);
    for (int boundary = 0; boundary <= 4; ++boundary) {
        const int y = pixel(a4_top + boundary * line, dpi);
        // Two rows on either side of each border must be white, those above the first line and
        // below the last included.
        for (int row = y - 2; row <= y + 2; ++row) {
            SCOPED_TRACE(row);
            EXPECT_FALSE(image.row_has_ink(row));
        }
    }
    for (int text_line = 0; text_line < 4; ++text_line) {
        // Ink in the middle of each line shows that the text is really there; on an empty sheet
        // the borders would be white too.
        EXPECT_TRUE(image.row_has_ink(pixel(a4_top + (text_line + 0.5) * line, dpi)));
    }
}

// The summed ink inside a word's box.
double ink_of(const GrayImage& image, const PdfWord& w, int dpi) {
    // The word box is in points, so the dpi must be the one the image was rasterised with, and
    // both must come from the same PDF.
    return static_cast<double>(image.ink(pixel(w.x_min, dpi), pixel(w.y_min, dpi),
                                         pixel(w.x_max, dpi), pixel(w.y_max, dpi)));
}

TEST(PdfCommands, BoldDoubleStrikeAndMasterSelectDrawHeavierInk) {
    // Bold is switched on in three ways, by ESC "E", ESC "G" and bit 3 of ESC "!", and each is
    // switched off again before the next.
    const std::string pdf = render("PLAIN\r\n" + esc("E") + "EMPHASISED" + esc("F") + "\r\n" +
                                   esc("G") + "STRUCK" + esc("H") + "\r\n" + esc("!\x08") +
                                   "MASTER" + esc(std::string("!\x00", 2)) + " PLAIN");
    EXPECT_EQ(layout_lines(pdf),
              (std::vector<std::string>{"PLAIN", "EMPHASISED", "STRUCK", "MASTER PLAIN"}));
    constexpr int dpi = 300;
    const GrayImage image = test::pdf_raster(pdf, dpi);
    const auto words = test::pdf_words(pdf);
    // Ink per character of the same capitals' weight.
    const double plain = ink_of(image, words[0], dpi) / 5.0;
    const double plain_again = ink_of(image, words[4], dpi) / 5.0;
    // The last word repeats the first after all three were cancelled. Similar ink shows that no
    // bold is left over.
    EXPECT_NEAR(plain_again / plain, 1, 0.25);
    for (const std::size_t bold_word : {1, 2, 3}) {
        SCOPED_TRACE(words[bold_word].text);
        // Dividing by the length makes words of different size comparable; the letters differ in
        // weight, so the limit is a factor and not an exact value.
        EXPECT_GT(ink_of(image, words[bold_word], dpi) / double(words[bold_word].text.size()),
                  1.3 * plain);
    }
}

TEST(PdfCommands, UnderlineAndItalic) {
    const std::string pdf = render(esc("-1") + "UNDER" + esc("-0") + "PLAIN\r\n" + esc("4") +
                                   "IIIII" + esc("5") + "IIIII");
    constexpr int dpi = 300;
    const GrayImage image = test::pdf_raster(pdf, dpi);
    // The band below the capitals' baseline and above the next line.
    const int below_from = pixel(a4_top + 9.3, dpi);
    const int below_to = pixel(a4_top + line, dpi);
    const long under =
        image.ink(pixel(a4_left, dpi), below_from, pixel(a4_left + 5 * cell, dpi), below_to);
    const long plain = image.ink(pixel(a4_left + 5 * cell, dpi), below_from,
                                 pixel(a4_left + 10 * cell, dpi), below_to);
    // Five cells are 150 pixels wide at 300 dpi, so the limit is 15000, as much as one row across
    // them with a darkness of 100.
    EXPECT_GT(under, 5 * cell * dpi / 72 * 100);  // a line under every cell
    EXPECT_LT(plain, under / 20);

    // Italic capitals lean: the ink at their top lies right of that at their foot.
    const auto lean = [&](int first_column) {
        const auto centre = [&](double from, double to) {
            double sum = 0;
            double weighted = 0;
            for (int y = pixel(a4_top + line + from, dpi); y < pixel(a4_top + line + to, dpi);
                 ++y) {
                for (int x = pixel(a4_left + first_column * cell, dpi);
                     x < pixel(a4_left + (first_column + 5) * cell, dpi); ++x) {
                    sum += image.darkness(x, y);
                    weighted += image.darkness(x, y) * x;
                }
            }
            return weighted / sum;
        };
        return (centre(2, 4.5) - centre(6, 8.5)) * 72 / dpi;  // points
    };
    // The italic letters fill columns 0 to 4 and the upright ones 5 to 9.
    EXPECT_GT(lean(0), 0.5);
    EXPECT_NEAR(lean(5), 0, 0.1);
}

TEST(PdfCommands, PitchAndDoubleWidthSetTheCellWidth) {
    // The literals are split where a letter after an escape could be read as a hex digit: the "C"
    // of "CONDENSED" would otherwise become part of "\x0F".
    const std::string pdf = render(esc("W1") + "WIDE" + esc("W0") + "\r\n" +
                                   "\x0E"
                                   "SO\x14"
                                   "X\r\n" +
                                   esc("M") + "ELITE\r\n" + esc("g") + "MICRON\r\n" + esc("P") +
                                   "\x0F"
                                   "CONDENSED\x12\r\n" +
                                   esc("!\x21") + "MASTER\r\n" + esc("@") + "RESET");
    const auto words = test::pdf_words(pdf);
    const struct {
        const char* text;
        double width;  // points
    } expected[] = {{"WIDE", 4 * 2 * cell}, {"SOX", 2 * 2 * cell + cell}, {"ELITE", 5 * 6.0},
                    {"MICRON", 6 * 4.8},    {"CONDENSED", 9 * 4.2},       {"MASTER", 6 * 12.0},
                    {"RESET", 5 * cell}};
    ASSERT_EQ(words.size(), std::size(expected));
    for (std::size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(words[i].text, expected[i].text);
        EXPECT_NEAR(words[i].x_min, a4_left, tolerance);
        EXPECT_NEAR(words[i].x_max - words[i].x_min, expected[i].width, tolerance);
        EXPECT_NEAR(words[i].y_min - words[0].y_min, static_cast<double>(i) * line, tolerance);
    }
}

TEST(PdfCommands, LineSpacingAndPaperFeed) {
    // 1/8 inch, LF alone at 1/8, 72/216 inch, then 1/6 again and a
    // 108/216 inch feed that keeps the column.
    const std::string pdf = render(std::string("A") + esc("0") + "\r\nB\nC" + esc("3\x48") + "\nD" +
                                   esc("2") + "\nE" + esc("J\x6C") + "F" + esc("A\x03") + "\nG");
    const auto words = test::pdf_words(pdf);
    ASSERT_EQ(words.size(), 7u);
    // The steps are 9, 9, 24, 12, 36 and 3 points: 0x48 is 72/216 inch, 0x6C is 108/216, and ESC
    // "A" counts in 1/72. "F" stands one cell in because ESC "J" moves the paper without a
    // carriage return.
    const double expected_y[] = {0, 9, 18, 42, 54, 90, 93};
    const double expected_x[] = {0, 0, 0, 0, 0, cell, 0};
    for (std::size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(words[i].text);
        EXPECT_NEAR(words[i].y_min - words[0].y_min, expected_y[i], tolerance);
        EXPECT_NEAR(words[i].x_min, a4_left + expected_x[i], tolerance);
    }
}

TEST(PdfCommands, LfAloneStartsTheNextLineAtTheLeftMargin) {
    EXPECT_EQ(layout_lines(render("abc\ndef\n  ghi")),
              (std::vector<std::string>{"abc", "def", "  ghi"}));
}

// The left margin of 10 columns is 72 points, and it holds after CR LF as well as after LF alone.
// ESC "$" counts in 1/60 inch from the start of the line, ESC "\" in 1/120 from the current
// position. Its parameter is signed, low byte first: 0xFFA0 is -96, which moves back 57.6 points.
TEST(PdfCommands, MarginsTabsAndPositions) {
    const std::string pdf = render(
        esc("l\x0A") + "LEFT\r\nNEXT\nLF" + esc(std::string("l\x00", 2)) + "\r\n" + "A\tTAB\r\n" +
        esc(std::string("$\x3C\x00", 3)) + "INCH\r\n" + "AB" + esc(std::string("\\\x78\x00", 3)) +
        "FAR" + esc(std::string("\\\xA0\xFF", 3)) + "BACK\r\n" + esc("Q\x0C") + "WRAPPED AT123");
    const auto words = test::pdf_words(pdf);
    // Words are listed from left to right, not as they were sent: "BACK" starts at 50.4 points and
    // "FAR" at 86.4. With the right margin at column 12, "WRAPPED AT12" fills the line and "3"
    // wraps.
    const struct {
        const char* text;
        double x;  // points from the start of the line
        int line;
    } expected[] = {{"LEFT", 72, 0},
                    {"NEXT", 72, 1},
                    {"LF", 72, 2},
                    {"A", 0, 3},
                    {"TAB", 8 * cell, 3},
                    {"INCH", 72, 4},
                    {"AB", 0, 5},
                    {"BACK", 2 * cell + 72 + 3 * cell - 57.6, 5},
                    {"FAR", 2 * cell + 72, 5},
                    {"WRAPPED", 0, 6},
                    {"AT12", 8 * cell, 6},
                    {"3", 0, 7}};
    for (std::size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(words[i].text, expected[i].text);
        EXPECT_NEAR(words[i].x_min, a4_left + expected[i].x, tolerance);
        EXPECT_NEAR(words[i].y_min - words[0].y_min, expected[i].line * line, tolerance);
    }
}

// Many of the parameters are digits, which would show up between the letters if a command took too
// few bytes. The "12" before "F" is the data of a two-column image.
TEST(PdfCommands, ParameterBytesAreNeverPrinted) {
    const std::string pdf = render(
        std::string("A") + esc("x1") + "B" + esc("-1") + "C" + esc("-0") + "D" + esc("31") + "E" +
        esc(std::string("*\x00\x02\x00", 4)) + "12" + "F" + esc("k0") + esc("t1") + esc("R2") +
        esc("U1") + esc("W0") + esc("C\x30") + esc(std::string("C\x00\x0C", 3)) + "G");
    const std::vector<std::string> lines = layout_lines(pdf);
    ASSERT_EQ(lines.size(), 1u);
    std::string letters;
    // The image moves the print position and may leave a gap in the text, so blanks are not
    // compared.
    for (const char ch : lines[0]) {
        if (ch != ' ') letters += ch;
    }
    EXPECT_EQ(letters, "ABCDEFG");
}

TEST(PdfCommands, TextAfterABitImageStandsWhereTheImageEnds) {
    // One inch of 60-dpi columns, then a quarter inch at 240 dpi.
    // Image bytes that would show if they were taken for text.
    const std::string image(60, '#');
    const std::string pdf = render("X\r\n" + esc(std::string("K\x3C\x00", 3)) + image + "TEXT" +
                                   esc(std::string("*\x03\x3C\x00", 4)) + image + "MORE");
    const auto words = test::pdf_words(pdf);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1].text, "TEXT");
    EXPECT_EQ(words[2].text, "MORE");
    EXPECT_NEAR(word(words, "TEXT").x_min, a4_left + 72, tolerance);
    // "TEXT" takes four cells after the first inch, and 60 columns at 240 dpi add 18 points.
    EXPECT_NEAR(word(words, "MORE").x_min, a4_left + 72 + 4 * cell + 18, tolerance);
}

TEST(PdfCommands, FanfoldIsA72LineForm) {
    std::string stream;
    for (int i = 1; i <= 73; ++i) stream.append("L").append(std::to_string(i)).append("\r\n");
    const std::string pdf = render(stream, PaperSize::fanfold);
    // 72 lines of 12 points make 864 points. The 73rd line opens the second sheet; pages count
    // from 0.
    EXPECT_EQ(test::pdf_page_heights(pdf), (std::vector<double>{864, 864}));
    const auto words = test::pdf_words(pdf);
    ASSERT_EQ(words.size(), 73u);
    EXPECT_EQ(words[71].text, "L72");
    EXPECT_EQ(words[71].page, 0);
    EXPECT_EQ(words[72].page, 1);
    EXPECT_NEAR(words[71].y_min - words[0].y_min, 71 * line, tolerance);
}

TEST(PdfCommands, TheFormLengthCommandsSetTheFanfoldSheet) {
    // A zero after ESC "C" means that inches follow, so 11 gives 792 points. Without it the byte
    // counts lines: 0x21 is 33, or 396 points. That length stays in force for the third sheet,
    // where no command repeats it.
    const std::string pdf = render(esc(std::string("C\x00\x0B", 3)) + "ELEVEN\x0C" + esc("C\x21") +
                                       "THIRTY-THREE\x0C"
                                       "THIRTY-THREE",
                                   PaperSize::fanfold);
    EXPECT_EQ(test::pdf_page_heights(pdf), (std::vector<double>{792, 396, 396}));
}

}  // namespace
}  // namespace velmora
