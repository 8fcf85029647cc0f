#pragma once

#include "escp/character_tables.h"
#include "escp/page_format.h"
#include "escp/pin_model.h"
#include "escp/raster_decoder.h"
#include "escp/sheet.h"
#include "escp/user_characters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora {

enum class Pitch { pica, elite, micron };  // 10, 12 and 15 characters per inch

// What the type commands select; ESC "@" brings back these defaults.
struct TypeSettings {
    Pitch pitch = Pitch::pica;
    bool condensed = false;
    bool double_width = false;   // ESC W, ESC !: until cancelled
    bool one_line_wide = false;  // SO: until the line ends
    bool emphasised = false;
    bool double_strike = false;
    bool italic = false;
    bool underline = false;
    bool double_height = false;
    std::uint8_t script = 0;  // style_superscript, style_subscript or 0
    int extra_space = 0;      // ESC SP: units after every character
    int fixed_width = 0;      // ESC X, ESC c: the width of every character; 0: by pitch
    Ink ink = black_ink;      // ESC r
};

// An ESC/P2 unit of ESC ( U: value * times / per feed units, or units
// across.
struct Esc2Unit {
    long times = 1;
    long per = 1;
    // Kept within 2^24 units (about 7,700 inches down) either way.
    int scaled(long value) const {
        return static_cast<int>(std::clamp(value * times / per, -(1L << 24), 1L << 24));
    }
};
inline constexpr Esc2Unit default_esc2_unit = {feed_units_per_inch, 360};  // 1/360 inch

// How a bit-image command's data is printed.
struct ImageDensity {
    int dots_per_inch = 0;  // across
    int rows = 0;           // dots a column
    int rows_per_inch = 0;
};

// ESC ( D: the spacing of ESC i's dots, across and down, in 1/base inch.
struct RasterResolution {
    long base = 360;
    long down = 1;
    long across = 1;
};

inline constexpr std::array<std::uint8_t, 4> default_image_modes = {0, 1, 2, 3};

// Where the printer prints next and what it has printed on the current
// sheet; hands each finished sheet on.
class PrintHead {
public:
    PrintHead(const PageGeometry& page, const PinModel& pins, SheetSink sink);

    const PinModel pins;

    TypeSettings type;
    CharacterTables tables;
    UserCharacters user_characters;
    // The ESC * densities of ESC K, L, Y and Z, as ESC ? reassigns them.
    std::array<std::uint8_t, 4> image_modes = default_image_modes;
    // ESC ( U: for vertical positions and for the page length.
    Esc2Unit vertical_unit = default_esc2_unit;
    Esc2Unit page_unit = default_esc2_unit;
    // ESC ( U for ESC ( $, in units across.
    Esc2Unit horizontal_unit = {units_per_inch, 360};
    RasterResolution raster_resolution;

    void print(std::uint8_t byte);
    void carriage_return();
    // Down one line at the line spacing and back to the left margin.
    void line_feed();
    // Down by feed units; the print position stays.
    void feed(int units);
    // Up by feed units, never above the top of the form.
    void reverse_feed(int units);
    // To feed units from the top of the form, down or up.
    void move_down_to(int units);
    void form_feed();
    void backspace();
    void tab();
    void vertical_tab();
    // Absolute from the left margin, or relative to the print position;
    // ignored when it leaves the margins.
    void move_to(int units);
    void move_by(int units);
    // A bit image at the print position, which moves over its width; what
    // would pass the right margin is not printed.
    void print_image(const ImageDensity& density, std::string_view data);
    // A bit image whose dots are not drawn: the print position moves over it.
    void pass_image(int columns, int dots_per_inch);
    void pass_width(long units);
    // Raster rows at the print position in the current ink, rows_per_inch
    // down and dots_per_inch across; what would pass the right margin is not
    // printed.
    void print_raster(const RasterColours& colours, int dots_per_inch, int rows_per_inch);

    void set_line_spacing(int units) { line_spacing_ = units; }
    int line_spacing() const { return line_spacing_; }
    // In columns of the current pitch; ignored when it leaves no room.
    void set_left_margin(int columns);
    void set_right_margin(int columns);
    void set_form_length(int units);
    // ESC N: the last lines of every form are left blank; 0 cancels.
    void set_perforation_skip(int lines);
    // ESC D: in columns of the current pitch, from the left margin.
    void set_tab_stops(std::string_view columns);
    // ESC B, ESC b: in lines of the current spacing, from the top of the form.
    void set_vertical_tabs(int channel, std::string_view lines);
    void select_vertical_channel(int channel);
    void reset();

    // The end of the printout.
    void finish();

private:
    int character_width() const;
    void print_user_character(const BitImage& dots);
    int pitch_width() const;
    // Before ink reaches the paper: the print position goes on to the page
    // it lies on, and to the sheet of that page; returns its row on the sheet.
    int place_text();
    int place_image(int height);
    int place(int height);
    void hand_on_sheet();
    void end_page();

    PageGeometry page_;
    SheetSink sink_;
    Sheet sheet_;  // its form_length is the length of the page being printed
    // Blank sheets waiting for a printed one behind them: runs of equal
    // form length, so a printout of form feeds takes no memory.
    struct BlankRun {
        int form_length = 0;
        long count = 0;
    };
    std::vector<BlankRun> blank_sheets_;
    int x_ = 0;
    // From the top of the page; feeds may take it past the page's end, and
    // the next ink then goes on to the page it lies on.
    int form_y_ = 0;
    int sheet_top_ = 0;  // where on the page the sheet being printed begins
    int line_spacing_ = line_pitch;
    int left_margin_ = 0;
    int right_margin_ = line_units;
    int perforation_skip_ = 0;  // feed units
    // Tab stops in units from the left margin; none set: every 8 characters.
    bool default_tabs_ = true;
    std::vector<int> tab_stops_;
    // Vertical tab stops in feed units from the top of the form, by channel.
    std::array<std::vector<int>, 8> vertical_tabs_;
    int vertical_channel_ = 0;
};

}  // namespace velmora
