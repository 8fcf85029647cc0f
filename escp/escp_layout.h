#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Horizontal positions are kept in 1/120 inch, the unit in which both
// pitches are whole numbers, so a line can mix them without drift.
inline constexpr int units_per_inch = 120;
inline constexpr int normal_width = 12;     // 10 characters per inch
inline constexpr int condensed_width = 7;   // 120/7, about 17.14 per inch
inline constexpr int line_units = 8 * units_per_inch;  // 80 normal columns

// One printed character: a CP437 byte 0x20 to 0xFF in its cell.
struct PlacedGlyph {
    std::uint8_t byte = 0;
    int line = 0;   // 0 is the first line of the page
    int x = 0;      // left edge of the cell, in units from the left margin
    int width = 0;  // normal_width or condensed_width

    bool operator==(const PlacedGlyph&) const = default;
};

struct EscpLayout {
    // Sheets in print order; a blank sheet between printed ones is kept,
    // sheets after the last printed character are not.
    std::vector<std::vector<PlacedGlyph>> pages;
    // Control bytes and ESC sequences the renderer does not act on, by name
    // ("BEL (0x07)", "ESC E (0x1B 0x45)"), with how often they came.
    std::map<std::string, int> ignored;
};

// Lays out the ESC/P subset of our printouts the way a 10-cpi dot-matrix
// printer with an 8-inch line prints it: 0x0F condensed on, 0x12 off,
// ESC "@" back to 10 cpi, CR to the left margin, LF one line down (the
// paper only), 0x0C to the top left of the next sheet. A character that
// would pass the end of the line goes to the start of the next line, and a
// line past the last of a sheet to the first of the next, as on a printer.
EscpLayout lay_out_escp(std::string_view stream, int lines_per_page);

// "Nicht ausgewertete Steuerzeichen: ..." for standard error; empty when
// nothing was ignored.
std::string ignored_summary(const EscpLayout& layout);

}  // namespace velmora
