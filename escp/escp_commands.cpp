#include "escp/escp_commands.h"

#include <algorithm>
#include <iterator>

namespace velmora {

namespace {

using Parameters = const std::uint8_t*;

// Switches take 1 or "1" for on, 0 or "0" for off; other values change nothing.
bool is_on(std::uint8_t n) { return n == 1 || n == '1'; }
bool is_off(std::uint8_t n) { return n == 0 || n == '0'; }

int number(Parameters p) { return p[0] + 256 * p[1]; }  // nL nH

struct ImageMode {
    int dots_per_inch;
    int bytes_per_column;
};

// ESC * m: the horizontal density and the bytes of one dot column.
ImageMode image_mode(std::uint8_t m) {
    switch (m) {
        case 0: return {60, 1};
        case 1:
        case 2: return {120, 1};
        case 3: return {240, 1};
        case 4: return {80, 1};
        case 5: return {72, 1};
        case 6: return {90, 1};
        case 7: return {144, 1};
        case 32: return {60, 3};
        case 33: return {120, 3};
        case 38: return {90, 3};
        case 39: return {180, 3};
        case 40: return {360, 3};
        case 71: return {180, 6};
        case 72:
        case 73: return {360, 6};
        default: break;
    }
    // Not a density of the reference: the data is still read past.
    return {60, m < 32 ? 1 : m < 64 ? 3 : 6};
}

long image_bytes(Parameters p) {
    return static_cast<long>(number(p + 1)) * image_mode(p[0]).bytes_per_column;
}
long column_bytes(Parameters p) { return number(p); }

template <int dots_per_inch>
void pass_image(PrintHead& head, Parameters p) {
    head.pass_image(number(p), dots_per_inch);
}

template <Pitch pitch>
void select_pitch(PrintHead& head, Parameters) {
    head.type.pitch = pitch;
}

template <int units>
void line_spacing(PrintHead& head, Parameters) {
    head.set_line_spacing(units);
}

template <bool TypeSettings::*setting, bool on>
void set(PrintHead& head, Parameters) {
    head.type.*setting = on;
}

template <bool TypeSettings::*setting>
void switch_by(PrintHead& head, Parameters p) {
    if (is_on(p[0])) head.type.*setting = true;
    if (is_off(p[0])) head.type.*setting = false;
}

void double_width(PrintHead& head, Parameters p) {
    switch_by<&TypeSettings::double_width>(head, p);
    if (is_off(p[0])) head.type.one_line_wide = false;
}

void master_select(PrintHead& head, Parameters p) {
    const std::uint8_t n = p[0];
    head.type.pitch = n & 0x01 ? Pitch::elite : Pitch::pica;
    // 0x02, proportional spacing, has no effect on a monospaced printout.
    head.type.condensed = n & 0x04;
    head.type.emphasised = n & 0x08;
    head.type.double_strike = n & 0x10;
    head.type.double_width = n & 0x20;
    head.type.italic = n & 0x40;
    head.type.underline = n & 0x80;
}

// ESC C n: n lines at the current spacing; ESC C 0 n: n inches.
int form_length_parameters(Parameters p) { return p[0] == 0 ? 1 : 0; }
void form_length(PrintHead& head, Parameters p) {
    head.set_form_length(p[0] != 0 ? p[0] * head.line_spacing() : p[1] * feed_units_per_inch);
}

// ESC $: 1/60 inch from the left margin; ESC \: signed, in 1/120 inch.
void absolute_position(PrintHead& head, Parameters p) {
    head.move_to(number(p) * (units_per_inch / 60));
}
void relative_position(PrintHead& head, Parameters p) {
    const int steps = number(p);
    head.move_by((steps < 0x8000 ? steps : steps - 0x10000) * (units_per_inch / 120));
}

constexpr ControlCode control_codes[] = {
    {0x08, [](PrintHead& head) { head.backspace(); }},                 // BS
    {0x09, [](PrintHead& head) { head.tab(); }},                       // HT
    {0x0A, [](PrintHead& head) { head.line_feed(); }},                 // LF
    {0x0C, [](PrintHead& head) { head.form_feed(); }},                 // FF
    {0x0D, [](PrintHead& head) { head.carriage_return(); }},           // CR
    {0x0E, [](PrintHead& head) { head.type.one_line_wide = true; }},   // SO
    {0x0F, [](PrintHead& head) { head.type.condensed = true; }},       // SI
    {0x12, [](PrintHead& head) { head.type.condensed = false; }},      // DC2
    {0x14, [](PrintHead& head) { head.type.one_line_wide = false; }},  // DC4
};

// Line spacings and feeds in 1/216 inch, the 9-pin printers' unit.
constexpr EscCommand esc_commands[] = {
    // code  parameters  more parameters  data bytes  effect  ignored
    // Type
    {'E', 0, nullptr, nullptr, set<&TypeSettings::emphasised, true>},
    {'F', 0, nullptr, nullptr, set<&TypeSettings::emphasised, false>},
    {'G', 0, nullptr, nullptr, set<&TypeSettings::double_strike, true>},
    {'H', 0, nullptr, nullptr, set<&TypeSettings::double_strike, false>},
    {'4', 0, nullptr, nullptr, set<&TypeSettings::italic, true>},
    {'5', 0, nullptr, nullptr, set<&TypeSettings::italic, false>},
    {'-', 1, nullptr, nullptr, switch_by<&TypeSettings::underline>},
    {'W', 1, nullptr, nullptr, double_width},
    {0x0E, 0, nullptr, nullptr, set<&TypeSettings::one_line_wide, true>},  // ESC SO
    {0x0F, 0, nullptr, nullptr, set<&TypeSettings::condensed, true>},      // ESC SI
    {'!', 1, nullptr, nullptr, master_select},
    {'P', 0, nullptr, nullptr, select_pitch<Pitch::pica>},
    {'M', 0, nullptr, nullptr, select_pitch<Pitch::elite>},
    {'g', 0, nullptr, nullptr, select_pitch<Pitch::micron>},
    // Lines and the form
    {'0', 0, nullptr, nullptr, line_spacing<27>},  // 1/8 inch
    {'1', 0, nullptr, nullptr, line_spacing<21>},  // 7/72 inch
    {'2', 0, nullptr, nullptr, line_spacing<36>},  // 1/6 inch
    {'3', 1, nullptr, nullptr, [](PrintHead& head, Parameters p) { head.set_line_spacing(p[0]); }},
    {'A', 1, nullptr, nullptr,
     [](PrintHead& head, Parameters p) { head.set_line_spacing(3 * p[0]); }},  // n/72 inch
    {'J', 1, nullptr, nullptr, [](PrintHead& head, Parameters p) { head.feed(p[0]); }},
    {'C', 1, form_length_parameters, nullptr, form_length},
    // Margins and position
    {'l', 1, nullptr, nullptr, [](PrintHead& head, Parameters p) { head.set_left_margin(p[0]); }},
    {'Q', 1, nullptr, nullptr, [](PrintHead& head, Parameters p) { head.set_right_margin(p[0]); }},
    {'$', 2, nullptr, nullptr, absolute_position},
    {'\\', 2, nullptr, nullptr, relative_position},
    {'@', 0, nullptr, nullptr, [](PrintHead& head, Parameters) { head.reset(); }},
    // Read past: quality, typeface, character tables, print direction
    {'x', 1, nullptr, nullptr, nullptr, true},
    {'k', 1, nullptr, nullptr, nullptr, true},
    {'t', 1, nullptr, nullptr, nullptr, true},
    {'R', 1, nullptr, nullptr, nullptr, true},
    {'6', 0, nullptr, nullptr, nullptr, true},
    {'7', 0, nullptr, nullptr, nullptr, true},
    {'U', 1, nullptr, nullptr, nullptr, true},
    // Bit images: not drawn, but the print position passes over them
    {'*', 3, nullptr, image_bytes,
     [](PrintHead& head, Parameters p) {
         head.pass_image(number(p + 1), image_mode(p[0]).dots_per_inch);
     },
     true},
    {'K', 2, nullptr, column_bytes, pass_image<60>, true},
    {'L', 2, nullptr, column_bytes, pass_image<120>, true},
    {'Y', 2, nullptr, column_bytes, pass_image<120>, true},
    {'Z', 2, nullptr, column_bytes, pass_image<240>, true},
};

template <typename Entry, std::size_t size>
const Entry* find(const Entry (&table)[size], std::uint8_t code) {
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [code](const Entry& entry) { return entry.code == code; });
    return found == std::end(table) ? nullptr : found;
}

}  // namespace

const ControlCode* find_control_code(std::uint8_t code) { return find(control_codes, code); }
const EscCommand* find_esc_command(std::uint8_t code) { return find(esc_commands, code); }

}  // namespace velmora
