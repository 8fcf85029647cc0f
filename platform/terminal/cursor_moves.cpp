/*
 * Builds candidate sequences from the terminal's capabilities and keeps the one with the fewest
 * bytes. The addressed move is the first candidate; vertical and horizontal parts are then
 * gathered separately and tried in every pairing. An axis that needs no movement contributes one
 * empty part, so the other axis still finds a partner.
 */
#include "platform/terminal/cursor_moves.h"

#include <array>
#include <cstddef>
#include <utility>

namespace velmora {
namespace {

std::string repeated(const std::string& sequence, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += sequence;
    }
    return out;
}

}  // namespace

std::string cursor_move(const TerminalCaps& caps, bool known, int from_row, int from_col, int row,
                        int col) {
    // Addresses are handed over from 0, so row 1, column 1 becomes 0, 0.
    std::string best = expand(caps.cup, row - 1, col - 1);
    auto consider = [&best](std::string candidate) {
        // On a tie the earlier candidate stays.
        if (candidate.size() < best.size()) {
            best = std::move(candidate);
        }
    };
    if (row == 1 && col == 1 && !caps.home.empty()) {
        consider(expand(caps.home));
    }
    if (!known) {
        return best;
    }
    if (row == from_row && col == from_col) {
        return {};
    }
    // Moving up fills the most slots, three: vpa, cuu and cuu1.
    std::array<std::string, 4> vertical;
    std::size_t verticals = 0;
    const int down = row - from_row;
    if (down == 0) {
        vertical[verticals++] = {};
    } else {
        if (!caps.vpa.empty()) {
            vertical[verticals++] = expand(caps.vpa, row - 1);
        }
        if (down > 0 && !caps.cud.empty()) {
            vertical[verticals++] = expand(caps.cud, down);
        }
        if (down < 0 && !caps.cuu.empty()) {
            vertical[verticals++] = expand(caps.cuu, -down);
        }
        // Single steps are tried only for short distances: from row 5 to row 2, cuu1 is repeated
        // three times.
        if (down < 0 && !caps.cuu1.empty() && -down <= 4) {
            vertical[verticals++] = repeated(expand(caps.cuu1), -down);
        }
    }
    std::array<std::string, 6> along;
    std::size_t alongs = 0;
    const int right = col - from_col;
    if (right == 0) {
        along[alongs++] = {};
    } else {
        if (!caps.hpa.empty()) {
            along[alongs++] = expand(caps.hpa, col - 1);
        }
        if (right > 0 && !caps.cuf.empty()) {
            along[alongs++] = expand(caps.cuf, right);
        }
        if (right > 0 && !caps.cuf1.empty() && right <= 4) {
            along[alongs++] = repeated(expand(caps.cuf1), right);
        }
        if (right < 0 && !caps.cub.empty()) {
            along[alongs++] = expand(caps.cub, -right);
        }
        if (right < 0 && !caps.cub1.empty() && -right <= 4) {
            along[alongs++] = repeated(expand(caps.cub1), -right);
        }
        if (!caps.cr.empty()) {
            // After cr the cursor is in column 1, so col - 1 steps remain: three for column 4.
            std::string from_start = expand(caps.cr);
            if (col > 1) {
                const std::string step = expand(caps.cuf, col - 1);
                from_start += step.empty() ? repeated(expand(caps.cuf1), col - 1) : step;
            }
            along[alongs++] = std::move(from_start);
        }
    }
    // If either axis has no part, nothing is paired and the addressed or home move stands.
    for (std::size_t v = 0; v < verticals; ++v) {
        for (std::size_t a = 0; a < alongs; ++a) {
            consider(vertical[v] + along[a]);
        }
    }
    return best;
}

}  // namespace velmora
