/*
 * Runs one curses session on the process's terminal, from setup through drawing, key reading and
 * suspension to the final hand-back. Setup has a fixed order: locale, curses, colours, then the
 * State, whose construction calls curses, and last the emergency restore. Input events pass
 * through State::take, which answers a resize with a redraw and may yield no key; read_key and
 * key_waiting share one slot of look-ahead. resume relies on the modes that suspend saved.
 */
#include "platform/terminal_presenter.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/curses_wide.h"
#include "platform/terminal_input.h"
#include "platform/terminal_restore.h"
#include "platform/terminal_screen.h"

namespace velmora {

namespace {

// tigetstr gives null for a capability the terminal lacks and -1 for a name that is no string
// capability; neither may be read as text.
bool is_string_capability(const char* value) {
    return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

// What the signal handler sends to undo curses' output modes, since it
// cannot call endwin.
std::string leave_sequence() {
    std::string bytes;
    for (const char* name : {"sgr0", "cnorm", "rmkx"}) {
        const char* value = tigetstr(name);
        if (is_string_capability(value)) {
            bytes += value;
        }
    }
    const char* mouse = tigetstr("XM");
    if (is_string_capability(mouse)) {
        bytes += tiparm(mouse, 0);
    } else {
        bytes += "\x1b[?1000l";
    }
    const char* leave_alternate_screen = tigetstr("rmcup");
    if (is_string_capability(leave_alternate_screen)) {
        bytes += leave_alternate_screen;
    }
    return bytes;
}

// Only the character type: numbers and texts keep the C locale's rules.
bool take_locale_encoding() {
    // Must run before newterm, since curses takes the character encoding from LC_CTYPE.
    std::setlocale(LC_CTYPE, "");
    return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

SCREEN* start_curses() {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        throw std::runtime_error("Eingabe oder Ausgabe ist kein Terminal.");
    }
    prepare_terminal_restore(STDOUT_FILENO);
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        const char* term = std::getenv("TERM");
        throw std::runtime_error(std::string("Der Terminaltyp TERM=") + (term ? term : "") +
                                 " ist unbekannt.");
    }
    set_term(screen);
    // No presenter exists yet whose destructor could clean up, so curses is left and freed here
    // before the throw.
    if (!is_string_capability(tigetstr("cup"))) {
        endwin();
        delscreen(screen);
        throw std::runtime_error("Das Terminal kann den Cursor nicht setzen.");
    }
    // Raw mode delivers Ctrl-C and Ctrl-Z as characters instead of signals; keypad makes curses
    // return the key codes TerminalInput expects.
    raw();
    noecho();
    nonl();  // Enter arrives as 13, as on the PC
    meta(stdscr, TRUE);
    keypad(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    return screen;
}

Palette start_colors(ColorMode mode) {
    if (has_colors()) {
        start_color();
        // Our cells never use pair 0; left to the terminal's own colours, the
        // reset curses sends after each update costs the fewest bytes.
        use_default_colors();
    }
    Palette palette = choose_palette(mode, has_colors(), COLORS, COLOR_PAIRS);
    // The counter is an int because a byte would wrap from 255 to 0 and never end the loop.
    for (int attr = 0; attr < 256; ++attr) {
        CellColors colors = cell_colors(static_cast<std::uint8_t>(attr), palette);
        if (colors.pair > 0) {
            init_pair(colors.pair, colors.fg, colors.bg);
        }
    }
    return palette;
}

}  // namespace

struct TerminalPresenter::State {
    State(SCREEN* s, Palette palette, bool utf8)
        : curses(s), screen(palette, utf8, is_string_capability(tigetstr("acsc"))) {}

    SCREEN* curses;
    TerminalScreen screen;
    TerminalInput input;
    std::optional<Key> pending;

    // Resizes redraw; keys typed while the size notice shows are dropped.
    std::optional<Key> take(const TerminalInput::Event& event) {
        if (event.resized) {
            screen.redraw();
            return std::nullopt;
        }
        return screen.too_small() ? std::nullopt : event.key;
    }
};

TerminalPresenter::TerminalPresenter(ColorMode mode) {
    bool utf8 = take_locale_encoding();
    SCREEN* curses = start_curses();
    Palette palette = start_colors(mode);
    state_ = std::make_unique<State>(curses, palette, utf8);
    arm_terminal_restore(leave_sequence());
}

TerminalPresenter::~TerminalPresenter() {
    // After suspend without resume the restore is disarmed and endwin has already run, so it is
    // not repeated.
    if (terminal_restore_armed()) {
        endwin();  // curses knows best how to leave; restore_terminal() is for emergencies
    }
    finish_terminal_restore();
    delscreen(state_->curses);
}

void TerminalPresenter::present(const ScreenBuffer& cells, const Cursor& cursor) {
    state_->screen.present(cells, cursor);
}

// Hands out the pending key first, so keys keep their order. A signal, a resize or an unknown key
// yields nothing and the loop waits on; a lost terminal ends it with the exception from next.
Key TerminalPresenter::read_key() {
    if (state_->pending) {
        return *std::exchange(state_->pending, std::nullopt);
    }
    for (;;) {
        if (std::optional<TerminalInput::Event> event = state_->input.next(true)) {
            if (std::optional<Key> key = state_->take(*event)) {
                return *key;
            }
        }
    }
}

// Reads past events that yield no key without ever waiting, so true means read_key returns at
// once. A resize met here is redrawn too.
bool TerminalPresenter::key_waiting() {
    while (!state_->pending) {
        std::optional<TerminalInput::Event> event = state_->input.next(false);
        if (!event) {
            return false;
        }
        state_->pending = state_->take(*event);
    }
    return true;
}

void TerminalPresenter::pause(std::chrono::milliseconds duration) {
    // 1500 ms become 1 s and 500,000,000 ns, because tv_nsec must stay below one second.
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    timespec left{static_cast<std::time_t>(seconds.count()),
                  static_cast<long>(std::chrono::nanoseconds(duration - seconds).count())};
    // After a signal nanosleep has stored the rest in left, so the loop sleeps only what remains.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void TerminalPresenter::suspend() {
    // Must come before endwin, which changes the modes that reset_prog_mode brings back.
    def_prog_mode();
    endwin();
    disarm_terminal_restore();
}

void TerminalPresenter::resume() {
    rearm_terminal_restore();
    reset_prog_mode();
    state_->screen.redraw();
}

ColorMode color_mode_from_environment() {
    const char* value = std::getenv("VELMORA_COLORS");
    return value != nullptr && std::string_view(value) == "ansi" ? ColorMode::ansi
                                                                  : ColorMode::vga;
}

}  // namespace velmora
