#include "platform/terminal_input.h"

#include <array>
#include <cerrno>
#include <stdexcept>

#include "platform/curses_wide.h"
#include "platform/terminal_keys.h"

namespace velmora {

namespace {

constexpr int escape_delay_ms = 25;  // Esc acts at once, yet key strings still arrive whole

struct KeyString {
    const char* text;
    int code;
};

// Strings terminals send where their terminfo entry says otherwise or
// nothing: tmux sends the first Home/End pair even under TERM=xterm.
constexpr auto fallback_strings = std::to_array<KeyString>({
    {"\x1b[1;5D", curses_ctrl_left},
    {"\x1b[1;5C", curses_ctrl_right},
    {"\x1b[1~", KEY_HOME},
    {"\x1b[4~", KEY_END},
    {"\x1bOH", KEY_HOME},
    {"\x1bOF", KEY_END},
    {"\x1b[H", KEY_HOME},
    {"\x1b[F", KEY_END},
});

void bind_terminfo_key(const char* name, int code) {
    const char* text = tigetstr(name);
    if (text != nullptr && text != reinterpret_cast<const char*>(-1)) {
        define_key(text, code);
    }
}

constexpr wint_t escape = 27;

// A control sequence ends with a byte from @ to ~ (the SS3 form after one).
bool ends_sequence(wint_t ch) { return ch >= 0x40 && ch <= 0x7E; }

}  // namespace

TerminalInput::TerminalInput() {
    set_escdelay(escape_delay_ms);
    bind_terminfo_key("kLFT5", curses_ctrl_left);
    bind_terminfo_key("kRIT5", curses_ctrl_right);
    for (const KeyString& s : fallback_strings) {
        if (key_defined(s.text) == 0) {
            define_key(s.text, s.code);
        }
    }
    // tmux reports press and release, other terminals may report a click.
    mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED, nullptr);
    mouseinterval(0);
}

std::optional<TerminalInput::Event> TerminalInput::next(bool wait) {
    wtimeout(stdscr, wait ? -1 : 0);
    wint_t ch = 0;
    errno = 0;
    int result = wget_wch(stdscr, &ch);
    if (result == ERR) {
        if (wait && errno != EINTR) {
            throw std::runtime_error("Das Terminal liefert keine Eingabe mehr.");
        }
        return std::nullopt;
    }
    Event event;
    if (result == KEY_CODE_YES) {
        if (ch == KEY_RESIZE) {
            event.resized = true;
        } else if (ch == KEY_MOUSE) {
            MEVENT mouse{};
            if (getmouse(&mouse) == OK) {
                bool first_button = (mouse.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) != 0;
                event.key = key_from_mouse(first_button, mouse.y, mouse.x);
            }
        } else {
            event.key = key_from_key_code(static_cast<int>(ch));
        }
    } else if (ch == escape && skip_escape_sequence()) {
        // a key curses does not know: ignored, not taken for Esc
    } else {
        event.key = key_from_character(static_cast<char32_t>(ch));
    }
    return event;
}

// Curses hands out a lone Esc when it knows no key for what follows. If
// "[" or "O" came with it, the rest of an unknown key's string is waiting:
// it is read and dropped.
bool TerminalInput::skip_escape_sequence() {
    wtimeout(stdscr, 0);
    wint_t ch = 0;
    int result = wget_wch(stdscr, &ch);
    if (result == ERR) {
        return false;
    }
    if (result == KEY_CODE_YES) {
        ungetch(static_cast<int>(ch));  // the next key, read in turn
        return false;
    }
    if (ch != '[' && ch != 'O') {
        unget_wch(static_cast<wchar_t>(ch));
        return false;
    }
    while (wget_wch(stdscr, &ch) == OK && !ends_sequence(ch)) {
    }
    return true;
}

}  // namespace velmora
