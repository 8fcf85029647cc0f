#include "escp/escp_layout.h"
#include "escp/page_format.h"
#include "escp/printer_font.h"
#include "escp/render.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace velmora {
namespace {

struct SurfaceFree {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Image = std::unique_ptr<cairo_surface_t, SurfaceFree>;

Image decode_png(const std::string& png) {
    // Cairo asks for the PNG piece by piece, so the position has to last from one call of the
    // reader to the next.
    struct Reader {
        const std::string& bytes;
        std::size_t at = 0;
    } reader{png};
    Image image(cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto* r = static_cast<Reader*>(closure);
            // A request for more than is left counts as a read error, so a PNG cut short leaves a
            // surface whose status fails the check below.
            if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
            std::copy_n(r->bytes.data() + r->at, length, data);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader));
    // This has to be EXPECT: the ASSERT macros return without a value, which a function returning
    // an Image does not allow.
    EXPECT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
    return image;
}

// Darkness 0 (white) to 255 (black) of the green channel.
int darkness(cairo_surface_t* image, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // Rows lie stride bytes apart, which may be more than 4 * width. Read as a whole 32-bit
    // number, a pixel has green in bits 8 to 15 whatever the byte order.
    const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x);
    return 255 - static_cast<int>((pixel >> 8) & 0xFF);
}

const PrinterFont& font() {
    static const PrinterFont printer_font;
    return printer_font;
}

std::vector<std::string> render(const std::string& stream, PaperSize paper, int dpi) {
    // One PNG per sheet, and a blank one for a stream without any.
    const PageGeometry page = page_geometry(paper);
    const EscpLayout layout = lay_out_escp(stream, page);
    if (layout.pages.empty())
        return {render_png(Sheet{{}, page.form_length, {}}, page, font(), dpi)};
    std::vector<std::string> pngs;
    for (const Sheet& sheet : layout.pages) pngs.push_back(render_png(sheet, page, font(), dpi));
    return pngs;
}

TEST(Png, SheetSizeFollowsPaperAndResolution) {
    // A4 is 595.276 by 841.89 points, at 100 dpi 826.8 by 1169.3 pixels. The 827 by 1170 expected
    // shows that a part of a pixel counts as a whole one.
    const struct {
        PaperSize paper;
        int dpi;
        int width;
        int height;
    } cases[] = {{PaperSize::a4, 100, 827, 1170},
                 {PaperSize::letter, 100, 850, 1100},
                 {PaperSize::fanfold, 200, 1700, 2400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        const auto pngs = render("A", c.paper, c.dpi);
        ASSERT_EQ(pngs.size(), 1u);
        const Image image = decode_png(pngs[0]);
        EXPECT_EQ(cairo_image_surface_get_width(image.get()), c.width);
        EXPECT_EQ(cairo_image_surface_get_height(image.get()), c.height);
    }
}

// The pHYs chunk after the header: dots per metre across and down, the
// metre as unit; the file still decodes.
TEST(Png, SaysItsDensity) {
    for (const int dpi : {72, 150, 600}) {
        SCOPED_TRACE(dpi);
        const std::string png = render("A", PaperSize::a4, dpi).at(0);
        const std::size_t at = png.find("pHYs");
        ASSERT_EQ(at, 8u + 25u + 4u);
        const auto number = [&png](std::size_t from) {
            std::uint32_t value = 0;
            for (std::size_t i = from; i < from + 4; ++i) {
                value = value << 8 | static_cast<std::uint8_t>(png[i]);
            }
            return value;
        };
        const auto per_metre = static_cast<std::uint32_t>(std::lround(dpi / 0.0254));
        EXPECT_EQ(number(at + 4), per_metre);
        EXPECT_EQ(number(at + 8), per_metre);
        EXPECT_EQ(png[at + 12], '\1');
        EXPECT_NE(decode_png(png), nullptr);
    }
}

TEST(Png, OneImagePerSheet) {
    EXPECT_EQ(render("A\x0C"
                     "B\x0C"
                     "C\x0C",
                     PaperSize::a4, 50)
                  .size(),
              3u);
    EXPECT_EQ(render("", PaperSize::a4, 50).size(), 1u);
}

TEST(Png, AFullBlockInkIsInItsCell) {
    // "█" in column 11 of line 3 at 120 dpi: the cell is 12 x 20 pixels.
    const auto pngs = render("\r\n\r\n          \xDB", PaperSize::letter, 120);
    const Image image = decode_png(pngs.at(0));
    const int left = 30 + 10 * 12;  // letter: a quarter inch margin
    const int top = 2 * 20;         // an 11-inch page from the top edge
    EXPECT_GT(darkness(image.get(), left + 6, top + 10), 200);
    EXPECT_LT(darkness(image.get(), left - 6, top + 10), 10);
    EXPECT_LT(darkness(image.get(), left + 18, top + 10), 10);
}

// The ink of each pixel column across the line, summed over its height.
std::vector<int> column_ink(cairo_surface_t* image, int x_from, int x_to, int y_from, int y_to) {
    std::vector<int> ink;
    for (int x = x_from; x < x_to; ++x) {
        int sum = 0;
        for (int y = y_from; y < y_to; ++y) sum += darkness(image, x, y);
        ink.push_back(sum);
    }
    return ink;
}

TEST(Png, RulesJoinWithoutSeams) {
    // 30 "─" and 30 "═" at 10 cpi, then condensed, on A4 at 97 dpi, so that
    // the cell edges fall between pixels.
    const std::string run_single(30, '\xC4');
    const std::string run_double(30, '\xCD');
    const std::string stream = run_single + "\r\n" + run_double + "\r\n\x0F" + run_single + "\r\n" +
                               run_double + "\x12\r\n";
    // A cell of 7.2 points is 9.7 pixels wide here and a condensed one about 5.66, so joints land
    // at changing fractions of a pixel.
    constexpr int dpi = 97;
    const Image image = decode_png(render(stream, PaperSize::a4, dpi).at(0));
    const double pixels_per_point = dpi / 72.0;
    const double left = page_geometry(PaperSize::a4).left * pixels_per_point;
    const struct {
        int line;
        double cell;  // points
    } runs[] = {{0, 7.2}, {1, 7.2}, {2, 4.2}, {3, 4.2}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.line);
        const int top = static_cast<int>((36 + run.line * 12) * pixels_per_point);
        const int bottom = static_cast<int>((36 + (run.line + 1) * 12) * pixels_per_point);
        // The outermost pixel columns may be only partly covered by the rule, so both ends are
        // drawn in a little.
        const int x_from = static_cast<int>(std::ceil(left)) + 1;
        const int x_to = static_cast<int>(left + 30 * run.cell * pixels_per_point) - 1;
        std::vector<int> ink = column_ink(image.get(), x_from, x_to, top, bottom);
        std::vector<int> sorted = ink;
        std::sort(sorted.begin(), sorted.end());
        // The median stands for an unbroken column: a few lighter ones at the joints hardly shift
        // it. The sorted copy leaves ink in order, so that a failure names its pixel column.
        const int median = sorted[sorted.size() / 2];
        // Without ink the median would be 0, and the comparison below would pass for each column.
        ASSERT_GT(median, 200);  // the rule is there
        for (std::size_t i = 0; i < ink.size(); ++i) {
            SCOPED_TRACE(x_from + static_cast<int>(i));
            EXPECT_GE(ink[i], median * 9 / 10);
        }
    }
}

}  // namespace
}  // namespace velmora
