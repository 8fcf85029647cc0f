#pragma once

#include <cstdint>

namespace velmora {

// A key as the PC keyboard gave it: a character code (CP437, Enter 13,
// Esc 27, Backspace 8) or, for keys without one, a scan code; or a mouse
// click with its screen position.
struct Key {
    enum class Kind : std::uint8_t { character, scan, click };

    Kind kind = Kind::character;
    std::uint8_t code = 0;  // character or scan code; 0 for a click
    int row = 0;            // click position, 1-based
    int col = 0;

    static constexpr Key character(std::uint8_t c) { return {Kind::character, c, 0, 0}; }
    static constexpr Key scan(std::uint8_t s) { return {Kind::scan, s, 0, 0}; }
    static constexpr Key click(int r, int c) { return {Kind::click, 0, r, c}; }

    friend constexpr bool operator==(const Key&, const Key&) = default;
};

namespace keys {
inline constexpr std::uint8_t backspace = 8;
inline constexpr std::uint8_t enter = 13;
inline constexpr std::uint8_t esc = 27;
inline constexpr std::uint8_t ctrl_r = 18;
inline constexpr std::uint8_t ctrl_y = 25;

inline constexpr std::uint8_t f1 = 59;
inline constexpr std::uint8_t f2 = 60;
inline constexpr std::uint8_t f3 = 61;
inline constexpr std::uint8_t f4 = 62;
inline constexpr std::uint8_t f5 = 63;
inline constexpr std::uint8_t f6 = 64;
inline constexpr std::uint8_t f7 = 65;
inline constexpr std::uint8_t f8 = 66;
inline constexpr std::uint8_t f9 = 67;
inline constexpr std::uint8_t f10 = 68;
inline constexpr std::uint8_t home = 71;
inline constexpr std::uint8_t up = 72;
inline constexpr std::uint8_t page_up = 73;
inline constexpr std::uint8_t left = 75;
inline constexpr std::uint8_t right = 77;
inline constexpr std::uint8_t end = 79;
inline constexpr std::uint8_t down = 80;
inline constexpr std::uint8_t page_down = 81;
inline constexpr std::uint8_t insert = 82;
inline constexpr std::uint8_t del = 83;
inline constexpr std::uint8_t ctrl_left = 115;
inline constexpr std::uint8_t ctrl_right = 116;
}  // namespace keys

}  // namespace velmora
