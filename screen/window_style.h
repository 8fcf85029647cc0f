#pragma once

#include <cstdint>

namespace velmora {

// A rectangle of the screen: its top left cell (from 1) and its size.
struct Rect {
    int row;
    int col;
    int height;
    int width;
};

// The line a window is framed with.
enum class Frame : std::uint8_t { single_line, double_line };
// The shadow falls on the cells right of the window and below it.
enum class Shadow : std::uint8_t { none, right_and_below };
// Whether frame_box clears the interior or leaves it as it is.
enum class Fill : std::uint8_t { keep, clear };

// How a window or a box looks: its colours, its frame and its shadow.
struct WindowStyle {
    std::uint8_t attr;
    Frame frame = Frame::single_line;
    Shadow shadow = Shadow::right_and_below;
};

}  // namespace velmora
