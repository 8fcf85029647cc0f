#pragma once

#include "escp/page_format.h"

#include <cstdint>

namespace velmora {

// What differs between a 9-pin printer and a 24-pin or ESC/P2 one.
struct PinModel {
    int spacing_unit = 0;    // ESC 3, ESC J, ESC j: feed units a step
    int coarse_unit = 0;     // ESC A
    int eight_dot_rows = 0;  // rows per inch of the 8-dot bit images
    bool operator==(const PinModel&) const = default;
};
inline constexpr PinModel nine_pins = {feed_units_per_inch / 216, feed_units_per_inch / 72, 72};
inline constexpr PinModel twenty_four_pins = {feed_units_per_inch / 180, feed_units_per_inch / 60,
                                              60};

// What a command tells of the printer a printout was made for: a command
// only 24-pin and ESC/P2 printers have, or the first character or 8-dot
// image printed, by which the printout has shown what it needs. Feeds do
// not decide: drivers feed over the blank top of a page first.
enum class PinHint : std::uint8_t { none, printing_begins, twenty_four };
PinHint esc_command_hint(std::uint8_t code, const std::uint8_t* parameters);
PinHint counted_command_hint(std::uint8_t code);

}  // namespace velmora
