#include "escp/page_format.h"

#include <cmath>

namespace velmora {

namespace {

constexpr double points_per_inch = 72;
constexpr double line_width = 8 * points_per_inch;  // 80 columns at 10 cpi
constexpr double line_height = points_per_inch / 6;
// Half an inch above and below: what office printers leave unprinted anyway.
constexpr double vertical_margin = points_per_inch / 2;

PageGeometry geometry(double width, double height) {
    PageGeometry page;
    page.width = width;
    page.height = height;
    // Centred, so A4's narrow sheet still takes all 80 columns.
    page.left = (width - line_width) / 2;
    page.top = vertical_margin;
    page.lines_per_page =
        static_cast<int>(std::floor((height - 2 * vertical_margin) / line_height));
    return page;
}

}  // namespace

std::optional<PaperSize> paper_size_from_name(std::string_view name) {
    if (name == "a4") return PaperSize::a4;
    if (name == "letter") return PaperSize::letter;
    if (name == "fanfold") return PaperSize::fanfold;
    return std::nullopt;
}

PageGeometry page_geometry(PaperSize size) {
    switch (size) {
    case PaperSize::letter:
        return geometry(8.5 * points_per_inch, 11 * points_per_inch);
    case PaperSize::fanfold:
        return geometry(8.5 * points_per_inch, 12 * points_per_inch);
    case PaperSize::a4:
        break;
    }
    return geometry(210 / 25.4 * points_per_inch, 297 / 25.4 * points_per_inch);
}

}  // namespace velmora
