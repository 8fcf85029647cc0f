#pragma once

#include <cstddef>
#include <string>

#include "platform/console/screen_buffer.h"

namespace velmora::test {

// The characters of `length` cells from (row, col).
inline std::string text_at(const ScreenBuffer& cells, int row, int col, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += static_cast<char>(cells.at(row, col + static_cast<int>(i)).ch);
    }
    return text;
}

}  // namespace velmora::test
