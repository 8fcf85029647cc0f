#include "platform/terminal/terminal_keys.h"

#include "platform/terminal/curses_wide.h"

#include <algorithm>
#include <array>

#include "common/cp437.h"
#include "platform/console/screen_buffer.h"

namespace velmora {

namespace {

struct KeyBinding {
    int code;
    Key key;
};

constexpr auto bindings = std::to_array<KeyBinding>({
    {KEY_F(1), Key::scan(keys::f1)},
    {KEY_F(2), Key::scan(keys::f2)},
    {KEY_F(3), Key::scan(keys::f3)},
    {KEY_F(4), Key::scan(keys::f4)},
    {KEY_F(5), Key::scan(keys::f5)},
    {KEY_F(6), Key::scan(keys::f6)},
    {KEY_F(7), Key::scan(keys::f7)},
    {KEY_F(8), Key::scan(keys::f8)},
    {KEY_F(9), Key::scan(keys::f9)},
    {KEY_F(10), Key::scan(keys::f10)},
    {KEY_HOME, Key::scan(keys::home)},
    {KEY_UP, Key::scan(keys::up)},
    {KEY_PPAGE, Key::scan(keys::page_up)},
    {KEY_LEFT, Key::scan(keys::left)},
    {KEY_RIGHT, Key::scan(keys::right)},
    {KEY_END, Key::scan(keys::end)},
    {KEY_DOWN, Key::scan(keys::down)},
    {KEY_NPAGE, Key::scan(keys::page_down)},
    {KEY_IC, Key::scan(keys::insert)},
    {KEY_DC, Key::scan(keys::del)},
    {curses_ctrl_left, Key::scan(keys::ctrl_left)},
    {curses_ctrl_right, Key::scan(keys::ctrl_right)},
    // The keypad's corners: terminfo names them only for application mode,
    // where they are the digits 7, 9, 1 and 3. Its centre (kb2) is also the
    // 5 without NumLock on some consoles, which types nothing.
    {KEY_A1, Key::character('7')},
    {KEY_A3, Key::character('9')},
    {KEY_C1, Key::character('1')},
    {KEY_C3, Key::character('3')},
    {KEY_BACKSPACE, Key::character(keys::backspace)},
    {KEY_ENTER, Key::character(keys::enter)},
});

// Typographic characters code page 437 lacks, in the form it has.
struct Spelling {
    char32_t ch;
    std::string_view cp437;
};

constexpr auto spellings = std::to_array<Spelling>({
    {U'\u2013', "-"},    // en dash
    {U'\u2014', "-"},    // em dash
    {U'\u2012', "-"},    // figure dash
    {U'\u201E', "\""},   // low double quote
    {U'\u201C', "\""},   // left double quote
    {U'\u201D', "\""},   // right double quote
    {U'\u201A', "'"},    // low single quote
    {U'\u2018', "'"},    // left single quote
    {U'\u2019', "'"},    // right single quote
    {U'\u2026', "..."},  // ellipsis
    {U'\u20AC', "EUR"},  // euro sign
});

constexpr char32_t line_feed = 10;
constexpr char32_t delete_char = 127;

}  // namespace

std::optional<Key> key_from_key_code(int code) {
    if (code > curses_keypad_base && code < curses_keypad_base + 0x7F) {
        return Key::character(static_cast<std::uint8_t>(code - curses_keypad_base));
    }
    auto found = std::find_if(bindings.begin(), bindings.end(),
                              [code](const KeyBinding& b) { return b.code == code; });
    if (found == bindings.end()) {
        return std::nullopt;
    }
    return found->key;
}

std::optional<std::vector<Key>> keys_from_character(char32_t ch) {
    if (ch == delete_char) {
        return std::vector{Key::character(keys::backspace)};
    }
    if (ch == line_feed) {
        return std::vector{Key::character(keys::enter)};
    }
    if (ch == 0) {
        return std::vector<Key>{};
    }
    if (ch < delete_char) {
        return std::vector{Key::character(static_cast<std::uint8_t>(ch))};
    }
    const auto spelled = std::find_if(spellings.begin(), spellings.end(),
                                      [ch](const Spelling& s) { return s.ch == ch; });
    if (spelled != spellings.end()) {
        std::vector<Key> typed;
        for (const char c : spelled->cp437)
            typed.push_back(Key::character(static_cast<std::uint8_t>(c)));
        return typed;
    }
    // A typed glyph must not arrive as a control code (a typed smiley as Ctrl-A).
    std::optional<std::uint8_t> code = unicode_to_cp437(ch);
    if (!code || *code < 0x80) {
        return std::nullopt;
    }
    return std::vector{Key::character(*code)};
}

std::optional<Key> key_from_mouse(bool first_button, int y, int x) {
    if (!first_button || !ScreenBuffer::contains(y + 1, x + 1)) {
        return std::nullopt;
    }
    return Key::click(y + 1, x + 1);
}

}  // namespace velmora
