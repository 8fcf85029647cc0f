#pragma once

#include <string>
#include <vector>

namespace velmora {

// What a terminal smaller than the 80x25 screen shows instead, wrapped at
// blanks into lines of at most cols characters; no more than rows lines.
// Without UTF-8 the times sign is an x.
std::vector<std::wstring> size_notice(int rows, int cols, bool utf8);

}  // namespace velmora
