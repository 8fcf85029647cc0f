#pragma once

#include "escp/escp_layout.h"

#include <cstdint>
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
};

// Where the printer prints next and what it has printed on the current
// sheet; hands each finished sheet on.
class PrintHead {
public:
    PrintHead(const PageGeometry& page, EscpInterpreter::PageSink sink);

    TypeSettings type;

    void print(std::uint8_t byte);
    void carriage_return();
    // Down one line at the line spacing and back to the left margin.
    void line_feed();
    // Down by feed units; the print position stays.
    void feed(int units);
    void form_feed();
    void backspace();
    void tab();
    // Absolute from the left margin, or relative to the print position;
    // ignored when it leaves the margins.
    void move_to(int units);
    void move_by(int units);
    // A bit image: the print position moves over its width.
    void pass_image(int columns, int dots_per_inch);

    void set_line_spacing(int units) { line_spacing_ = units; }
    int line_spacing() const { return line_spacing_; }
    // In columns of the current pitch; ignored when it leaves no room.
    void set_left_margin(int columns);
    void set_right_margin(int columns);
    void set_form_length(int units);
    void reset();

    // The end of the printout.
    void finish();

private:
    int character_width() const;
    int pitch_width() const;
    bool fits_on_form() const;
    void next_sheet();

    PageGeometry page_;
    EscpInterpreter::PageSink sink_;
    EscpPage sheet_;
    // Blank sheets waiting for a printed one behind them: runs of equal
    // form length, so a printout of form feeds takes no memory.
    struct BlankRun {
        int form_length = 0;
        long count = 0;
    };
    std::vector<BlankRun> blank_sheets_;
    int x_ = 0;
    int y_ = 0;
    int line_spacing_ = line_pitch;
    int left_margin_ = 0;
    int right_margin_ = line_units;
};

}  // namespace velmora
