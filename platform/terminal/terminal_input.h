#pragma once

#include <optional>

#include "platform/console/input.h"
#include "platform/terminal/curses_wide.h"
#include "platform/terminal/locale_decoder.h"

namespace velmora {

// Terminal input as PC keys. Needs curses started. Keys are read through
// a window of their own that is never shown, so reading one never makes
// curses draw the screen.
class TerminalInput {
public:
    // Binds the key strings terminfo may lack and turns the mouse on.
    TerminalInput();
    ~TerminalInput();
    TerminalInput(const TerminalInput&) = delete;
    TerminalInput& operator=(const TerminalInput&) = delete;

    struct Event {
        bool resized = false;
        std::optional<Input> input;  // none for keys the PC has no code for
    };

    // The next input event; waits for one if wait is true. Nothing when no
    // input came (or a signal or a stop interrupted the wait).
    // std::runtime_error when the terminal is gone.
    std::optional<Event> next(bool wait);
    // Whether the program went on after a stop since this was last asked:
    // the terminal is blank then.
    bool continued_after_stop();

private:
    enum class Waited { input, resized, interrupted };

    int read_code(int timeout_ms);
    Waited wait_for_input();
    Event resized();
    bool skip_escape_sequence();
    Event read_paste();
    void see_continues();

    WINDOW* keys_;
    LocaleDecoder decoder_;     // curses reads bytes; characters are ours to make
    unsigned continues_seen_;   // times_continued() when last looked at
    int reads_after_stop_ = 0;  // reads that may still end without input
    bool redraw_due_ = false;   // continued, not yet asked about
};

}  // namespace velmora
