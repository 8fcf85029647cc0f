#pragma once

#include <optional>
#include <string_view>

namespace velmora {

enum class PaperSize { a4, letter, fanfold };

// "a4", "letter" or "fanfold" (8.5 x 12 inch continuous paper).
std::optional<PaperSize> paper_size_from_name(std::string_view name);

// Where the printer's lines fall on a sheet, in points (1/72 inch).
struct PageGeometry {
    double width = 0;
    double height = 0;
    double left = 0;         // left edge of column 1
    double top = 0;          // top edge of the first line
    int lines_per_page = 0;  // at 6 lines per inch
};

PageGeometry page_geometry(PaperSize size);

}  // namespace velmora
