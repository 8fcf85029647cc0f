/*
 * Checks the three translations from terminal input to the program's keys: curses key codes, typed
 * characters and mouse clicks. Each test walks a table and compares the whole result, so a key
 * where none is expected fails too. Key codes and clicks give one key or nothing. A character
 * gives a list, because one character can become several keys, and there an empty list and no list
 * mean different things.
 */
#include "platform/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include "platform/terminal/curses_wide.h"

namespace velmora {
namespace {

// The name only labels a failure, since the curses code by itself says little to a reader.
struct KeyCodeCase {
    int code;
    const char* name;
    std::optional<Key> expected;
};

TEST(TerminalKeys, KeyCodesBecomePcScanCodes) {
    // F1 to F10 run on from 59, so F3 is 58 + 3 = 61; F11 and F12 give nothing instead of
    // continuing to 69 and 70. The named cursor keys give scan codes, but the keypad corners give
    // digits: KEY_HOME is scan 71 while KEY_A1 is the character '7'. Backspace and keypad Enter
    // become the characters 8 and 13, the same keys that typing them gives in the character table
    // below.
    const KeyCodeCase cases[] = {
        {KEY_F(1), "F1", Key::scan(59)},
        {KEY_F(2), "F2", Key::scan(60)},
        {KEY_F(3), "F3", Key::scan(61)},
        {KEY_F(4), "F4", Key::scan(62)},
        {KEY_F(5), "F5", Key::scan(63)},
        {KEY_F(6), "F6", Key::scan(64)},
        {KEY_F(7), "F7", Key::scan(65)},
        {KEY_F(8), "F8", Key::scan(66)},
        {KEY_F(9), "F9", Key::scan(67)},
        {KEY_F(10), "F10", Key::scan(68)},
        {KEY_HOME, "Home", Key::scan(71)},
        {KEY_UP, "Up", Key::scan(72)},
        {KEY_PPAGE, "PgUp", Key::scan(73)},
        {KEY_LEFT, "Left", Key::scan(75)},
        {KEY_RIGHT, "Right", Key::scan(77)},
        {KEY_END, "End", Key::scan(79)},
        {KEY_DOWN, "Down", Key::scan(80)},
        {KEY_NPAGE, "PgDn", Key::scan(81)},
        {KEY_IC, "Ins", Key::scan(82)},
        {KEY_DC, "Del", Key::scan(83)},
        {curses_ctrl_left, "Ctrl-Left", Key::scan(115)},
        {curses_ctrl_right, "Ctrl-Right", Key::scan(116)},
        {KEY_A1, "keypad 7", Key::character('7')},
        {KEY_A3, "keypad 9", Key::character('9')},
        {KEY_C1, "keypad 1", Key::character('1')},
        {KEY_C3, "keypad 3", Key::character('3')},
        {curses_keypad('0'), "keypad 0", Key::character('0')},
        {curses_keypad(','), "keypad comma", Key::character(',')},
        {curses_keypad('.'), "keypad point", Key::character('.')},
        {curses_keypad('+'), "keypad plus", Key::character('+')},
        {curses_keypad('-'), "keypad minus", Key::character('-')},
        {curses_keypad('*'), "keypad times", Key::character('*')},
        {curses_keypad('/'), "keypad divide", Key::character('/')},
        {curses_keypad_base, "below the keypad", std::nullopt},
        {KEY_BACKSPACE, "Backspace", Key::character(8)},
        {KEY_ENTER, "keypad Enter", Key::character(13)},
        {KEY_F(11), "F11", std::nullopt},
        {KEY_F(12), "F12", std::nullopt},
        {KEY_BTAB, "Shift-Tab", std::nullopt},
        {KEY_SLEFT, "Shift-Left", std::nullopt},
        {KEY_B2, "keypad centre", std::nullopt},
    };
    for (const KeyCodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty optional equals only another empty one, so a key invented for an unsupported
        // code fails.
        EXPECT_EQ(key_from_key_code(c.code), c.expected);
    }
}

// Wraps one key in a list, so that the table's many single-key rows stay short.
std::vector<Key> keys(Key key) { return {key}; }

struct CharacterCase {
    char32_t ch;
    const char* name;
    // An empty list differs from nothing: the character is accepted but yields no key, as for NUL.
    std::optional<std::vector<Key>> expected;  // nothing: the bell rings
};

TEST(TerminalKeys, TypedCharactersBecomePcCharacterCodes) {
    // Different characters may end in the same key: 10 and 13 both give 13, 127 and 8 both give 8.
    // Being in the code page is not enough: the section sign would be 0x15 and the smiley 0x01,
    // which are control codes there, so both are refused, while ä goes through as 0x84.
    const CharacterCase cases[] = {
        {U'a', "a", keys(Key::character(97))},
        {U'Z', "Z", keys(Key::character(90))},
        {U'5', "5", keys(Key::character(53))},
        {U' ', "blank", keys(Key::character(32))},
        {U'~', "tilde", keys(Key::character(126))},
        {13, "Enter", keys(Key::character(13))},
        {10, "line feed", keys(Key::character(13))},
        {27, "Esc", keys(Key::character(27))},
        {9, "Tab", keys(Key::character(9))},
        {18, "Ctrl-R", keys(Key::character(18))},
        {25, "Ctrl-Y", keys(Key::character(25))},
        {127, "Backspace as DEL", keys(Key::character(8))},
        {8, "Backspace as BS", keys(Key::character(8))},
        {0, "NUL", std::vector<Key>{}},
        {U'\u00E4', "\u00E4", keys(Key::character(0x84))},
        {U'\u00F6', "\u00F6", keys(Key::character(0x94))},
        {U'\u00FC', "\u00FC", keys(Key::character(0x81))},
        {U'\u00C4', "\u00C4", keys(Key::character(0x8E))},
        {U'\u00D6', "\u00D6", keys(Key::character(0x99))},
        {U'\u00DC', "\u00DC", keys(Key::character(0x9A))},
        {U'\u00DF', "\u00DF", keys(Key::character(0xE1))},
        {U'\u00E9', "\u00E9", keys(Key::character(0x82))},
        {U'\u00A7', "section sign, CP437 0x15", std::nullopt},
        {U'\u263A', "smiley, CP437 0x01", std::nullopt},
        {U'\u0085', "C1 control", std::nullopt},
        {U'\u4E2D', "CJK", std::nullopt},
        {U'\u00A4', "currency sign", std::nullopt},
        // Typographic characters in the code page's form.
        {U'\u2013', "en dash", keys(Key::character('-'))},
        {U'\u2014', "em dash", keys(Key::character('-'))},
        {U'\u2012', "figure dash", keys(Key::character('-'))},
        {U'\u201E', "low double quote", keys(Key::character('"'))},
        {U'\u201C', "left double quote", keys(Key::character('"'))},
        {U'\u201D', "right double quote", keys(Key::character('"'))},
        {U'\u201A', "low single quote", keys(Key::character('\''))},
        {U'\u2018', "left single quote", keys(Key::character('\''))},
        {U'\u2019', "right single quote", keys(Key::character('\''))},
        {U'\u2026', "ellipsis",
         std::vector{Key::character('.'), Key::character('.'), Key::character('.')}},
        {U'\u20AC', "euro sign",
         std::vector{Key::character('E'), Key::character('U'), Key::character('R')}},
    };
    for (const CharacterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists are compared in length and order, so the euro sign must give E, U, R and not
        // merely those three letters.
        EXPECT_EQ(keys_from_character(c.ch), c.expected);
    }
}

// Coordinates count from zero and y comes first, in the order key_from_mouse takes them.
struct MouseCase {
    bool first_button;
    int y;
    int x;
    std::optional<Key> expected;
};

TEST(TerminalKeys, ClicksOnTheScreenCountFromOne) {
    // Both coordinates go up by one: y 8, x 29 becomes row 9, column 30. The last cell, y 24, x
    // 79, is still a click, and one step further down or right is none. The last row repeats a
    // good position with another button, so only the button can be the reason for its refusal.
    const MouseCase cases[] = {
        {true, 0, 0, Key::click(1, 1)},
        {true, 8, 29, Key::click(9, 30)},
        {true, 24, 79, Key::click(25, 80)},
        {true, 25, 0, std::nullopt},   // below the screen on a larger terminal
        {true, 0, 80, std::nullopt},   // right of it
        {false, 8, 29, std::nullopt},  // another button
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "y " << c.y << " x " << c.x);
        EXPECT_EQ(key_from_mouse(c.first_button, c.y, c.x), c.expected);
    }
}

}  // namespace
}  // namespace velmora
