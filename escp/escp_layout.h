#pragma once

#include "escp/page_format.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Horizontal positions are kept in 1/720 inch, the unit in which every
// pitch and every bit-image density is a whole number, so a line can mix
// them without drift.
inline constexpr int units_per_inch = 720;
inline constexpr int normal_width = 72;                // 10 characters per inch
inline constexpr int elite_width = 60;                 // 12 per inch
inline constexpr int micron_width = 48;                // 15 per inch
inline constexpr int condensed_width = 42;             // 720/42, about 17.14 per inch
inline constexpr int condensed_elite_width = 36;       // 20 per inch
inline constexpr int line_units = 8 * units_per_inch;  // 80 normal columns

// How a character is printed beyond its cell; double width is in the cell.
enum GlyphStyle : std::uint8_t {
    style_plain = 0,
    style_bold = 1,  // emphasised or double-strike
    style_italic = 2,
    style_underline = 4,
    style_double_height = 8,  // reaching down over the next line
    style_superscript = 16,   // two thirds high, at the top of the line
    style_subscript = 32,     // two thirds high, at its foot
};

// One printed character in its cell, as the character table gave it.
struct PlacedGlyph {
    char32_t character = 0;
    int y = 0;      // top of its line, in feed units from the top of the form
    int x = 0;      // left edge of the cell, in units from the start of the line
    int width = 0;  // the cell's width in units
    std::uint8_t style = style_plain;

    bool operator==(const PlacedGlyph&) const = default;
};

// Bit-image columns printed side by side at one density: black dots.
struct BitImage {
    int y = 0;             // the top row of dots, in feed units from the top of the form
    int x = 0;             // left edge of the first column, in units from the start of the line
    int column_width = 0;  // units from one column to the next
    int rows = 0;          // dots a column: 8, 9, 24 or 48
    int rows_per_inch = 0;
    // (rows + 7) / 8 bytes a column; the top dot is the high bit of the first.
    std::vector<std::uint8_t> columns;

    int bytes_per_column() const { return (rows + 7) / 8; }
    int column_count() const { return static_cast<int>(columns.size()) / bytes_per_column(); }
    bool dot(int column, int row) const {
        return columns[column * bytes_per_column() + row / 8] & (0x80 >> (row % 8));
    }
    bool operator==(const BitImage&) const = default;
};

// One sheet: its characters in the order they were printed, and its bit
// images, each run of adjacent columns as one.
struct EscpPage {
    std::vector<PlacedGlyph> glyphs;
    int form_length = 0;  // feed units, as the form length commands left it
    std::vector<BitImage> images;

    bool operator==(const EscpPage&) const = default;
};

// Reads a printout as an Epson ESC/P dot-matrix printer with an 8-inch line
// prints it and hands on each sheet as soon as it is done, so no more than
// one sheet is held however long the printout. Sheets in print order; a
// blank sheet between printed ones is kept, sheets after the last printed
// character are not. A character that would pass the right margin goes to
// the start of the next line, and a line that does not fit on the form to
// the top of the next, as on a printer. The commands understood are those
// of escp_commands.cpp.
class EscpInterpreter {
public:
    using PageSink = std::function<void(const EscpPage&)>;

    EscpInterpreter(const PageGeometry& page, PageSink sink);
    ~EscpInterpreter();
    EscpInterpreter(const EscpInterpreter&) = delete;
    EscpInterpreter& operator=(const EscpInterpreter&) = delete;

    // Any piece of the printout; a command may be split across pieces.
    void feed(std::string_view bytes);
    // The end of the printout: hands on the last printed sheet.
    void finish();

    // Control bytes and ESC commands read but not acted on, by name
    // ("BEL (0x07)", "ESC x (0x1B 0x78)"), with how often they came.
    const std::map<std::string, int>& ignored() const;

private:
    class Parser;
    std::unique_ptr<Parser> parser_;
};

// A whole printout at once.
struct EscpLayout {
    std::vector<EscpPage> pages;
    std::map<std::string, int> ignored;
};
EscpLayout lay_out_escp(std::string_view stream, const PageGeometry& page);

// "Nicht ausgewertete Steuerzeichen: ..." for standard error; empty when
// nothing was ignored.
std::string ignored_summary(const std::map<std::string, int>& ignored);

}  // namespace velmora
