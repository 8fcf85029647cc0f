#pragma once

#include <array>
#include <cstdint>

namespace velmora {

inline constexpr int screen_rows = 25;
inline constexpr int screen_cols = 80;

// One character cell of the PC text screen: a CP437 byte and an attribute
// byte (background * 16 + foreground; backgrounds 8 to 15 are bright).
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

// How the text cursor looks: the terminal's own shape, or a block or a bar
// where the terminal can change it.
enum class CursorShape { normal, block, bar };

struct Cursor {
    int row = 1;  // 1-based
    int col = 1;
    bool visible = false;
    CursorShape shape = CursorShape::normal;
    friend constexpr bool operator==(const Cursor&, const Cursor&) = default;
};

// The 80x25 cells; rows and columns count from 1.
class ScreenBuffer {
public:
    Cell& at(int row, int col) { return cells_[index(row, col)]; }
    const Cell& at(int row, int col) const { return cells_[index(row, col)]; }

    static constexpr bool contains(int row, int col) {
        return row >= 1 && row <= screen_rows && col >= 1 && col <= screen_cols;
    }

private:
    static constexpr std::size_t index(int row, int col) {
        return static_cast<std::size_t>((row - 1) * screen_cols + (col - 1));
    }
    std::array<Cell, screen_rows * screen_cols> cells_{};
};

}  // namespace velmora
