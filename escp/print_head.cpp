#include "escp/print_head.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace velmora {

namespace {

constexpr std::size_t most_tab_stops = 32;
constexpr std::size_t most_vertical_tabs = 16;

// Tab stops at the listed positions counted in `unit`, at most `most`; a
// position not beyond the one before it is passed over.
void fill_stops(std::vector<int>& stops, std::string_view positions, int unit, std::size_t most) {
    stops.clear();
    for (const char position : positions) {
        // Plain char may be signed: without the cast position 200 would count as -56.
        const int stop = static_cast<std::uint8_t>(position) * unit;
        if (stops.size() == most) break;
        // Positions 8, 16, 10, 24 give stops at 8, 16 and 24 units. The rising order lets tab()
        // and vertical_tab() take the first match as the nearest stop.
        if (stops.empty() || stop > stops.back()) stops.push_back(stop);
    }
}

}  // namespace

PrintHead::PrintHead(const PageGeometry& page, const PinModel& pin_model, SheetSink sink)
    : pins(pin_model), page_(page), sink_(std::move(sink)) {
    sheet_.form_length = page_.form_length;
    sheet_.top = top_margin(page_, sheet_.form_length);
}

int PrintHead::pitch_width() const {
    // A fixed width overrides pitch and condensed print; character_width() still doubles it.
    if (type.fixed_width > 0) return type.fixed_width;
    switch (type.pitch) {
        case Pitch::elite: return type.condensed ? condensed_elite_width : elite_width;
        case Pitch::micron: return micron_width;  // no condensed print at 15 cpi
        case Pitch::pica: break;
    }
    return type.condensed ? condensed_width : normal_width;
}

int PrintHead::character_width() const {
    // Both wide settings together double the width once, not twice.
    return (type.double_width || type.one_line_wide ? 2 : 1) * pitch_width();
}

void PrintHead::print(std::uint8_t byte) {
    if (const BitImage* dots = user_characters.dots(byte)) return print_user_character(*dots);
    const TableCharacter printed = tables.character(byte);
    if (printed.character == 0) return;
    const int width = character_width();
    if (x_ + width > right_margin_) line_feed();
    const int y = place_text();
    std::uint8_t style = style_plain;
    if (type.emphasised || type.double_strike) style |= style_bold;
    if (type.italic || printed.italic) style |= style_italic;
    if (type.underline) style |= style_underline;
    if (type.double_height) style |= style_double_height;
    style |= type.script;
    sheet_.glyphs.push_back({printed.character, y, x_, width, style, type.ink});
    x_ += width;
    if (type.extra_space > 0) x_ += (width / pitch_width()) * type.extra_space;
}

// Its dots in the cell, as wide as the type makes the cell.
void PrintHead::print_user_character(const BitImage& dots) {
    const int width = character_width();
    if (x_ + width > right_margin_) line_feed();
    const int wide = width / pitch_width();
    BitImage image = dots;
    image.column_width *= wide;
    image.x = x_ + dots.x * wide;
    image.ink = type.ink;
    image.y = place_image(image.rows * (feed_units_per_inch / image.rows_per_inch));
    sheet_.images.push_back(std::move(image));
    x_ += width;
    if (type.extra_space > 0) x_ += wide * type.extra_space;
}

void PrintHead::carriage_return() {
    x_ = left_margin_;
    type.one_line_wide = false;
}

void PrintHead::line_feed() {
    carriage_return();
    feed(line_spacing_);
}

// The position may pass the page's end; whole pages passed are blank at
// once, so no printout of feeds takes it anywhere near the end of an int.
void PrintHead::feed(int units) {
    form_y_ += units;
    while (form_y_ >= 2 * sheet_.form_length) {
        form_y_ -= sheet_.form_length;
        end_page();
    }
}

// Not above the top of the page, nor of the sheet already printed.
void PrintHead::reverse_feed(int units) { form_y_ -= std::min(units, form_y_ - sheet_top_); }

void PrintHead::move_down_to(int units) {
    if (units >= form_y_) return feed(units - form_y_);
    reverse_feed(form_y_ - units);
}

void PrintHead::form_feed() {
    carriage_return();
    end_page();
    form_y_ = 0;
}

// A line of text must fit on the page whole, above its perforation skip;
// an image needs only to begin on it, as a driver's last band may reach
// past the page's end.
int PrintHead::place_text() {
    if (form_y_ + line_pitch > sheet_.form_length - perforation_skip_) {
        form_y_ = std::max(form_y_, sheet_.form_length);
    }
    return place(line_pitch);
}

int PrintHead::place_image(int height) {
    if (form_y_ >= sheet_.form_length - perforation_skip_) {
        form_y_ = std::max(form_y_, sheet_.form_length);
    }
    return place(height);
}

// Pages passed by feeds alone are blank; a page longer than a cut sheet
// goes on over the next sheet, what does not fit on one whole on the next.
int PrintHead::place(int height) {
    while (form_y_ >= sheet_.form_length) {
        form_y_ -= sheet_.form_length;
        end_page();
    }
    const int span = sheet_span(page_, sheet_.form_length);
    while (span < sheet_.form_length && form_y_ - sheet_top_ + std::min(height, span) > span) {
        hand_on_sheet();
        sheet_.top = 0;
        sheet_top_ = std::min(sheet_top_ + span, form_y_);
    }
    return form_y_ - sheet_top_;
}

void PrintHead::end_page() {
    hand_on_sheet();
    sheet_.top = top_margin(page_, sheet_.form_length);
    sheet_top_ = 0;
}

void PrintHead::hand_on_sheet() {
    if (sheet_.glyphs.empty() && sheet_.images.empty()) {
        if (blank_sheets_.empty() || blank_sheets_.back().form_length != sheet_.form_length) {
            blank_sheets_.push_back({sheet_.form_length, 0});
        }
        ++blank_sheets_.back().count;
        return;
    }
    for (const BlankRun& run : blank_sheets_) {
        Sheet sheet{{}, run.form_length, {}};
        for (long i = 0; i < run.count; ++i) sink_(sheet);
    }
    blank_sheets_.clear();
    sink_(sheet_);
    sheet_.glyphs.clear();
    sheet_.images.clear();
}

void PrintHead::backspace() { x_ = std::max(left_margin_, x_ - character_width()); }

void PrintHead::tab() {
    if (default_tabs_) {
        // Every 8 characters from the left margin.
        const int stop = 8 * character_width();
        // The division rounds down, so the stop is beyond x_ even when x_ is on one: with a width
        // of 100, margin 200 and x_ 1000 the next stop is 1800.
        const int next = left_margin_ + ((x_ - left_margin_) / stop + 1) * stop;
        if (next < right_margin_) x_ = next;
        return;
    }
    const auto next = std::find_if(tab_stops_.begin(), tab_stops_.end(),
                                   [this](int stop) { return left_margin_ + stop > x_; });
    if (next != tab_stops_.end() && left_margin_ + *next < right_margin_) x_ = left_margin_ + *next;
}

void PrintHead::vertical_tab() {
    const std::vector<int>& stops = vertical_tabs_[vertical_channel_];
    // Without stops in the selected channel this is a line feed; below the last stop it is a form
    // feed.
    if (stops.empty()) return line_feed();
    const auto next =
        std::find_if(stops.begin(), stops.end(), [this](int stop) { return stop > form_y_; });
    if (next == stops.end()) return form_feed();
    carriage_return();
    feed(*next - form_y_);
}

void PrintHead::move_to(int units) {
    if (left_margin_ + units < right_margin_) x_ = left_margin_ + units;
}

void PrintHead::move_by(int units) {
    if (x_ + units >= left_margin_ && x_ + units < right_margin_) x_ += units;
}

void PrintHead::print_image(const ImageDensity& density, std::string_view data) {
    BitImage image{
        0,  x_,      units_per_inch / density.dots_per_inch, density.rows, density.rows_per_inch,
        {}, type.ink};
    const int columns = static_cast<int>(data.size()) / image.bytes_per_column();
    const int room = std::max(0, (right_margin_ - x_) / image.column_width);
    const auto printed =
        static_cast<std::size_t>(std::min(columns, room) * image.bytes_per_column());
    pass_image(columns, density.dots_per_inch);
    if (printed == 0) return;
    image.y = place_image(density.rows * (feed_units_per_inch / density.rows_per_inch));
    // Columns that go on where the last ones ended join them.
    std::vector<BitImage>& images = sheet_.images;
    if (!images.empty()) {
        BitImage& last = images.back();
        if (last.y == image.y && last.ink == image.ink && last.column_width == image.column_width &&
            last.rows == image.rows && last.rows_per_inch == image.rows_per_inch &&
            last.x + last.column_count() * last.column_width == image.x) {
            last.columns.insert(last.columns.end(), data.begin(), data.begin() + printed);
            return;
        }
    }
    image.columns.assign(data.begin(), data.begin() + printed);
    images.push_back(std::move(image));
}

namespace {

// How many dots of a raster go into one dot of the sheet, whose grid is
// 1/720 inch across and 1/2160 down: 1 but for the finest densities.
int dots_a_cell(int dots_per_inch, int units) {
    int merged = 1;
    while (merged < 16 && (units * merged) % dots_per_inch != 0) ++merged;
    return merged;
}

// The rows of one ink as bit-image columns, `across` and `down` of its
// dots to one of the image; no more than `columns` columns.
BitImage columns_of(const RasterRows& rows, int across, int down, int columns) {
    BitImage image;
    image.rows = static_cast<int>((rows.size() + down - 1) / down);
    const int bytes = image.bytes_per_column();
    long widest = 0;  // dots up to the last one printed
    for (const std::string& row : rows) {
        for (auto i = static_cast<long>(row.size()); i > 0; --i) {
            const auto byte = static_cast<std::uint8_t>(row[static_cast<std::size_t>(i - 1)]);
            if (byte == 0) continue;
            widest = std::max(widest, i * 8 - std::countr_zero(byte));
            break;
        }
    }
    const int width = std::min(columns, static_cast<int>((widest + across - 1) / across));
    image.columns.assign(static_cast<std::size_t>(std::max(0, width) * bytes), 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string& row = rows[r];
        const int to_row = static_cast<int>(r) / down;
        const auto bit = static_cast<std::uint8_t>(0x80 >> (to_row % 8));
        for (std::size_t i = 0; i < row.size(); ++i) {
            const auto byte = static_cast<std::uint8_t>(row[i]);
            if (byte == 0) continue;
            for (int b = 0; b < 8; ++b) {
                if (!(byte & (0x80 >> b))) continue;
                const int column = (static_cast<int>(i) * 8 + b) / across;
                if (column >= width) break;
                image.columns[static_cast<std::size_t>(column * bytes + to_row / 8)] |= bit;
            }
        }
    }
    return image;
}

}  // namespace

void PrintHead::print_raster(const RasterColours& colours, int dots_per_inch, int rows_per_inch) {
    if (dots_per_inch <= 0 || rows_per_inch <= 0) return;
    const int across = dots_a_cell(dots_per_inch, units_per_inch);
    const int down = dots_a_cell(rows_per_inch, feed_units_per_inch);
    const int column_width = std::max(1, units_per_inch * across / dots_per_inch);
    const int row_height = std::max(1, feed_units_per_inch * down / rows_per_inch);
    const int room = std::max(0, (right_margin_ - x_) / column_width);
    for (const auto& [ink, rows] : colours) {
        BitImage image = columns_of(rows, across, down, room);
        if (image.columns.empty()) continue;
        image.x = x_;
        image.column_width = column_width;
        image.rows_per_inch = feed_units_per_inch / row_height;
        image.ink = ink;
        image.y = place_image(image.rows * row_height);
        sheet_.images.push_back(std::move(image));
    }
}

void PrintHead::pass_image(int columns, int dots_per_inch) {
    pass_width(static_cast<long>(columns) * (units_per_inch / dots_per_inch));
}

void PrintHead::pass_width(long units) {
    // Limited while still long, so that a huge width is cut to the margin before it becomes an
    // int.
    x_ = static_cast<int>(std::min<long>(right_margin_, x_ + units));
}

void PrintHead::set_left_margin(int columns) {
    // Fixed in units here; a later change of pitch does not move the margin.
    const int margin = columns * pitch_width();
    if (margin >= right_margin_) return;
    // As on the printer, the line goes on from the new margin at once.
    left_margin_ = margin;
    x_ = margin;
}

void PrintHead::set_right_margin(int columns) {
    const int margin = columns * pitch_width();
    if (margin <= left_margin_ || margin > line_units) return;
    right_margin_ = margin;
}

void PrintHead::set_form_length(int units) {
    if (units < line_pitch || units > page_.longest_form) return;
    sheet_.form_length = units;
    perforation_skip_ = 0;
    // Set before anything of the page is printed, it places the page.
    if (sheet_top_ == 0 && sheet_.glyphs.empty() && sheet_.images.empty()) {
        sheet_.top = top_margin(page_, units);
    }
}

void PrintHead::set_perforation_skip(int lines) {
    const int skip = lines * line_spacing_;
    // One line must remain printable above the skip; otherwise the previous skip stays.
    if (skip + line_pitch > sheet_.form_length) return;
    perforation_skip_ = skip;
}

void PrintHead::set_tab_stops(std::string_view columns) {
    // Even an empty list ends the default stops; tab() then leaves the position alone.
    default_tabs_ = false;
    fill_stops(tab_stops_, columns, character_width(), most_tab_stops);
}

void PrintHead::set_vertical_tabs(int channel, std::string_view lines) {
    if (channel < 0 || channel >= static_cast<int>(vertical_tabs_.size())) return;
    fill_stops(vertical_tabs_[channel], lines, line_spacing_, most_vertical_tabs);
}

void PrintHead::select_vertical_channel(int channel) {
    if (channel >= 0 && channel < static_cast<int>(vertical_tabs_.size())) {
        vertical_channel_ = channel;
    }
}

void PrintHead::reset() {
    type = TypeSettings{};
    tables.reset();
    user_characters.select(false);
    image_modes = default_image_modes;
    vertical_unit = default_esc2_unit;
    page_unit = default_esc2_unit;
    horizontal_unit = Esc2Unit{units_per_inch, 360};
    raster_resolution = RasterResolution{};
    line_spacing_ = line_pitch;
    left_margin_ = 0;
    right_margin_ = line_units;
    default_tabs_ = true;
    tab_stops_.clear();
    for (std::vector<int>& stops : vertical_tabs_) stops.clear();
    vertical_channel_ = 0;
    set_form_length(page_.form_length);
}

void PrintHead::finish() {
    if (!sheet_.glyphs.empty() || !sheet_.images.empty()) hand_on_sheet();
}

}  // namespace velmora
