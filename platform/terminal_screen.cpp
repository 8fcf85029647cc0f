/*
 * Draws the wanted cells into stdscr, or a notice when the terminal is too small for them. present
 * stores cells and cursor even while the notice shows, so that redraw can draw them once a resize
 * makes room. shown_ holds the cells last put into stdscr and counts only while shown_valid_ is
 * set; draw_notice and redraw clear that flag. Buffer rows and columns start at 1, those of curses
 * at 0.
 */
#include "platform/terminal_screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/curses_wide.h"
#include "platform/size_notice.h"
#include "platform/terminal_glyphs.h"

namespace velmora {

namespace {

// The WACS_ names refer to symbols curses fills in when it starts, so they are looked up at each
// call. Null makes the caller draw the glyph's own character.
const cchar_t* line_symbol(LineSymbol symbol) {
    switch (symbol) {
    case LineSymbol::hline: return WACS_HLINE;
    case LineSymbol::vline: return WACS_VLINE;
    case LineSymbol::ulcorner: return WACS_ULCORNER;
    case LineSymbol::urcorner: return WACS_URCORNER;
    case LineSymbol::llcorner: return WACS_LLCORNER;
    case LineSymbol::lrcorner: return WACS_LRCORNER;
    case LineSymbol::ltee: return WACS_LTEE;
    case LineSymbol::rtee: return WACS_RTEE;
    case LineSymbol::ttee: return WACS_TTEE;
    case LineSymbol::btee: return WACS_BTEE;
    case LineSymbol::plus: return WACS_PLUS;
    case LineSymbol::ckboard: return WACS_CKBOARD;
    case LineSymbol::block: return WACS_BLOCK;
    case LineSymbol::bullet: return WACS_BULLET;
    case LineSymbol::degree: return WACS_DEGREE;
    case LineSymbol::plminus: return WACS_PLMINUS;
    case LineSymbol::lequal: return WACS_LEQUAL;
    case LineSymbol::gequal: return WACS_GEQUAL;
    case LineSymbol::pi: return WACS_PI;
    case LineSymbol::sterling: return WACS_STERLING;
    case LineSymbol::diamond: return WACS_DIAMOND;
    case LineSymbol::larrow: return WACS_LARROW;
    case LineSymbol::rarrow: return WACS_RARROW;
    case LineSymbol::uarrow: return WACS_UARROW;
    case LineSymbol::darrow: return WACS_DARROW;
    case LineSymbol::none: break;
    }
    return nullptr;
}

}  // namespace

TerminalScreen::TerminalScreen(Palette palette, bool utf8, bool line_drawing)
    : palette_(palette), utf8_(utf8), line_drawing_(line_drawing) {}

bool TerminalScreen::too_small() const { return LINES < screen_rows || COLS < screen_cols; }

void TerminalScreen::present(const ScreenBuffer& cells, const Cursor& cursor) {
    wanted_ = cells;
    wanted_cursor_ = cursor;
    if (too_small()) {
        // Repeated calls leave a standing notice alone; redraw draws it afresh for a new terminal
        // size.
        if (!notice_shown_) {
            draw_notice();
        }
        return;
    }
    if (notice_shown_) {
        werase(stdscr);
        notice_shown_ = false;
    }
    draw_cells();
    place_cursor();
    wrefresh(stdscr);
}

void TerminalScreen::redraw() {
    // Curses would otherwise trust its own record of the terminal and send only differences; this
    // makes the next refresh repaint everything.
    clearok(curscr, TRUE);
    shown_valid_ = false;
    if (too_small()) {
        draw_notice();
        return;
    }
    werase(stdscr);
    notice_shown_ = false;
    draw_cells();
    place_cursor();
    wrefresh(stdscr);
}

// Gathers neighbouring changed cells into one curses call: if columns 3, 4, 5 and 9 of row 2
// changed, three cells are written from (1, 2) and one from (1, 8).
void TerminalScreen::draw_cells() {
    auto to_draw = [this](int row, int col) {
        return !shown_valid_ || wanted_.at(row, col) != shown_.at(row, col);
    };
    std::array<cchar_t, screen_cols> run{};
    for (int row = 1; row <= screen_rows; ++row) {
        int col = 1;
        while (col <= screen_cols) {
            if (!to_draw(row, col)) {
                ++col;
                continue;
            }
            int start = col;
            int length = 0;
            for (; col <= screen_cols && to_draw(row, col); ++col) {
                const Cell& cell = wanted_.at(row, col);
                CellColors colors = cell_colors(cell.attr, palette_);
                // A hidden cell becomes a blank but keeps its colours.
                Glyph glyph = cell_glyph(colors.hidden ? ' ' : cell.ch, utf8_);
                attr_t attrs = (colors.bold ? A_BOLD : A_NORMAL) |
                               (colors.reverse ? A_REVERSE : A_NORMAL);
                wchar_t text[CCHARW_MAX + 1] = {static_cast<wchar_t>(glyph.ch), 0};
                const cchar_t* symbol = line_drawing_ ? line_symbol(glyph.symbol) : nullptr;
                if (symbol != nullptr) {
                    attr_t symbol_attrs = A_NORMAL;
                    short symbol_pair = 0;
                    // Replaces text with the symbol's character and fetches its attributes, such
                    // as the alternate character set; its colour pair is dropped in favour of the
                    // cell's.
                    getcchar(symbol, text, &symbol_attrs, &symbol_pair, nullptr);
                    attrs |= symbol_attrs;
                }
                setcchar(&run[static_cast<std::size_t>(length++)], text, attrs, colors.pair,
                         nullptr);
            }
            // Unlike waddch, this neither wraps nor scrolls at the bottom right.
            mvwadd_wchnstr(stdscr, row - 1, start - 1, run.data(), length);
        }
    }
    shown_ = wanted_;
    shown_valid_ = true;
}

void TerminalScreen::place_cursor() {
    // Comes after draw_cells, whose writes move the window's cursor. A position out of range goes
    // to the nearest edge, so 0 becomes 1.
    int row = std::clamp(wanted_cursor_.row, 1, screen_rows);
    int col = std::clamp(wanted_cursor_.col, 1, screen_cols);
    wmove(stdscr, row - 1, col - 1);
    show_cursor(wanted_cursor_.visible);
}

void TerminalScreen::draw_notice() {
    werase(stdscr);
    std::vector<std::wstring> lines = size_notice(LINES, COLS, utf8_);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The last cell of the window refuses to advance the cursor; it is drawn all the same.
        mvwaddnwstr(stdscr, static_cast<int>(i), 0, lines[i].c_str(), -1);
    }
    show_cursor(false);
    wrefresh(stdscr);
    notice_shown_ = true;
    // The notice wiped the cells from stdscr, so the next draw_cells must write all of them.
    shown_valid_ = false;
}

void TerminalScreen::show_cursor(bool visible) {
    // An empty cursor_visible_ differs from both values, so the first call reaches curs_set.
    if (cursor_visible_ != visible) {
        curs_set(visible ? 1 : 0);
        cursor_visible_ = visible;
    }
}

}  // namespace velmora
