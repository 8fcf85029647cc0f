#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness/vterm_screen.h"

namespace velmora::e2e {

// A whole screen as a fixture holds it: per row a line of characters and a
// line of attribute letters, explained by a "legend" line
// ("legend B=F7 W=7E"); lines starting with "#" are comments.
struct GoldenScreen {
    std::vector<std::u32string> chars;
    std::vector<std::string> attrs;
    std::map<char, int> legend;
};

GoldenScreen parse_golden(std::string_view text);

// Every cell where the screen differs from the golden, as
// "(row, col): 'x' 74, expected 'y' 7E", at most max of them.
std::vector<std::string> golden_differences(const VtermScreen& screen, const GoldenScreen& golden,
                                            size_t max = 30);

}  // namespace velmora::e2e
