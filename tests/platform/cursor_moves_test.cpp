/*
 * Checks which escape sequence cursor_move picks for a move between two screen positions. The
 * first test offers many ways of moving and expects the shortest for the case at hand; the second
 * offers the absolute address alone, so even a step of one column must use it. Rows and columns
 * count from 1, and an empty string means that nothing has to be sent.
 */
#include "platform/terminal/cursor_moves.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

// A VT100-like terminal: every way of moving there is, at its usual cost.
TerminalCaps vt100_caps() {
    TerminalCaps caps;
    // In terminfo strings %i adds one to both parameters, so row 5, column 12 goes in as 4 and 11
    // to come out as 5;12.
    caps.cup = "\x1b[%i%p1%d;%p2%dH";
    caps.home = "\x1b[H";
    caps.hpa = "\x1b[%i%p1%dG";
    caps.vpa = "\x1b[%i%p1%dd";
    caps.cuf = "\x1b[%p1%dC";
    caps.cuf1 = "\x1b[C";
    caps.cub = "\x1b[%p1%dD";
    caps.cub1 = "\b";
    caps.cud = "\x1b[%p1%dB";
    caps.cuu = "\x1b[%p1%dA";
    caps.cuu1 = "\x1b[A";
    caps.cr = "\r";
    return caps;
}

struct MoveCase {
    const char* what;
    // When false, the from position must not be used: 5,10 to 5,12 then needs the full address.
    bool known;
    int from_row, from_col, row, col;
    std::string expected;
};

TEST(CursorMove, TakesTheShortestSequenceTheTerminalHas) {
    const TerminalCaps caps = vt100_caps();
    // Length decides: back from column 70 to 5, "\x1b[5G" takes 4 bytes and "\x1b[65D" 5. One row
    // down has no short form in these capabilities, yet "\x1b[1B\r" with 5 bytes still beats
    // "\x1b[16;1H" with 7.
    const MoveCase cases[] = {
        {"place unknown: by address", false, 5, 10, 5, 12, "\x1b[5;12H"},
        {"place unknown, top left: home", false, 5, 10, 1, 1, "\x1b[H"},
        {"already there", true, 5, 10, 5, 10, ""},
        {"one left: backspace", true, 5, 10, 5, 9, "\b"},
        {"one right", true, 5, 10, 5, 11, "\x1b[C"},
        {"five right", true, 5, 10, 5, 15, "\x1b[5C"},
        {"far back on the line", true, 5, 70, 5, 5, "\x1b[5G"},
        {"one up", true, 5, 10, 4, 10, "\x1b[A"},
        {"start of the next line", true, 15, 10, 16, 1, "\x1b[1B\r"},
        {"far away: by address", true, 2, 70, 24, 3, "\x1b[24;3H"},
    };
    for (const MoveCase& c : cases) {
        EXPECT_EQ(cursor_move(caps, c.known, c.from_row, c.from_col, c.row, c.col), c.expected)
            << c.what;
    }
}

TEST(CursorMove, ATerminalWithOnlyAddressingMovesByAddress) {
    TerminalCaps caps;
    caps.cup = "\x1b[%i%p1%d;%p2%dH";
    EXPECT_EQ(cursor_move(caps, true, 5, 10, 5, 11), "\x1b[5;11H");
    EXPECT_EQ(cursor_move(caps, true, 5, 10, 1, 1), "\x1b[1;1H");
}

}  // namespace
}  // namespace velmora
