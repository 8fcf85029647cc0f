#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

// A whole screen as a fixture holds it: per row a line of characters and a
// line of attribute letters, explained by a "legend" line
// ("legend B=F7 W=7E"); lines starting with "#" are comments.
struct GoldenScreen {
    std::vector<std::u32string> chars;
    std::vector<std::string> attrs;
    std::map<char, int> legend;
};

GoldenScreen parse_golden(std::string_view text);

// What a screen shows at one cell: the character and the PC attribute byte
// (background * 16 + foreground), -1 for a terminal's default colours.
struct ShownCell {
    char32_t ch = U' ';
    int attr = -1;
};
using ShownCellAt = std::function<ShownCell(int row, int col)>;

// Every cell where a screen of rows x cols differs from the golden, as
// "(row, col): 'x' 74, expected 'y' 7E", at most max of them.
std::vector<std::string> golden_differences(int rows, int cols, const ShownCellAt& shown,
                                            const GoldenScreen& golden, size_t max = 30);

}  // namespace velmora::test
