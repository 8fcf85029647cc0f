#pragma once

#include <string_view>

namespace velmora::harness {

// Keys the harness can press. press() lets the emulated terminal encode
// them in the modes the program set (cursor keys as "\eOA" once keypad
// mode is on, "\e[A" before), as xterm does.
enum class Key {
    enter,
    escape,
    backspace,
    tab,
    up,
    down,
    left,
    right,
    home,
    end,
    page_up,
    page_down,
    insert,
    del,
    f1,
    f2,
    f3,
    f4,
    f10,
    ctrl_left,
    ctrl_right,
    // The numeric keypad with NumLock on.
    kp_0,
    kp_1,
    kp_2,
    kp_3,
    kp_4,
    kp_5,
    kp_6,
    kp_7,
    kp_8,
    kp_9,
    kp_comma,
    kp_period,
    kp_plus,
    kp_minus,
    kp_multiply,
    kp_divide,
    kp_enter,
};

// The byte sequences xterm sends, for tests that send one exactly.
namespace seq {
inline constexpr std::string_view f1 = "\x1bOP";
inline constexpr std::string_view f3 = "\x1bOR";
inline constexpr std::string_view f4 = "\x1bOS";
inline constexpr std::string_view f10 = "\x1b[21~";
inline constexpr std::string_view up = "\x1b[A";
inline constexpr std::string_view down = "\x1b[B";
inline constexpr std::string_view right = "\x1b[C";
inline constexpr std::string_view left = "\x1b[D";
inline constexpr std::string_view up_keypad = "\x1bOA";
inline constexpr std::string_view down_keypad = "\x1bOB";
inline constexpr std::string_view home = "\x1b[H";
inline constexpr std::string_view home_vt = "\x1b[1~";  // tmux, even when TERM says xterm
inline constexpr std::string_view end = "\x1b[F";
inline constexpr std::string_view end_vt = "\x1b[4~";
inline constexpr std::string_view page_up = "\x1b[5~";
inline constexpr std::string_view page_down = "\x1b[6~";
inline constexpr std::string_view ctrl_left = "\x1b[1;5D";
inline constexpr std::string_view ctrl_right = "\x1b[1;5C";
inline constexpr std::string_view enter = "\r";
inline constexpr std::string_view escape = "\x1b";
inline constexpr std::string_view backspace = "\x7f";
}  // namespace seq

}  // namespace velmora::harness
