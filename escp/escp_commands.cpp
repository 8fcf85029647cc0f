#include "escp/escp_commands.h"

namespace velmora {

namespace {

// Switches take 1 or "1" for on, 0 or "0" for off; other values change nothing.
bool is_on(std::uint8_t n) { return n == 1 || n == '1'; }
bool is_off(std::uint8_t n) { return n == 0 || n == '0'; }

int number(Parameters p) { return p[0] + 256 * p[1]; }  // nL nH

struct ImageMode {
    ImageDensity density;  // rows 0: a density the printer has not
    int bytes_per_column = 1;
};

// Rows of dots per inch down: of the 9-dot mode, of the 24-dot and of the
// 48-dot ones; the 8-dot modes' depend on the pins.
constexpr int rows_9 = 72;
constexpr int rows_24 = 180;
constexpr int rows_48 = 360;

// ESC * m: the density and the bytes of one dot column.
ImageMode image_mode(const PrintHead& head, std::uint8_t m) {
    const int rows_8 = head.pins.eight_dot_rows;
    switch (m) {
        case 0: return {{60, 8, rows_8}, 1};
        case 1:
        case 2: return {{120, 8, rows_8}, 1};
        case 3: return {{240, 8, rows_8}, 1};
        case 4: return {{80, 8, rows_8}, 1};
        case 5: return {{72, 8, rows_8}, 1};
        case 6: return {{90, 8, rows_8}, 1};
        case 7: return {{144, 8, rows_8}, 1};
        case 32: return {{60, 24, rows_24}, 3};
        case 33: return {{120, 24, rows_24}, 3};
        case 38: return {{90, 24, rows_24}, 3};
        case 39: return {{180, 24, rows_24}, 3};
        case 40: return {{360, 24, rows_24}, 3};
        case 64: return {{60, 48, rows_48}, 6};
        case 65: return {{120, 48, rows_48}, 6};
        case 70: return {{90, 48, rows_48}, 6};
        case 71: return {{180, 48, rows_48}, 6};
        case 72:
        case 73: return {{360, 48, rows_48}, 6};
        default: break;
    }
    // Not a density of the reference: the data is still read past.
    return {{60, 0, 0}, m < 32 ? 1 : m < 64 ? 3 : 6};
}

void draw(PrintHead& head, const ImageMode& mode, int columns, std::string_view data) {
    if (mode.density.rows == 0) return head.pass_image(columns, mode.density.dots_per_inch);
    head.print_image(mode.density, data);
}

// ESC * m nL nH
long image_bytes(const PrintHead& head, Parameters p) {
    return static_cast<long>(number(p + 1)) * image_mode(head, p[0]).bytes_per_column;
}
void bit_image(PrintHead& head, Parameters p, std::string_view data) {
    draw(head, image_mode(head, p[0]), number(p + 1), data);
}

// ESC K, L, Y, Z nL nH: ESC * in the mode ESC ? gave the letter.
template <int letter>
ImageMode letter_mode(const PrintHead& head) {
    return image_mode(head, head.image_modes[letter]);
}
template <int letter>
long letter_image_bytes(const PrintHead& head, Parameters p) {
    return static_cast<long>(number(p)) * letter_mode<letter>(head).bytes_per_column;
}
template <int letter>
void letter_image(PrintHead& head, Parameters p, std::string_view data) {
    draw(head, letter_mode<letter>(head), number(p), data);
}

void reassign_image_mode(PrintHead& head, Parameters p) {
    constexpr std::string_view letters = "KLYZ";
    const std::size_t letter = letters.find(static_cast<char>(p[0]));
    if (letter != std::string_view::npos) head.image_modes[letter] = p[1];
}

// ESC ^ m nL nH: 9-dot columns in two bytes, the ninth dot the high bit of the second.
long nine_dot_bytes(const PrintHead&, Parameters p) { return 2L * number(p + 1); }
void nine_dot_image(PrintHead& head, Parameters p, std::string_view data) {
    if (p[0] > 1) return head.pass_image(number(p + 1), 60);
    head.print_image({p[0] == 0 ? 60 : 120, 9, rows_9}, data);
}

// ESC % n: the user-defined characters (1) or the built-in ones (0).
void select_user_set(PrintHead& head, Parameters p) {
    if (is_on(p[0])) head.user_characters.select(true);
    if (is_off(p[0])) head.user_characters.select(false);
}

template <Pitch pitch>
void select_pitch(PrintHead& head, Parameters) {
    head.type.pitch = pitch;
    head.type.fixed_width = 0;
}

// ESC X m nL nH: 360/m characters per inch for m from 5; the point size
// is not drawn. ESC c nL nH: every character n/360 inch wide.
void select_font_pitch(PrintHead& head, Parameters p) {
    if (p[0] >= 5) head.type.fixed_width = 2 * p[0];
}
void motion_index(PrintHead& head, Parameters p) {
    const int width = 2 * number(p);
    if (width > 0 && width <= line_units) head.type.fixed_width = width;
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
    head.type.fixed_width = 0;
    // 0x02, proportional spacing, has no effect on a monospaced printout.
    head.type.condensed = n & 0x04;
    head.type.emphasised = n & 0x08;
    head.type.double_strike = n & 0x10;
    head.type.double_width = n & 0x20;
    head.type.italic = n & 0x40;
    head.type.underline = n & 0x80;
}

// ESC S 0: superscript, ESC S 1: subscript.
void script(PrintHead& head, Parameters p) {
    if (is_off(p[0])) head.type.script = style_superscript;
    if (is_on(p[0])) head.type.script = style_subscript;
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

// ESC r n: the ink of what follows, black to green; others change nothing.
void select_ink(PrintHead& head, Parameters p) {
    if (p[0] <= 6) head.type.ink = p[0];
}

// ESC . c v h m nL nH: m rows of n dots, v/3600 inch apart down and
// h/3600 across, in the ink of ESC r.
std::optional<RasterCommand> escp2_raster(const PrintHead& head, Parameters p) {
    const long dots = p[4] + 256L * p[5];
    RasterCommand raster;
    raster.format = {p[0], 1, (dots + 7) / 8, p[3], head.type.ink};
    raster.rows_per_inch = p[1] > 0 ? 3600 / p[1] : 0;
    raster.dots_per_inch = p[2] > 0 ? 3600 / p[2] : 0;
    raster.width = dots * p[2] * units_per_inch / 3600;
    return raster;
}

// ESC i r c b nL nH mL mH: m rows of n bytes in ink r, compressed (c 1)
// or not, with b bits a dot, at the spacing of ESC ( D. The 9-pin printers'
// ESC i n is one parameter: its next two bytes are no compression and dot size.
int inkjet_raster_parameters(Parameters p) { return p[1] <= 1 && (p[2] == 1 || p[2] == 2) ? 4 : 0; }
std::optional<RasterCommand> inkjet_raster(const PrintHead& head, Parameters p) {
    if (inkjet_raster_parameters(p) == 0) return std::nullopt;
    const RasterResolution& resolution = head.raster_resolution;
    RasterCommand raster;
    raster.format = {p[1], p[2], p[3] + 256L * p[4], p[5] + 256L * p[6], p[0]};
    raster.rows_per_inch = static_cast<int>(resolution.base / resolution.down);
    raster.dots_per_inch = static_cast<int>(resolution.base / resolution.across);
    const long dots = raster.format.bytes_per_row * 8 / p[2];
    raster.width = dots * resolution.across * units_per_inch / resolution.base;
    return raster;
}

constexpr ControlCode control_codes[] = {
    {0x08, [](PrintHead& head) { head.backspace(); }},                 // BS
    {0x09, [](PrintHead& head) { head.tab(); }},                       // HT
    {0x0A, [](PrintHead& head) { head.line_feed(); }},                 // LF
    {0x0B, [](PrintHead& head) { head.vertical_tab(); }},              // VT
    {0x0C, [](PrintHead& head) { head.form_feed(); }},                 // FF
    {0x0D, [](PrintHead& head) { head.carriage_return(); }},           // CR
    {0x0E, [](PrintHead& head) { head.type.one_line_wide = true; }},   // SO
    {0x0F, [](PrintHead& head) { head.type.condensed = true; }},       // SI
    {0x12, [](PrintHead& head) { head.type.condensed = false; }},      // DC2
    {0x14, [](PrintHead& head) { head.type.one_line_wide = false; }},  // DC4
};

constexpr bool read_past = true;

// Every command of the ESC/P and ESC/P2 references with the bytes it reads.
// Line spacings and feeds in the steps of the printer's pins, and those of
// ESC/P2 in 1/360 inch or its own unit.
constexpr EscCommand esc_commands[] = {
    // code  parameters  more parameters  effect  [tail  data bytes  effect of the data]  ignored
    // Type
    {'E', 0, nullptr, set<&TypeSettings::emphasised, true>},
    {'F', 0, nullptr, set<&TypeSettings::emphasised, false>},
    {'G', 0, nullptr, set<&TypeSettings::double_strike, true>},
    {'H', 0, nullptr, set<&TypeSettings::double_strike, false>},
    {'4', 0, nullptr, set<&TypeSettings::italic, true>},
    {'5', 0, nullptr, set<&TypeSettings::italic, false>},
    {'-', 1, nullptr, switch_by<&TypeSettings::underline>},
    {'W', 1, nullptr, double_width},
    {0x0E, 0, nullptr, set<&TypeSettings::one_line_wide, true>},  // ESC SO
    {0x0F, 0, nullptr, set<&TypeSettings::condensed, true>},      // ESC SI
    {'!', 1, nullptr, master_select},
    {'P', 0, nullptr, select_pitch<Pitch::pica>},
    {'M', 0, nullptr, select_pitch<Pitch::elite>},
    {'g', 0, nullptr, select_pitch<Pitch::micron>},
    {'X', 3, nullptr, select_font_pitch},
    {'c', 2, nullptr, motion_index},
    {'w', 1, nullptr, switch_by<&TypeSettings::double_height>},
    {'S', 1, nullptr, script},
    {'T', 0, nullptr, [](PrintHead& head, Parameters) { head.type.script = 0; }},
    {' ', 1, nullptr,
     [](PrintHead& head, Parameters p) { head.type.extra_space = p[0] * (units_per_inch / 120); }},
    // Character tables
    {'t', 1, nullptr, [](PrintHead& head, Parameters p) { head.tables.select(p[0]); }},
    {'R', 1, nullptr,
     [](PrintHead& head, Parameters p) { head.tables.select_international(p[0]); }},
    // Lines, tabs and the form
    {'0', 0, nullptr, line_spacing<27 * units_per_216th>},  // 1/8 inch
    {'1', 0, nullptr, line_spacing<21 * units_per_216th>},  // 7/72 inch
    {'2', 0, nullptr, line_spacing<36 * units_per_216th>},  // 1/6 inch
    {'3', 1, nullptr,
     [](PrintHead& head, Parameters p) { head.set_line_spacing(p[0] * head.pins.spacing_unit); }},
    {'A', 1, nullptr,
     [](PrintHead& head, Parameters p) { head.set_line_spacing(p[0] * head.pins.coarse_unit); }},
    {'+', 1, nullptr,
     [](PrintHead& head, Parameters p) {
         head.set_line_spacing(p[0] * feed_units_per_inch / 360);
     }},
    {'J', 1, nullptr,
     [](PrintHead& head, Parameters p) { head.feed(p[0] * head.pins.spacing_unit); }},
    {'j', 1, nullptr,
     [](PrintHead& head, Parameters p) { head.reverse_feed(p[0] * head.pins.spacing_unit); }},
    {'C', 1, form_length_parameters, form_length},
    {'N', 1, nullptr, [](PrintHead& head, Parameters p) { head.set_perforation_skip(p[0]); }},
    {'O', 0, nullptr, [](PrintHead& head, Parameters) { head.set_perforation_skip(0); }},
    {'D', 0, nullptr, nullptr, Tail::list, nullptr,
     [](PrintHead& head, Parameters, std::string_view stops) { head.set_tab_stops(stops); }},
    {'B', 0, nullptr, nullptr, Tail::list, nullptr,
     [](PrintHead& head, Parameters, std::string_view stops) { head.set_vertical_tabs(0, stops); }},
    {'b', 1, nullptr, nullptr, Tail::list, nullptr,
     [](PrintHead& head, Parameters p, std::string_view stops) {
         head.set_vertical_tabs(p[0], stops);
     }},
    {'/', 1, nullptr, [](PrintHead& head, Parameters p) { head.select_vertical_channel(p[0]); }},
    // Margins and position
    {'l', 1, nullptr, [](PrintHead& head, Parameters p) { head.set_left_margin(p[0]); }},
    {'Q', 1, nullptr, [](PrintHead& head, Parameters p) { head.set_right_margin(p[0]); }},
    {'$', 2, nullptr, absolute_position},
    {'\\', 2, nullptr, relative_position},
    {'@', 0, nullptr, [](PrintHead& head, Parameters) { head.reset(); }},
    // Bit images
    {'*', 3, nullptr, nullptr, Tail::data, image_bytes, bit_image},
    {'K', 2, nullptr, nullptr, Tail::data, letter_image_bytes<0>, letter_image<0>},
    {'L', 2, nullptr, nullptr, Tail::data, letter_image_bytes<1>, letter_image<1>},
    {'Y', 2, nullptr, nullptr, Tail::data, letter_image_bytes<2>, letter_image<2>},
    {'Z', 2, nullptr, nullptr, Tail::data, letter_image_bytes<3>, letter_image<3>},
    {'^', 3, nullptr, nullptr, Tail::data, nine_dot_bytes, nine_dot_image},
    {'?', 2, nullptr, reassign_image_mode},
    // Read past: what a printout on paper does not show
    {'#', 0, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},  // MSB as sent
    {'=', 0, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},  // MSB 0
    {'>', 0, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},  // MSB 1
    {'6', 0, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},  // upper codes
    {'7', 0, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},  // printable or not
    {'8', 0, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},  // paper-out
    {'9', 0, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},  // detector
    {'<', 0, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},  // one line one way
    {'U', 1, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},  // print direction
    {'x', 1, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},  // quality
    {'k', 1, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},  // typeface
    {'s', 1, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},  // half speed
    {'i', 3, inkjet_raster_parameters, nullptr, Tail::raster, nullptr, nullptr, false,
     inkjet_raster},  // or ESC i n of the 9-pin printers: immediate print
    {'I', 1, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},  // control codes
    {'m', 1, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},  // as characters
    {'%', 1, nullptr, select_user_set},
    {':', 3, nullptr, [](PrintHead& head, Parameters) { head.user_characters.copy_built_in(); }},
    {'&', 3, nullptr, nullptr, Tail::user_characters},
    {'a', 1, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},  // justification
    {'q', 1, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},  // outline, shadow
    {'r', 1, nullptr, select_ink},
    {'p', 1, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},   // proportional
    {'h', 1, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},   // enlarged
    {'e', 2, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},   // tab increment
    {'f', 2, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},   // skip
    {0x19, 1, nullptr, nullptr, Tail::none, nullptr, nullptr, read_past},  // ESC EM: paper bin
    {'.', 6, nullptr, nullptr, Tail::raster, nullptr, nullptr, false, escp2_raster},
};

// FS 3 n: line spacing n/360 inch.
constexpr EscCommand fs_commands[] = {
    {'3', 1, nullptr,
     [](PrintHead& head, Parameters p) {
         head.set_line_spacing(p[0] * feed_units_per_inch / 360);
     }},
};

}  // namespace

const EscCommand* find_fs_command(std::uint8_t code) { return find_by_code(fs_commands, code); }

const ControlCode* find_control_code(std::uint8_t code) {
    return find_by_code(control_codes, code);
}
const EscCommand* find_esc_command(std::uint8_t code) { return find_by_code(esc_commands, code); }

}  // namespace velmora
