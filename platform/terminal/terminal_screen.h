#pragma once

#include "platform/console/screen_buffer.h"
#include "platform/terminal/terminal_colors.h"
#include "platform/terminal/terminal_writer.h"

namespace velmora {

// The cells as the terminal shows them: top left, drawn by difference to
// what was shown last, written to fd with the capabilities of the
// terminal curses set up; a size notice instead while the terminal is
// smaller than the screen. Curses itself draws nothing: it only tells the
// terminal's size.
class TerminalScreen {
public:
    TerminalScreen(const TerminalCaps& caps, Palette palette, bool utf8, int fd);

    void present(const ScreenBuffer& cells, const Cursor& cursor);
    // The terminal changed size or was handed back: everything anew.
    void redraw();
    bool too_small() const;
    // Before the terminal goes to someone else: attributes normal and the
    // cursor shown. What it shows is unknown afterwards.
    void hand_back();

private:
    void draw_cells();
    void draw_notice();
    void flush();

    TerminalWriter writer_;
    bool utf8_;
    int fd_;
    ScreenBuffer wanted_;
    Cursor wanted_cursor_;
    bool notice_shown_ = false;
};

}  // namespace velmora
