// Printouts of other programs as they come out in the PDF: national
// characters, tab columns, bit-image dots and form lengths, read back
// through pdftotext and counted in pdftoppm's raster.
#include "escp/escp_layout.h"
#include "escp/page_format.h"
#include "escp/printer_font.h"
#include "escp/render.h"
#include "tests/escp/command_bytes.h"
#include "tests/escp/pdf_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::GrayImage;

constexpr double a4_left = 9.638;  // points: the 8-inch line centred on A4
// Line n of a page, counted from 0, has its top at a4_top + n * 12 while the spacing is 1/6 inch.
constexpr double a4_top = 36;
constexpr double cell = 7.2;  // points, 1/10 inch
constexpr double tolerance = 0.05;

using test::bytes;
using test::esc;

const PrinterFont& font() {
    static const PrinterFont printer_font;
    return printer_font;
}

std::string render(const std::string& stream, PaperSize paper = PaperSize::a4) {
    const PageGeometry page = page_geometry(paper);
    return render_pdf(lay_out_escp(stream, page).pages, page, font());
}

// There are 72 points to the inch, so 36 points at 300 dpi give pixel 150.
int pixel(double points, int dpi) { return static_cast<int>(std::lround(points * dpi / 72)); }

// The dots of a bit image in a rectangle of the raster: separate blobs of ink.
struct Blobs {
    int count = 0;
    // All four stay -1 when no ink is found. Right and bottom name the last inked pixel, so a
    // width is right - left + 1.
    int left = -1;  // pixel columns and rows of the ink
    int right = -1;
    int top = -1;
    int bottom = -1;
};

// Counts by flood fill: an inked pixel not yet seen starts a blob, and an explicit stack spreads
// it over its neighbours. The bounds enclose all blobs together. The rectangle is half-open and
// must lie inside the image, since darkness is read without a bounds check.
Blobs blobs(const GrayImage& image, int x_from, int y_from, int x_to, int y_to) {
    std::vector<bool> seen(static_cast<std::size_t>(image.width) * image.height);
    const auto inked = [&](int x, int y) {
        // Pixels must be more than half dark, so that pale edges left by smoothing do not join
        // neighbouring dots.
        return x >= x_from && x < x_to && y >= y_from && y < y_to && image.darkness(x, y) > 128;
    };
    Blobs found;
    for (int y = y_from; y < y_to; ++y) {
        for (int x = x_from; x < x_to; ++x) {
            if (!inked(x, y) || seen[y * image.width + x]) continue;
            ++found.count;
            std::vector<std::pair<int, int>> todo = {{x, y}};
            // Marked when pushed, not when popped, or a pixel with several inked neighbours could
            // go on the stack more than once.
            seen[y * image.width + x] = true;
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                found.left = found.left < 0 ? px : std::min(found.left, px);
                found.right = std::max(found.right, px);
                found.top = found.top < 0 ? py : std::min(found.top, py);
                found.bottom = std::max(found.bottom, py);
                // Diagonal neighbours are left out: dots that touch just at a corner count as two.
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    // inked comes first, as it keeps the neighbour within the rectangle before
                    // seen is indexed with it.
                    if (inked(px + dx, py + dy) && !seen[(py + dy) * image.width + px + dx]) {
                        seen[(py + dy) * image.width + px + dx] = true;
                        todo.push_back({px + dx, py + dy});
                    }
                }
            }
        }
    }
    return found;
}

// Counts the marker in the raw bytes of the file, which finds images only while their dictionaries
// are written uncompressed.
std::size_t image_objects(const std::string& pdf) {
    std::size_t images = 0;
    for (std::size_t at = 0; (at = pdf.find("/Subtype /Image", at)) != std::string::npos; ++at) {
        ++images;
    }
    return images;
}

TEST(PdfPrintouts, TheGermanSetPrintsUmlautsForBrackets) {
    const std::vector<test::PdfWord> words =
        test::pdf_words(render(esc("R\x02") + "@[\\]{|}~" + esc(bytes({'R', 0})) + " [x]"));
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, "§ÄÖÜäöüß");
    EXPECT_EQ(words[1].text, "[x]");
    EXPECT_NEAR(words[0].x_max - words[0].x_min, 8 * cell, tolerance);
}

// The 3, 0 is the number of parameter bytes that follow, low byte first: 1, 29 and 16 assign the
// character set 29, 16 to table 1. No ESC t selects a table here, so table 1 has to be the one in
// use already.
TEST(PdfPrintouts, PC858PrintsTheEuroSign) {
    const std::vector<test::PdfWord> words =
        test::pdf_words(render(esc(bytes({'(', 't', 3, 0, 1, 29, 16})) + "12,50 \xD5"));
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1].text, "€");
}

TEST(PdfPrintouts, TabStopsSetTheColumns) {
    const std::vector<test::PdfWord> words =
        test::pdf_words(render(esc("D") + bytes({0x0A, 0x14, 0x23, 0x32, 0}) + "A\tB\tC\tD\tE"));
    // The stops 0x0A, 0x14, 0x23 and 0x32 of the stream, after the left margin: E belongs at 9.638
    // + 50 * 7.2 = 369.638 points.
    const int columns[] = {0, 10, 20, 35, 50};
    ASSERT_EQ(words.size(), std::size(columns));
    for (std::size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(words[i].text);
        EXPECT_NEAR(words[i].x_min, a4_left + columns[i] * cell, tolerance);
    }
}

TEST(PdfPrintouts, ABitImageIsDrawnDotForDot) {
    // ESC K: 60 dots per inch across, 72 down; four dots in every other
    // column, each a dot of its own.
    std::string columns;
    // 0xAA has bits 7, 5, 3 and 1 set, which are rows 0, 2, 4 and 6 from the top. With a blank
    // column after each inked one, no two dots touch.
    for (int i = 0; i < 40; ++i) columns += static_cast<char>(i % 2 == 0 ? 0xAA : 0x00);
    const std::string pdf = render("AB" + esc(bytes({'K', 40, 0})) + columns + "C");
    constexpr int dpi = 300;
    const GrayImage image = test::pdf_raster(pdf, dpi);
    const double left = a4_left + 2 * cell;
    const Blobs dots = blobs(image, pixel(left, dpi), pixel(a4_top, dpi),
                             pixel(left + 40 * 1.2, dpi), pixel(a4_top + 12, dpi));
    EXPECT_EQ(dots.count, 20 * 4);
    EXPECT_NEAR(dots.left, pixel(left, dpi), 1);
    EXPECT_NEAR(dots.top, pixel(a4_top, dpi), 1);
    // The last dot is in column 38, row 6: 1/60 by 1/72 inch each.
    EXPECT_NEAR(dots.right, pixel(left + 39 * 1.2, dpi) - 1, 1);
    EXPECT_NEAR(dots.bottom, pixel(a4_top + 7, dpi) - 1, 1);
    // The text goes on where the image ends.
    const std::vector<test::PdfWord> words = test::pdf_words(pdf);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_NEAR(words[1].x_min, left + 40 * 1.2, tolerance);
}

TEST(PdfPrintouts, ImagesOffTheDotGridOfOthersKeepTheirPlace) {
    // A 60-dpi dot, 1/120 inch of space, another: the second lies between
    // the columns of the first image.
    const std::string pdf = render(esc(bytes({'K', 1, 0, 0x80})) + esc(bytes({'\\', 1, 0})) +
                                   esc(bytes({'K', 1, 0, 0xC0})));
    // The second image begins 1.8 points from the left, one and a half columns of 1.2 points, so
    // it does not fit the first one's grid and needs an image of its own.
    EXPECT_EQ(image_objects(pdf), 2u);
    constexpr int dpi = 600;
    const GrayImage image = test::pdf_raster(pdf, dpi);
    const int top = pixel(a4_top, dpi);
    // The first dot ends at 1.2 points and the second starts at 1.8, so 1.5 parts them. 20 rows at
    // 600 dpi are 2.4 points, enough for the two stacked dots of 0xC0, which touch and count as
    // one blob.
    const Blobs first = blobs(image, 0, top, pixel(a4_left + 1.5, dpi), top + 20);
    const Blobs second = blobs(image, pixel(a4_left + 1.5, dpi), top, image.width, top + 20);
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 1);
    EXPECT_NEAR(first.left, pixel(a4_left, dpi), 1);
    EXPECT_NEAR(second.left, pixel(a4_left + 1.2 + 0.6, dpi), 1);
    EXPECT_NEAR(second.right + 1 - second.left, pixel(1.2, dpi), 1);
}

TEST(PdfPrintouts, DotsOf24And9PinImagesAtTheirDensity) {
    // ESC * 39: 180 dots per inch each way, 24 a column; ESC ^: the ninth
    // dot of a 9-pin column, 8/72 inch below the top.
    std::string columns;
    // The empty column needs std::string(3, '\0'): a literal of zero bytes would end at its first
    // one and add nothing.
    for (int i = 0; i < 10; ++i) columns += i % 2 == 0 ? "\xAA\xAA\xAA" : std::string(3, '\0');
    const std::string pdf = render(esc(bytes({'*', 39, 10, 0})) + columns + "\r\n" +
                                   esc(bytes({'^', 0, 1, 0, 0x00, 0x80})));
    constexpr int dpi = 720;
    const GrayImage image = test::pdf_raster(pdf, dpi);
    const Blobs dots24 = blobs(image, 0, pixel(a4_top, dpi), image.width, pixel(a4_top + 12, dpi));
    EXPECT_EQ(dots24.count, 5 * 12);
    // The lowest bit of 0xAA is clear, so the last inked row is the 23rd of 24: 23/180 inch is 9.2
    // points, or 92 pixels.
    EXPECT_NEAR(dots24.bottom - dots24.top + 1, pixel(23 * 72.0 / 180, dpi), 1);
    const Blobs dot9 =
        blobs(image, 0, pixel(a4_top + 12, dpi), image.width, pixel(a4_top + 24, dpi));
    EXPECT_EQ(dot9.count, 1);
    EXPECT_NEAR(dot9.top, pixel(a4_top + 12 + 8, dpi), 1);
    EXPECT_NEAR(dot9.right - dot9.left + 1, pixel(1.2, dpi), 1);
}

TEST(PdfPrintouts, APageOfGraphicsIsOneImageAndSmallerThanItsPng) {
    // 94 bands of 8 dots at 72 per inch, 1/9 inch apart: the whole sheet.
    std::string stream = esc("3\x18");
    std::uint32_t noise = 12345;
    for (int band = 0; band < 94; ++band) {
        stream += esc(bytes({'*', 5, 0x40, 0x02}));  // 576 columns: 8 inches
        for (int column = 0; column < 576; ++column) {
            noise = noise * 1103515245 + 12345;
            stream += static_cast<char>(noise >> 24);
        }
        stream += "\r\n";
    }
    const PageGeometry page = page_geometry(PaperSize::a4);
    const EscpLayout layout = lay_out_escp(stream, page);
    ASSERT_EQ(layout.pages.size(), 1u);
    const std::string pdf = render_pdf(layout.pages, page, font());
    EXPECT_EQ(image_objects(pdf), 1u);
    const std::string png = render_png(layout.pages[0], page, font(), 150);
    EXPECT_LT(pdf.size(), png.size());
}

TEST(PdfPrintouts, DoubleHeightAndScriptsChangeTheHeightOfTheInk) {
    // Line 1: double height; line 3: superscript, normal, subscript.
    const std::string pdf =
        render(esc("w1") + "HHHH" + esc(bytes({'w', 0})) + "\r\n\n" + esc(bytes({'S', 0})) +
               "HHHH" + esc("T") + "HHHH" + esc("S1") + "HHHH" + esc("T"));
    constexpr int dpi = 300;
    const GrayImage image = test::pdf_raster(pdf, dpi);
    // The ink of four capitals starting at a column, in a band of lines.
    const auto ink = [&](int column, int first_line, int lines) {
        return blobs(image, pixel(a4_left + column * cell, dpi),
                     pixel(a4_top + first_line * 12, dpi),
                     pixel(a4_left + (column + 4) * cell, dpi),
                     pixel(a4_top + (first_line + lines) * 12, dpi));
    };
    const Blobs normal = ink(4, 2, 1);
    const Blobs double_height = ink(0, 0, 2);
    const Blobs superscript = ink(0, 2, 1);
    const Blobs subscript = ink(8, 2, 1);
    const int height = normal.bottom - normal.top + 1;
    // An empty rectangle gives -1 - -1 + 1 = 1, so this also proves that the normal letters were
    // found before the others are measured against them.
    ASSERT_GT(height, 20);
    EXPECT_NEAR(double_height.bottom - double_height.top + 1, 2 * height, 3);
    EXPECT_GT(double_height.bottom, pixel(a4_top + 12, dpi));  // down into the next line
    EXPECT_EQ(double_height.count, 4);
    for (const Blobs* script : {&superscript, &subscript}) {
        EXPECT_EQ(script->count, 4);
        EXPECT_NEAR(script->bottom - script->top + 1, height * 2 / 3, 3);
    }
    // A superscript keeps about the top of normal letters and ends higher. A subscript starts
    // lower and sinks below their bottom, but must stop before the next line at 72 points, pixel
    // 300.
    EXPECT_LT(superscript.top, normal.top + 2);
    EXPECT_LT(superscript.bottom, normal.bottom - height / 4);
    EXPECT_GT(subscript.top, normal.top + height / 4);
    EXPECT_GT(subscript.bottom, normal.bottom);
    EXPECT_LT(subscript.bottom, pixel(a4_top + 3 * 12, dpi));
    // Still text, every character of it.
    std::string text;
    // Joining the words makes the check independent of where pdftotext splits the line.
    for (const test::PdfWord& word : test::pdf_words(pdf)) text += word.text;
    EXPECT_EQ(text, std::string(16, 'H'));
}

TEST(PdfPrintouts, FormLengthsOnA4) {
    // 3 inches at 1/6 inch a line are 18 lines, so L19 is the first line of the second sheet.
    std::string stream = esc(bytes({'C', 0, 3}));
    for (int i = 1; i <= 19; ++i) stream += "L" + std::to_string(i) + "\r\n";
    // The length changes to 12 inches in the middle of the second sheet. The form feed after it
    // must still begin just one new sheet, which puts TOP on page 2, counted from 0.
    stream += esc(bytes({'C', 0, 12}));
    const std::string pdf = render(stream + "\x0C" + "TOP");
    const std::vector<test::PdfWord> words = test::pdf_words(pdf);
    ASSERT_EQ(words.size(), 20u);
    EXPECT_EQ(words[17].text, "L18");
    EXPECT_EQ(words[17].page, 0);
    EXPECT_NEAR(words[17].y_min - words[0].y_min, 17 * 12, tolerance);
    EXPECT_EQ(words[18].page, 1);
    EXPECT_NEAR(words[18].y_min, words[0].y_min, tolerance);
    EXPECT_EQ(words[19].text, "TOP");
    EXPECT_EQ(words[19].page, 2);
    EXPECT_EQ(test::pdf_page_count(pdf), 3);
}

}  // namespace
}  // namespace velmora
