#pragma once

#include <optional>
#include <string_view>

namespace velmora {

enum class PaperSize { a4, letter, fanfold };

// "a4", "letter" or "fanfold" (8.5 x 12 inch continuous paper).
std::optional<PaperSize> paper_size_from_name(std::string_view name);

// Vertical positions are kept in 1/2160 inch, in which the 9-pin
// printers' 1/216 inch and every ESC/P2 unit (1/720 to 1/60 inch) are
// whole numbers.
inline constexpr int feed_units_per_inch = 2160;
// The 9-pin printers' unit of line spacing and paper feed.
inline constexpr int units_per_216th = feed_units_per_inch / 216;
inline constexpr int line_pitch = feed_units_per_inch / 6;  // 6 lines per inch

// Where the printer's lines fall on a sheet, in points (1/72 inch).
struct PageGeometry {
    double width = 0;
    double height = 0;
    double left = 0;  // left edge of column 1
    // The page the printer counts its lines in until a form length command
    // sets another, in feed units: 11 inches on a cut sheet, the whole form
    // of continuous paper.
    int form_length = 0;
    // The longest form the form length commands set: 22 inches. On a cut
    // sheet a longer form than the sheet goes on over the next sheet.
    int longest_form = 0;
    // Continuous paper: every sheet is as long as its form.
    bool continuous = false;
};

PageGeometry page_geometry(PaperSize size);

// The height in points of a sheet printed with this form length.
double sheet_height(const PageGeometry& page, int form_length);

// Where a page of this length begins on its sheet, in feed units: what the
// sheet leaves over the page, up to half an inch; nothing on continuous
// paper, which prints to its perforation.
int top_margin(const PageGeometry& page, int form_length);

// How much of a page of this length one sheet takes, in feed units: all of
// it unless the page is longer than a cut sheet.
int sheet_span(const PageGeometry& page, int form_length);

// Feed units as points.
constexpr double feed_points(int units) { return units * 72.0 / feed_units_per_inch; }

}  // namespace velmora
