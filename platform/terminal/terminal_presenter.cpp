#include "platform/terminal/terminal_presenter.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "common/environment.h"
#include "common/messages.h"
#include "platform/terminal/curses_wide.h"
#include "platform/terminal/paste_marking.h"
#include "platform/terminal/resize_watch.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_colors.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_restore.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/tty_write.h"

namespace velmora {

namespace {

constexpr std::uint8_t ctrl_c = 3;

// What is sent before curses stops the program: attributes, cursor,
// margins and pastes as a shell expects them.
std::string before_stop(const TerminalCaps& caps, const PasteMarking& marking) {
    return expand(caps.sgr0) + expand(caps.cnorm) +
           cursor_shape_sequence(caps, CursorShape::normal) + expand(caps.smam) + marking.off;
}

// What the signal handler sends to undo curses' and our output modes,
// since it cannot call endwin.
std::string leave_sequence(const TerminalCaps& caps, const PasteMarking& marking) {
    std::string bytes = before_stop(caps, marking) + expand(caps.rmkx);
    bytes += caps.xm.empty() ? std::string("\x1b[?1000l") : expand(caps.xm, 0);
    return bytes + expand(caps.rmcup);
}

// Set here too: curses needs the user's encoding before it starts, even where main took none.
bool take_locale_encoding() {
    std::setlocale(LC_CTYPE, "");
    return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

SCREEN* start_curses() {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        throw std::runtime_error("Eingabe oder Ausgabe ist kein Terminal.");
    }
    prepare_terminal_restore(STDOUT_FILENO);
    watch_resizes();
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        throw std::runtime_error(unknown_terminal_text(process_environment("TERM")));
    }
    set_term(screen);
    raw();
    noecho();
    nonl();  // Enter arrives as 13, as on the PC
    meta(stdscr, TRUE);
    return screen;
}

}  // namespace

struct TerminalPresenter::State {
    State(SCREEN* s, const TerminalCaps& caps, Palette palette, bool utf8)
        : curses(s),
          screen(caps, palette, utf8, STDOUT_FILENO),
          marking(paste_marking(caps, terminal_name())) {}

    SCREEN* curses;
    TerminalScreen screen;
    TerminalInput input;
    PasteMarking marking;
    std::optional<Input> pending;

    std::optional<TerminalInput::Event> next(bool wait) {
        std::optional<TerminalInput::Event> event = input.next(wait);
        redraw_if_continued();
        return event;
    }

    // Curses sets its own modes again after a stop, not ours.
    void redraw_if_continued() {
        if (!input.continued_after_stop()) return;
        mark_pastes(true);
        screen.redraw();
    }

    void mark_pastes(bool on) { write_to_terminal(STDOUT_FILENO, on ? marking.on : marking.off); }

    // Resizes redraw; keys typed while the size notice shows are dropped,
    // but for Ctrl-C, which ends the program as SIGINT does: a terminal that
    // cannot be made larger must not trap the user. Where SIGINT is ignored
    // (nohup), the program still ends, by the exception.
    std::optional<Input> take(const TerminalInput::Event& event) {
        if (event.resized) {
            screen.redraw();
            return std::nullopt;
        }
        if (!screen.too_small()) return event.input;
        if (event.input == Input(Key::character(ctrl_c))) {
            std::raise(SIGINT);
            throw std::runtime_error("Abgebrochen.");
        }
        return std::nullopt;
    }
};

TerminalPresenter::TerminalPresenter(ColorMode mode) {
    const bool utf8 = take_locale_encoding();
    SCREEN* curses = start_curses();
    const TerminalCaps caps = terminal_caps_from_terminfo();
    const Palette palette = choose_palette(mode, caps.has_colors(), caps.colors, terminal_name());
    try {
        if (caps.cup.empty()) {
            throw std::runtime_error(std::string(terminal_without_cursor_text));
        }
        state_ = std::make_unique<State>(curses, caps, palette, utf8);
    } catch (...) {
        endwin();
        delscreen(curses);
        throw;
    }
    // Curses switches to the alternate screen and clears it; from here on
    // it draws nothing, and the screen is ours to write.
    wrefresh(stdscr);
    arm_terminal_restore(leave_sequence(caps, state_->marking));
    take_over_stop_signal(before_stop(caps, state_->marking));
    state_->mark_pastes(true);
}

TerminalPresenter::~TerminalPresenter() {
    if (terminal_restore_armed()) {
        state_->screen.hand_back();
        state_->mark_pastes(false);
        endwin();  // curses knows best how to leave; restore_terminal() is for emergencies
    }
    finish_terminal_restore();
    SCREEN* curses = state_->curses;
    state_.reset();  // the key window goes before the screen it belongs to
    delscreen(curses);
}

void TerminalPresenter::present(const ScreenBuffer& cells, const Cursor& cursor) {
    state_->redraw_if_continued();
    state_->screen.present(cells, cursor);
}

Input TerminalPresenter::read_input() {
    if (state_->pending) {
        return *std::exchange(state_->pending, std::nullopt);
    }
    for (;;) {
        if (std::optional<TerminalInput::Event> event = state_->next(true)) {
            if (std::optional<Input> input = state_->take(*event)) {
                return *input;
            }
        }
    }
}

bool TerminalPresenter::key_waiting() {
    while (!state_->pending) {
        std::optional<TerminalInput::Event> event = state_->next(false);
        if (!event) {
            return false;
        }
        state_->pending = state_->take(*event);
    }
    return true;
}

void TerminalPresenter::beep() { ::beep(); }

void TerminalPresenter::pause(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);  // sleeps on after a signal
}

void TerminalPresenter::suspend() {
    state_->screen.hand_back();
    state_->mark_pastes(false);
    def_prog_mode();
    endwin();
    disarm_terminal_restore();
}

void TerminalPresenter::resume() {
    rearm_terminal_restore();
    reset_prog_mode();
    wrefresh(stdscr);  // curses goes back to the alternate screen, keypad and mouse modes
    state_->mark_pastes(true);
    state_->screen.redraw();
}

}  // namespace velmora
