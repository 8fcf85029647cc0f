#pragma once

#include <optional>

#include "platform/screen_buffer.h"
#include "platform/terminal_colors.h"

namespace velmora {

// The cells as curses shows them: top left of the terminal, drawn by
// difference to what was shown last; a size notice instead while the
// terminal is smaller than the screen. Needs curses started.
class TerminalScreen {
public:
    TerminalScreen(Palette palette, bool utf8, bool line_drawing);

    void present(const ScreenBuffer& cells, const Cursor& cursor);
    // The terminal changed size or was handed back: everything anew.
    void redraw();
    bool too_small() const;

private:
    void draw_cells();
    void place_cursor();
    void draw_notice();
    void show_cursor(bool visible);

    Palette palette_;
    bool utf8_;
    bool line_drawing_;
    ScreenBuffer wanted_;
    Cursor wanted_cursor_;
    ScreenBuffer shown_;
    bool shown_valid_ = false;
    bool notice_shown_ = false;
    std::optional<bool> cursor_visible_;
};

}  // namespace velmora
