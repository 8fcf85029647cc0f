#include "escp/page_format.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr double points_per_inch = 72;
constexpr double line_width = 8 * points_per_inch;  // 80 columns at 10 cpi
// Half an inch above the page at most: what office printers leave
// unprinted anyway.
constexpr double most_top_margin = points_per_inch / 2;
// A printer's page unless the printout sets another: 66 lines at 6 lines
// per inch.
constexpr int default_page = 11 * feed_units_per_inch;
// The longest form the printer takes: 22 inches.
constexpr int longest_form = 22 * feed_units_per_inch;

PageGeometry cut_sheet(double width, double height) {
    PageGeometry page;
    page.width = width;
    page.height = height;
    // Centred, so A4's narrow sheet still takes all 80 columns.
    page.left = (width - line_width) / 2;
    page.form_length = default_page;
    page.longest_form = longest_form;
    return page;
}

// A fanfold form is printed from its top edge to its bottom edge, as the
// printer does: 12 inches are 72 lines at 6 lines per inch.
PageGeometry continuous(double width, int inches) {
    PageGeometry page = cut_sheet(width, inches * points_per_inch);
    page.form_length = inches * feed_units_per_inch;
    page.continuous = true;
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
        case PaperSize::letter: return cut_sheet(8.5 * points_per_inch, 11 * points_per_inch);
        case PaperSize::fanfold: return continuous(8.5 * points_per_inch, 12);
        case PaperSize::a4: break;
    }
    return cut_sheet(210 / 25.4 * points_per_inch, 297 / 25.4 * points_per_inch);
}

double sheet_height(const PageGeometry& page, int form_length) {
    return page.continuous ? feed_points(form_length) : page.height;
}

int top_margin(const PageGeometry& page, int form_length) {
    if (page.continuous) return 0;
    const double points = std::clamp(page.height - feed_points(form_length), 0.0, most_top_margin);
    return static_cast<int>(points / points_per_inch * feed_units_per_inch);
}

int sheet_span(const PageGeometry& page, int form_length) {
    if (page.continuous || feed_points(form_length) <= page.height) return form_length;
    return static_cast<int>(page.height / points_per_inch * feed_units_per_inch);
}

}  // namespace velmora
