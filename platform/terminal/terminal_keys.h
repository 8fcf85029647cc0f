#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/console/key.h"

namespace velmora {

// Key codes of our own for key strings the terminfo entry may name under
// another code or not at all; far above the codes curses hands out.
inline constexpr int curses_ctrl_left = 0x2000;
inline constexpr int curses_ctrl_right = 0x2001;
// The keys of the numeric keypad in application mode, by the character
// they type.
inline constexpr int curses_keypad_base = 0x2100;
constexpr int curses_keypad(char typed) { return curses_keypad_base + typed; }
// The marks around a bracketed paste.
inline constexpr int curses_paste_start = 0x2200;
inline constexpr int curses_paste_end = 0x2201;

// A key that curses reports as a key code. Keys the PC keyboard has no
// code for give nothing.
std::optional<Key> key_from_key_code(int code);

// The keys a typed character makes, as the locale decodes it: control
// characters as the PC gives them (NUL none), other characters as their
// CP437 code; the typographic ones of a German keyboard or a paste that
// the code page lacks in its own form ("\u2013" as "-", "\u20AC" as "EUR").
// Nothing for a character it cannot give.
std::optional<std::vector<Key>> keys_from_character(char32_t ch);

// A mouse event at a zero-based terminal position: a click of the first
// button on the screen.
std::optional<Key> key_from_mouse(bool first_button, int y, int x);

}  // namespace velmora
