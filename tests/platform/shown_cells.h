#pragma once

#include "platform/console/screen_buffer.h"
#include "platform/terminal/terminal_colors.h"
#include "tests/support/terminal/vterm_screen.h"

namespace velmora {

// How a terminal shows cells: its palette, and whether the locale has UTF-8.
struct ShownAs {
    Palette palette;
    bool utf8;
};

// Every byte in turn, each in another colour.
inline ScreenBuffer every_byte_in_many_colours() {
    ScreenBuffer cells;
    for (int i = 0; i < screen_rows * screen_cols; ++i) {
        cells.at(1 + i / screen_cols, 1 + i % screen_cols) =
            Cell{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>((i * 7 / 3) % 256)};
    }
    return cells;
}

// Asserts that the emulated terminal shows the cells: every glyph (without
// UTF-8 ASCII and a few line-drawing stand-ins); with the terminal's own 16
// or the 256 colours every cell's attribute, with the colours chosen for
// contrast that every cell stands out from its background as on the VGA,
// or by 3:1.
void expect_shown(const harness::VtermScreen& shown, const ScreenBuffer& cells, ShownAs as);

}  // namespace velmora
