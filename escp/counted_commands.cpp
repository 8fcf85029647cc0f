#include "escp/escp_commands.h"

namespace velmora {

namespace {

// The counted commands, ESC ( c nL nH and nL + 256 nH bytes, that are carried
// out; every other one is read past.

// The little-endian number in the counted bytes of an ESC/P2 command,
// from byte `from` on, of up to four bytes.
long counted_number(std::string_view data, std::size_t from, std::size_t bytes) {
    long value = 0;
    for (std::size_t i = std::min(data.size(), from + bytes); i > from; --i) {
        value = value * 256 + static_cast<std::uint8_t>(data[i - 1]);
    }
    return value;
}

// ESC ( U 01 00 m: m/3600 inch for everything; ESC ( U 05 00 P V H mL mH:
// page, vertical and horizontal units in 1/(mL + 256 mH) inch.
void set_unit(PrintHead& head, std::string_view data) {
    const auto byte = [&data](std::size_t i) { return static_cast<std::uint8_t>(data[i]); };
    if (data.size() == 1 && byte(0) > 0) {
        head.page_unit = head.vertical_unit = {feed_units_per_inch * byte(0), 3600};
        head.horizontal_unit = {units_per_inch * byte(0), 3600};
    } else if (data.size() == 5 && byte(0) > 0 && byte(1) > 0 && byte(2) > 0 &&
               counted_number(data, 3, 2) > 0) {
        const long base = counted_number(data, 3, 2);
        head.page_unit = {feed_units_per_inch * byte(0), base};
        head.vertical_unit = {feed_units_per_inch * byte(1), base};
        head.horizontal_unit = {units_per_inch * byte(2), base};
    }
}

// ESC ( V nL nH m...: m units below the top of the form; ESC ( v: by m,
// down or (negative) up.
void absolute_vertical(PrintHead& head, std::string_view data) {
    if (data.size() < 2) return;
    const std::size_t bytes = std::min<std::size_t>(data.size(), 4);
    head.move_down_to(head.vertical_unit.scaled(counted_number(data, 0, bytes)));
}
void relative_vertical(PrintHead& head, std::string_view data) {
    if (data.size() < 2) return;
    const std::size_t bytes = std::min<std::size_t>(data.size(), 4);
    long steps = counted_number(data, 0, bytes);
    if (steps >= 1L << (8 * bytes - 1)) steps -= 1L << (8 * bytes);
    const int units = head.vertical_unit.scaled(steps < 0 ? -steps : steps);
    if (steps < 0) return head.reverse_feed(units);
    head.feed(units);
}

// ESC ( C nL nH m...: the form length in page units.
void page_length(PrintHead& head, std::string_view data) {
    if (data.size() < 2) return;
    const long length = counted_number(data, 0, std::min<std::size_t>(data.size(), 4));
    if (length < 0x10000) head.set_form_length(head.page_unit.scaled(length));
}

// ESC ( $ 04 00 m1 m2 m3 m4: m units from the left margin.
void absolute_horizontal(PrintHead& head, std::string_view data) {
    if (data.size() < 4) return;
    head.move_to(head.horizontal_unit.scaled(counted_number(data, 0, 4)));
}

// ESC ( \ 04 00 aL aH mL mH: m (signed) steps of 1/a inch from here.
void relative_horizontal(PrintHead& head, std::string_view data) {
    if (data.size() < 4) return;
    const long per = counted_number(data, 0, 2);
    long steps = counted_number(data, 2, 2);
    if (steps >= 0x8000) steps -= 0x10000;
    if (per > 0) head.move_by(Esc2Unit{units_per_inch, per}.scaled(steps));
}

// ESC ( D 04 00 rL rH v h: ESC i's dots v/r inch apart down, h/r across.
void raster_resolution(PrintHead& head, std::string_view data) {
    if (data.size() < 4) return;
    const long base = counted_number(data, 0, 2);
    const auto down = static_cast<std::uint8_t>(data[2]);
    const auto across = static_cast<std::uint8_t>(data[3]);
    if (base > 0 && down > 0 && across > 0) head.raster_resolution = {base, down, across};
}

constexpr CountedCommand counted_commands[] = {
    {'$', absolute_horizontal},
    {'\\', relative_horizontal},
    {'D', raster_resolution},
    {'U', set_unit},
    {'V', absolute_vertical},
    {'v', relative_vertical},
    {'C', page_length},
    {'t',
     [](PrintHead& head, std::string_view data) {
         if (data.size() < 3) return;
         head.tables.assign(static_cast<std::uint8_t>(data[0]), static_cast<std::uint8_t>(data[1]),
                            static_cast<std::uint8_t>(data[2]));
     }},
    // Data printed as characters, control codes included.
    {'^',
     [](PrintHead& head, std::string_view data) {
         for (const char byte : data) head.print(static_cast<std::uint8_t>(byte));
     }},
};

}  // namespace

const CountedCommand* find_counted_command(std::uint8_t code) {
    return find_by_code(counted_commands, code);
}

}  // namespace velmora
