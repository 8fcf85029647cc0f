#pragma once

#include <cstdint>
#include <functional>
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

// The inks of the colour printers, as ESC r and the raster commands name
// them: magenta 1, cyan 2, yellow 4, and their mixtures up to 6; 0 is black.
// 0x10 added: the light ink of that colour.
using Ink = std::uint8_t;
inline constexpr Ink black_ink = 0;

// An ink's colour on white paper.
struct InkColour {
    double red = 0;
    double green = 0;
    double blue = 0;
};
constexpr InkColour colour_of(Ink ink) {
    const double through = (ink & 0x10) ? 0.5 : 0;  // a light ink lets half the light through
    if ((ink & 7) == 0) return {through, through, through};
    return {(ink & 2) ? through : 1, (ink & 1) ? through : 1, (ink & 4) ? through : 1};
}

// One printed character in its cell, as the character table gave it.
struct PlacedGlyph {
    char32_t character = 0;
    int y = 0;      // top of its line, in feed units from the top of the sheet
    int x = 0;      // left edge of the cell, in units from the start of the line
    int width = 0;  // the cell's width in units
    std::uint8_t style = style_plain;
    Ink ink = black_ink;

    bool operator==(const PlacedGlyph&) const = default;
};

// Bit-image columns printed side by side at one density: dots of one ink.
struct BitImage {
    int y = 0;             // the top row of dots, in feed units from the top of the sheet
    int x = 0;             // left edge of the first column, in units from the start of the line
    int column_width = 0;  // units from one column to the next
    int rows = 0;          // dots a column: 8, 9, 24 or 48
    int rows_per_inch = 0;
    // (rows + 7) / 8 bytes a column; the top dot is the high bit of the first.
    std::vector<std::uint8_t> columns;
    Ink ink = black_ink;

    int bytes_per_column() const { return (rows + 7) / 8; }
    int column_count() const { return static_cast<int>(columns.size()) / bytes_per_column(); }
    bool dot(int column, int row) const {
        return columns[column * bytes_per_column() + row / 8] & (0x80 >> (row % 8));
    }
    bool operator==(const BitImage&) const = default;
};

// One sheet: its characters in the order they were printed, and its bit
// images, each run of adjacent columns as one.
struct Sheet {
    std::vector<PlacedGlyph> glyphs;
    int form_length = 0;  // feed units, as the form length commands left it
    std::vector<BitImage> images;
    int top = 0;  // feed units from the sheet's top edge to where its lines begin

    bool operator==(const Sheet&) const = default;
};

// Where each sheet goes as soon as it is done.
using SheetSink = std::function<void(const Sheet&)>;

}  // namespace velmora
