#pragma once

#include <string>
#include <string_view>

#include "platform/terminal/terminal_caps.h"

namespace velmora {

// What asks a terminal to mark a paste as one (bracketed paste) and what
// stops it: terminfo's extensions "BE" and "BD"; without them xterm's,
// where TERM names a terminal that has them (xterm, screen, tmux and the
// terminals that call themselves so). Both empty for one that does not
// (the Linux console): its pastes stay typing.
struct PasteMarking {
    std::string on;
    std::string off;
};

PasteMarking paste_marking(const TerminalCaps& caps, std::string_view term);

}  // namespace velmora
