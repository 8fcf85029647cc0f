#include "platform/terminal/paste_marking.h"

#include <algorithm>
#include <array>

namespace velmora {

namespace {

constexpr auto marking_terminals = std::to_array<std::string_view>({"xterm", "screen", "tmux"});

bool names_marking_terminal(std::string_view term) {
    return std::any_of(
        marking_terminals.begin(), marking_terminals.end(), [term](std::string_view name) {
            return term.starts_with(name) && (term.size() == name.size() ||
                                              term[name.size()] == '-' || term[name.size()] == '.');
        });
}

}  // namespace

PasteMarking paste_marking(const TerminalCaps& caps, std::string_view term) {
    if (!caps.be.empty() && !caps.bd.empty()) return {expand(caps.be), expand(caps.bd)};
    if (names_marking_terminal(term)) return {"\x1b[?2004h", "\x1b[?2004l"};
    return {};
}

}  // namespace velmora
