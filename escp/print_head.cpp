#include "escp/print_head.h"

#include <algorithm>
#include <utility>

namespace velmora {

PrintHead::PrintHead(const PageGeometry& page, EscpInterpreter::PageSink sink)
    : page_(page), sink_(std::move(sink)) {
    sheet_.form_length = page_.form_length;
}

int PrintHead::pitch_width() const {
    switch (type.pitch) {
        case Pitch::elite: return type.condensed ? condensed_elite_width : elite_width;
        case Pitch::micron: return micron_width;  // no condensed print at 15 cpi
        case Pitch::pica: break;
    }
    return type.condensed ? condensed_width : normal_width;
}

int PrintHead::character_width() const {
    return (type.double_width || type.one_line_wide ? 2 : 1) * pitch_width();
}

void PrintHead::print(std::uint8_t byte) {
    const int width = character_width();
    if (x_ + width > right_margin_) line_feed();
    std::uint8_t style = style_plain;
    if (type.emphasised || type.double_strike) style |= style_bold;
    if (type.italic) style |= style_italic;
    if (type.underline) style |= style_underline;
    sheet_.glyphs.push_back({byte, y_, x_, width, style});
    x_ += width;
}

void PrintHead::carriage_return() {
    x_ = left_margin_;
    type.one_line_wide = false;
}

void PrintHead::line_feed() {
    carriage_return();
    feed(line_spacing_);
}

// A line of text must fit on the form whole.
bool PrintHead::fits_on_form() const { return y_ + line_pitch <= sheet_.form_length; }

void PrintHead::feed(int units) {
    y_ += units;
    if (!fits_on_form()) next_sheet();
}

void PrintHead::form_feed() {
    carriage_return();
    next_sheet();
}

void PrintHead::next_sheet() {
    if (sheet_.glyphs.empty()) {
        if (blank_sheets_.empty() || blank_sheets_.back().form_length != sheet_.form_length) {
            blank_sheets_.push_back({sheet_.form_length, 0});
        }
        ++blank_sheets_.back().count;
    } else {
        for (const BlankRun& run : blank_sheets_) {
            EscpPage sheet{{}, run.form_length};
            for (long i = 0; i < run.count; ++i) sink_(sheet);
        }
        blank_sheets_.clear();
        sink_(sheet_);
        sheet_.glyphs.clear();
    }
    y_ = 0;
}

void PrintHead::backspace() { x_ = std::max(left_margin_, x_ - character_width()); }

void PrintHead::tab() {
    // Tab stops every 8 characters from the left margin.
    const int stop = 8 * character_width();
    const int next = left_margin_ + ((x_ - left_margin_) / stop + 1) * stop;
    if (next < right_margin_) x_ = next;
}

void PrintHead::move_to(int units) {
    if (left_margin_ + units < right_margin_) x_ = left_margin_ + units;
}

void PrintHead::move_by(int units) {
    if (x_ + units >= left_margin_ && x_ + units < right_margin_) x_ += units;
}

void PrintHead::pass_image(int columns, int dots_per_inch) {
    // What would pass the right margin is not printed.
    x_ = std::min(right_margin_, x_ + columns * (units_per_inch / dots_per_inch));
}

void PrintHead::set_left_margin(int columns) {
    const int margin = columns * pitch_width();
    if (margin >= right_margin_) return;
    left_margin_ = margin;
    x_ = std::max(x_, left_margin_);
}

void PrintHead::set_right_margin(int columns) {
    const int margin = columns * pitch_width();
    if (margin <= left_margin_ || margin > line_units) return;
    right_margin_ = margin;
}

void PrintHead::set_form_length(int units) {
    if (units < line_pitch || units > page_.longest_form) return;
    sheet_.form_length = units;
    if (!fits_on_form()) next_sheet();
}

void PrintHead::reset() {
    type = TypeSettings{};
    line_spacing_ = line_pitch;
    left_margin_ = 0;
    right_margin_ = line_units;
    set_form_length(page_.form_length);
}

void PrintHead::finish() {
    if (!sheet_.glyphs.empty()) next_sheet();
}

}  // namespace velmora
