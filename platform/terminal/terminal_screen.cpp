/*
 * Remembers the cells and cursor last asked for, so that redraw() can put them back after a resize
 * without the caller's help. Both present() and redraw() check the size in LINES and COLS and then
 * choose between the cells and the notice. Drawing either one collects its bytes in writer_ and
 * sends them with one flush().
 */
#include "platform/terminal/terminal_screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/terminal/curses_wide.h"
#include "platform/terminal/size_notice.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/tty_write.h"

namespace velmora {

TerminalScreen::TerminalScreen(const TerminalCaps& caps, Palette palette, bool utf8, int fd)
    : writer_(caps, palette, utf8), utf8_(utf8), fd_(fd) {}

bool TerminalScreen::too_small() const { return LINES < screen_rows || COLS < screen_cols; }

void TerminalScreen::present(const ScreenBuffer& cells, const Cursor& cursor) {
    wanted_ = cells;
    wanted_cursor_ = cursor;
    if (too_small()) {
        // A notice already up is left alone; a new size reaches it through redraw(), which draws
        // it afresh.
        if (!notice_shown_) {
            draw_notice();
        }
        return;
    }
    if (notice_shown_) {
        writer_.clear();
        notice_shown_ = false;
    }
    draw_cells();
}

void TerminalScreen::redraw() {
    writer_.forget_cursor_shape();
    writer_.set_size(LINES, COLS);
    writer_.clear();
    if (too_small()) {
        draw_notice();
        return;
    }
    notice_shown_ = false;
    draw_cells();
}

void TerminalScreen::draw_cells() {
    writer_.set_size(LINES, COLS);
    if (!wanted_cursor_.visible) {
        writer_.show_cursor(false);  // before drawing, so it is not seen moving about
    }
    writer_.draw(wanted_);
    if (wanted_cursor_.visible) {
        // A cursor outside the screen is pulled to the edge: row 0 becomes 1. This move comes
        // after draw(), which leaves the cursor wherever it last wrote.
        writer_.move_to(std::clamp(wanted_cursor_.row, 1, screen_rows),
                        std::clamp(wanted_cursor_.col, 1, screen_cols));
        writer_.show_cursor(true);
        writer_.shape_cursor(wanted_cursor_.shape);
    }
    flush();
}

void TerminalScreen::draw_notice() {
    writer_.set_size(LINES, COLS);
    writer_.clear();
    writer_.show_cursor(false);
    std::vector<std::wstring> lines = size_notice(LINES, COLS, utf8_);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        writer_.text(static_cast<int>(i) + 1, 1, lines[i]);
    }
    flush();
    notice_shown_ = true;
}

void TerminalScreen::hand_back() {
    writer_.hand_back();
    flush();
}

void TerminalScreen::flush() { write_to_terminal(fd_, writer_.take()); }

}  // namespace velmora
