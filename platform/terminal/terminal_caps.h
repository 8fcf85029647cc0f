#pragma once

#include <string>
#include <string_view>

#include "platform/console/screen_buffer.h"

namespace velmora {

// What a terminal can do, as its terminfo entry says: control strings,
// empty where the terminal lacks one, and the flags that decide how the
// cursor behaves at the right margin.
struct TerminalCaps {
    // Cursor addressing and relative moves.
    std::string cup, home, hpa, vpa, cuf, cuf1, cub, cub1, cud, cuu, cuu1, cr;
    std::string civis, cnorm;
    // Attributes and colours.
    std::string sgr0, setaf, setab, setf, setb, bold, rev;
    int colors = -1;
    // Line drawing in locales without the PC glyphs.
    std::string acsc, enacs, smacs, rmacs;
    // Auto margins, insert mode and erasing.
    std::string rmam, smam, smir, rmir, ich1, ich, ech, clear;
    // Leaving: keypad off, the mouse off (xterm's extension "XM"), the
    // normal screen back.
    std::string rmkx, xm, rmcup;
    // The cursor's shape set and set back (the extensions "Ss" and "Se").
    std::string ss, se;
    // Pastes marked as one and no longer (the extensions "BE" and "BD").
    std::string be, bd;
    bool am = false;    // writing the last column moves on to the next line
    bool xenl = false;  // ...but only when the next character comes
    bool bce = false;   // erasing fills with the current background colour

    bool has_colors() const {
        return (!setaf.empty() && !setab.empty()) || (!setf.empty() && !setb.empty());
    }
};

// The terminal set up last by setupterm or newterm.
TerminalCaps terminal_caps_from_terminfo();

// TERM, which names the terminal where terminfo does not tell; empty when
// unset.
std::string_view terminal_name();

// What gives the cursor this shape; empty where the terminal cannot set
// it and set it back.
std::string cursor_shape_sequence(const TerminalCaps& caps, CursorShape shape);

// A control string with its parameters filled in; delays written into it
// are dropped, as no terminal on a pseudo-terminal or network needs them.
std::string expand(const std::string& cap, int p1 = 0, int p2 = 0);

}  // namespace velmora
