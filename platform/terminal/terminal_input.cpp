#include "platform/terminal/terminal_input.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/curses_wide.h"
#include "platform/terminal/resize_watch.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_restore.h"

namespace velmora {

namespace {

constexpr int escape_delay_ms = 25;  // Esc acts at once, yet key strings still arrive whole

struct KeyString {
    const char* text;
    int code;
};

// Strings terminals send where their terminfo entry says otherwise or
// nothing: cursor keys in either cursor mode, the VT220 forms of the
// editing and function keys, tmux's Home/End even under TERM=xterm, and
// the numeric keypad.
// A string the entry binds to one of our keys keeps its binding.
// clang-format off
constexpr auto fallback_strings = std::to_array<KeyString>({
    {"\x1b[A", KEY_UP},          {"\x1bOA", KEY_UP},          {"\x1b[B", KEY_DOWN},
    {"\x1bOB", KEY_DOWN},        {"\x1b[C", KEY_RIGHT},       {"\x1bOC", KEY_RIGHT},
    {"\x1b[D", KEY_LEFT},        {"\x1bOD", KEY_LEFT},        {"\x1b[1;5D", curses_ctrl_left},
    {"\x1b[1;5C", curses_ctrl_right},
    {"\x1b[1~", KEY_HOME},       {"\x1b[7~", KEY_HOME},       {"\x1bOH", KEY_HOME},
    {"\x1b[H", KEY_HOME},        {"\x1b[4~", KEY_END},        {"\x1b[8~", KEY_END},
    {"\x1bOF", KEY_END},         {"\x1b[F", KEY_END},         {"\x1b[2~", KEY_IC},
    {"\x1b[3~", KEY_DC},         {"\x1b[5~", KEY_PPAGE},      {"\x1b[6~", KEY_NPAGE},
    {"\x1bOP", KEY_F(1)},        {"\x1b[11~", KEY_F(1)},      {"\x1bOQ", KEY_F(2)},
    {"\x1b[12~", KEY_F(2)},      {"\x1bOR", KEY_F(3)},        {"\x1b[13~", KEY_F(3)},
    {"\x1bOS", KEY_F(4)},        {"\x1b[14~", KEY_F(4)},      {"\x1b[15~", KEY_F(5)},
    {"\x1b[17~", KEY_F(6)},      {"\x1b[18~", KEY_F(7)},      {"\x1b[19~", KEY_F(8)},
    {"\x1b[20~", KEY_F(9)},      {"\x1b[21~", KEY_F(10)},
    // The numeric keypad in application mode, as xterm, tmux and the Linux
    // console send it whatever the entry says.
    {"\x1bOp", curses_keypad('0')}, {"\x1bOq", curses_keypad('1')}, {"\x1bOr", curses_keypad('2')},
    {"\x1bOs", curses_keypad('3')}, {"\x1bOt", curses_keypad('4')}, {"\x1bOu", curses_keypad('5')},
    {"\x1bOv", curses_keypad('6')}, {"\x1bOw", curses_keypad('7')}, {"\x1bOx", curses_keypad('8')},
    {"\x1bOy", curses_keypad('9')}, {"\x1bOn", curses_keypad('.')}, {"\x1bOl", curses_keypad(',')},
    {"\x1bOk", curses_keypad('+')}, {"\x1bOm", curses_keypad('-')}, {"\x1bOj", curses_keypad('*')},
    {"\x1bOo", curses_keypad('/')}, {"\x1bOX", curses_keypad('=')}, {"\x1bOM", KEY_ENTER},
    // Bracketed paste, as every terminal that has it marks one.
    {"\x1b[200~", curses_paste_start}, {"\x1b[201~", curses_paste_end},
});
// clang-format on

void bind_terminfo_key(const char* name, int code) {
    const char* text = tigetstr(name);
    if (text != nullptr && text != reinterpret_cast<const char*>(-1)) {
        define_key(text, code);
    }
}

constexpr int escape = 27;
constexpr int max_byte = 0xFF;  // wgetch gives bytes up to here, key codes above

// A control sequence ends with a byte from @ to ~ (the SS3 form after one).
bool ends_sequence(int byte) { return byte >= 0x40 && byte <= 0x7E; }

constexpr char32_t line_feed = 10;
constexpr char32_t carriage_return = 13;
// Stands in a paste for a character the code page cannot give.
constexpr char substitute = 0x1A;
// Longer than any field and any screen: what a paste holds beyond this
// cannot fit anywhere anyway.
constexpr std::size_t longest_paste = 4096;
constexpr int paste_pause_ms = 1000;

// The characters of keys that are all characters.
std::string cp437_of(const std::vector<Key>& typed) {
    std::string text;
    for (const Key& key : typed) text += static_cast<char>(key.code);
    return text;
}

}  // namespace

// A pad: unlike other windows, reading from it does not refresh it first.
TerminalInput::TerminalInput() : keys_(newpad(1, 1)), continues_seen_(times_continued()) {
    if (keys_ == nullptr) {
        throw std::runtime_error("Die Tastatur des Terminals kann nicht gelesen werden.");
    }
    keypad(keys_, TRUE);
    set_escdelay(escape_delay_ms);
    bind_terminfo_key("kLFT5", curses_ctrl_left);
    bind_terminfo_key("kRIT5", curses_ctrl_right);
    for (const KeyString& s : fallback_strings) {
        int bound = key_defined(s.text);
        if (bound == 0 || (bound > 0 && !key_from_key_code(bound))) {
            define_key(s.text, s.code);  // unbound, or bound to a key the PC lacks (Find, Select)
        }
    }
    // tmux reports press and release, other terminals may report a click.
    mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED, nullptr);
    mouseinterval(0);
}

TerminalInput::~TerminalInput() { delwin(keys_); }

std::optional<TerminalInput::Event> TerminalInput::next(bool wait) {
    if (take_resizes()) return resized();
    int code = read_code(0);
    if (code == ERR && wait) {
        switch (wait_for_input()) {
            case Waited::resized: return resized();
            case Waited::interrupted: return std::nullopt;
            case Waited::input: code = read_code(-1); break;
        }
    }
    if (code == ERR) {
        see_continues();
        if (reads_after_stop_ > 0) {
            --reads_after_stop_;
            return std::nullopt;
        }
        if (wait && errno != EINTR) {
            throw std::runtime_error("Das Terminal liefert keine Eingabe mehr.");
        }
        return std::nullopt;
    }
    Event event;
    if (code > max_byte) {
        decoder_.reset();
        if (code == curses_paste_start) return read_paste();
        if (code == KEY_MOUSE) {
            MEVENT mouse{};
            if (getmouse(&mouse) == OK) {
                bool first_button = (mouse.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) != 0;
                event.input = key_from_mouse(first_button, mouse.y, mouse.x);
            }
        } else if (const std::optional<Key> key = key_from_key_code(code)) {
            event.input = *key;
        }
        return event;
    }
    const std::optional<char32_t> ch = decoder_.take(static_cast<unsigned char>(code));
    if (!ch || (*ch == escape && skip_escape_sequence())) {
        // part of a character, bytes the locale has no character for, or a
        // key curses does not know: no key, and not taken for Esc
        return event;
    }
    const std::optional<std::vector<Key>> typed = keys_from_character(*ch);
    if (!typed) {
        beep();  // a character the code page has no glyph for
    } else if (typed->size() == 1) {
        event.input = typed->front();
    } else if (!typed->empty()) {
        event.input = ArrivedText{.cp437 = cp437_of(*typed), .pasted = false};
    }
    return event;
}

// Everything up to the paste's end is text, whatever it holds: an escape
// sequence in it that curses takes for a key is a character the code page
// lacks. A paste whose end never comes ends when the terminal pauses.
TerminalInput::Event TerminalInput::read_paste() {
    std::string text;
    bool after_return = false;
    for (;;) {
        const int code = read_code(paste_pause_ms);
        if (code == ERR || code == curses_paste_end) break;
        std::string characters(1, substitute);
        if (code <= max_byte) {
            const std::optional<char32_t> ch = decoder_.take(static_cast<unsigned char>(code));
            if (!ch) continue;
            // CR LF is one line end: the LF after a CR goes.
            if (*ch == line_feed && std::exchange(after_return, false)) continue;
            after_return = *ch == carriage_return;
            const std::optional<std::vector<Key>> typed = keys_from_character(*ch);
            characters = typed ? cp437_of(*typed) : characters;
        }
        if (text.size() < longest_paste) text += characters;
    }
    decoder_.reset();
    return Event{.resized = false, .input = ArrivedText{.cp437 = text, .pasted = true}};
}

bool TerminalInput::continued_after_stop() {
    see_continues();
    return std::exchange(redraw_due_, false);
}

// Curses clears the terminal when the program goes on after a stop; it
// also ends a wait that the stop interrupted with no input, and reports no
// input once more on the next read.
void TerminalInput::see_continues() {
    if (times_continued() == continues_seen_) return;
    continues_seen_ = times_continued();
    reads_after_stop_ = 2;
    redraw_due_ = true;
}

int TerminalInput::read_code(int timeout_ms) {
    wtimeout(keys_, timeout_ms);
    errno = 0;
    return wgetch(keys_);
}

// Waits until the terminal has input (or has gone) or is resized, so that
// a resize never waits for the next key.
TerminalInput::Waited TerminalInput::wait_for_input() {
    pollfd watched[] = {{STDIN_FILENO, POLLIN, 0}, {resize_fd(), POLLIN, 0}};
    if (poll(watched, 2, -1) < 0) return Waited::interrupted;
    if (take_resizes()) return Waited::resized;
    return watched[0].revents != 0 ? Waited::input : Waited::interrupted;
}

// Curses learns the new size from the terminal, as it would on its own
// SIGWINCH; the screen is drawn by us, so curses only keeps the numbers.
TerminalInput::Event TerminalInput::resized() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resize_term(size.ws_row, size.ws_col);
    }
    decoder_.reset();
    return Event{.resized = true, .input = std::nullopt};
}

// Curses hands out a lone Esc when it knows no key for what follows. If
// "[" or "O" came with it, the rest of an unknown key's string is waiting:
// it is read and dropped. Any other byte that came with it makes an Alt
// key, which no program of ours uses: dropped too, so that Alt+X never
// acts as Esc. A second Esc, or a key curses knows, is read in turn.
bool TerminalInput::skip_escape_sequence() {
    wtimeout(keys_, 0);
    int code = wgetch(keys_);
    if (code == ERR) {
        return false;
    }
    if (code > max_byte || code == escape) {
        ungetch(code);
        return false;
    }
    if (code != '[' && code != 'O') {
        return true;
    }
    do {
        code = wgetch(keys_);
    } while (code != ERR && code <= max_byte && !ends_sequence(code));
    return true;
}

}  // namespace velmora
