#pragma once

#include <cstdint>

// The receipt program's colours, each an attribute byte: background × 16 +
// foreground, in the PC's colour numbers.
namespace velmora::palette {

enum PcColor : std::uint8_t {
    black = 0,
    blue = 1,
    red = 4,
    light_grey = 7,
    yellow = 14,
    bright_white = 15,
};

constexpr std::uint8_t attribute(PcColor foreground, PcColor background) {
    return static_cast<std::uint8_t>(background * 16 + foreground);
}

// The "░" behind the windows.
inline constexpr std::uint8_t background = attribute(light_grey, bright_white);
// The title and form windows, the words of the amount, the F1 help.
inline constexpr std::uint8_t window = attribute(yellow, light_grey);
// The title line, the form's labels, the net and VAT amounts.
inline constexpr std::uint8_t label = attribute(red, light_grey);
inline constexpr std::uint8_t menu = attribute(bright_white, red);
// The field being edited.
inline constexpr std::uint8_t editing = attribute(bright_white, blue);
inline constexpr std::uint8_t copies_box = attribute(yellow, red);
inline constexpr std::uint8_t copies_input = attribute(bright_white, red);
// The printer-error window and the windows of other failures.
inline constexpr std::uint8_t error = attribute(red, yellow);
// The screen the program leaves behind.
inline constexpr std::uint8_t final_screen = attribute(light_grey, black);

}  // namespace velmora::palette
