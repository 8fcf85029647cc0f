#pragma once

#include <optional>

#include "platform/key.h"

namespace velmora {

// Terminal input as PC keys. Needs curses started.
class TerminalInput {
public:
    // Binds the key strings terminfo may lack and turns the mouse on.
    TerminalInput();

    struct Event {
        bool resized = false;
        std::optional<Key> key;  // none for keys the PC has no code for
    };

    // The next input event; waits for one if wait is true. Nothing when no
    // input came (or a signal interrupted the wait). std::runtime_error when
    // the terminal is gone.
    std::optional<Event> next(bool wait);

private:
    bool skip_escape_sequence();
};

}  // namespace velmora
