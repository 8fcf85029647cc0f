// The terminal writer's output for any cells: the bytes it sends for an
// xterm, fed to a terminal emulator, show every cell's PC glyph in its
// place, and the text between escape sequences never holds a control
// character, so no cell byte can move the cursor, scroll or start a
// sequence of its own. Also on a terminal larger than the screen, and in
// a locale without UTF-8, where line-drawing characters stand in.
//
// Input: one byte of flags (bit 0: fill the whole screen from the input
// and show it first; bit 1: cursor shown; bit 2: the terminal's sixteen
// colours; bit 3: a terminal of 30 x 100; bit 4: no UTF-8; bit 5: cells
// the terminal is not known to show are drawn unless blank; bit 6: the
// writer forgets what it drew at every show), the cursor's row and column,
// then cell writes of four bytes: position (two bytes), character,
// attribute; a write starting with 0xFF shows the cells instead, so later
// writes are drawn by difference. The cells are shown once more at the end.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/cp437.h"
#include "fuzz/fuzz_support.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_colors.h"
#include "platform/terminal/terminal_glyphs.h"
#include "platform/terminal/terminal_writer.h"
#include "tests/support/terminal/vterm_screen.h"
// Last: curses and terminfo define macros with common names.
#include <term.h>
#include "platform/terminal/curses_wide.h"

namespace {

using namespace velmora;
using fuzz::check;

// The capabilities of an xterm with 256 colours, read once from terminfo.
const TerminalCaps& xterm_caps() {
    static const TerminalCaps caps = [] {
        int error = 0;
        check(setupterm("xterm-256color", STDERR_FILENO, &error) == OK,
              "terminal type xterm-256color");
        return terminal_caps_from_terminfo();
    }();
    return caps;
}

// The code points of the text between escape sequences; checks that none
// is a control character other than the cursor moves a writer may use.
void check_text_bytes(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1B) {
            ++i;
            check(i < bytes.size(), "an escape sequence is complete");
            const char kind = bytes[i++];
            if (kind == '[') {  // CSI: parameters, intermediates, one final byte
                while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) >= 0x20 &&
                       static_cast<unsigned char>(bytes[i]) < 0x40) {
                    ++i;
                }
                check(i < bytes.size() && bytes[i] >= 0x40 && bytes[i] <= 0x7E,
                      "a control sequence ends with its final byte");
                ++i;
            } else if (kind == '(' || kind == ')' || kind == '*' || kind == '+') {
                ++i;  // character set designation
            }
            continue;
        }
        if (b < 0x20) {
            // Cursor moves and the line-drawing set switches; never a cell's
            // byte, which the screen comparison shows.
            check(b == '\r' || b == '\n' || b == '\b' || b == 0x0E || b == 0x0F,
                  "no control character in the text");
            ++i;
            continue;
        }
        check(b != 0x7F, "no DEL in the text");
        if (b < 0x80) {
            ++i;
            continue;
        }
        // UTF-8: no C1 control, which some terminals take as a CSI.
        const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        check(b >= 0xC2 && b < 0xF5 && i + length <= bytes.size(), "well-formed UTF-8");
        char32_t cp = b & (0x7F >> length);
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (bytes[i + k] & 0x3F);
        check(cp >= 0xA0, "no C1 control in the text");
        i += static_cast<std::size_t>(length);
    }
}

struct Setup {
    Palette palette;
    bool utf8;
    int rows;
    int cols;
    // Blank cells the writer was told nothing is known of are left as the
    // terminal has them, as asked (the overlay's draw unless blank after
    // forget): what they show is not the writer's to promise.
    bool blanks_unknown;
};

void check_screen(const harness::VtermScreen& emulated, const ScreenBuffer& cells,
                  const Cursor& cursor, const Setup& setup) {
    for (int row = 1; row <= screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
            const Cell& cell = cells.at(row, col);
            if (setup.blanks_unknown && cell == Cell{}) continue;
            const bool hidden = cell_colors(cell.attr, setup.palette).hidden;
            const std::uint8_t shown = hidden ? ' ' : cell.ch;
            char32_t expected = cp437_to_unicode(shown);
            if (!setup.utf8) {
                const Glyph glyph = cell_glyph(shown, false);
                if (glyph.symbol != LineSymbol::none) continue;  // the terminal's own set
                expected = glyph.ch;
            }
            if (expected < 0x20 || (expected >= 0x7F && expected < 0xA0)) expected = U' ';
            check(emulated.char_at(row, col) == expected, "the cell shows its glyph", row, col);
        }
    }
    for (int row = 1; row <= setup.rows; ++row) {
        for (int col = 1; col <= setup.cols; ++col) {
            if (row <= screen_rows && col <= screen_cols) continue;
            check(emulated.char_at(row, col) == U' ', "nothing is drawn beside the screen", row,
                  col);
        }
    }
    const harness::CursorState shown = emulated.cursor();
    check(shown.visible == cursor.visible, "the cursor is shown as asked");
    if (cursor.visible) {
        check(shown.row == cursor.row && shown.col == cursor.col, "the cursor stands where asked");
    }
}

// A write whose first byte is this shows the cells written so far.
constexpr unsigned present_mark = 0xFF;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::uint8_t flags = data[0];
    const TerminalCaps& caps = xterm_caps();
    const Setup setup{choose_palette((flags & 4) ? ColorMode::ansi : ColorMode::vga,
                                     caps.has_colors(), caps.colors, "xterm-256color"),
                      (flags & 16) == 0, (flags & 8) ? 30 : screen_rows,
                      (flags & 8) ? 100 : screen_cols, (flags & 32) != 0 && (flags & 64) != 0};
    const auto unknown =
        (flags & 32) ? TerminalWriter::Unknown::draw_unless_blank : TerminalWriter::Unknown::draw;

    TerminalWriter writer(caps, setup.palette, setup.utf8);
    writer.set_size(setup.rows, setup.cols);
    harness::VtermScreen emulated(setup.rows, setup.cols);
    ScreenBuffer cells;
    writer.clear();
    emulated.feed(writer.take());

    const Cursor cursor{1 + data[1] % screen_rows, 1 + data[2] % screen_cols, (flags & 2) != 0};
    const std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
    // As the terminal screen shows cells.
    auto present = [&] {
        if (flags & 64) writer.forget();
        if (!cursor.visible) writer.show_cursor(false);
        writer.draw(cells, unknown);
        if (cursor.visible) {
            writer.move_to(cursor.row, cursor.col);
            writer.show_cursor(true);
        }
        const std::string output = writer.take();
        check_text_bytes(output);
        emulated.feed(output);
        check_screen(emulated, cells, cursor, setup);
    };
    if ((flags & 1) && !rest.empty()) {
        for (int i = 0; i < screen_rows * screen_cols; ++i) {
            Cell& cell = cells.at(1 + i / screen_cols, 1 + i % screen_cols);
            cell.ch = static_cast<std::uint8_t>(rest[(2 * i) % rest.size()]);
            cell.attr = static_cast<std::uint8_t>(rest[(2 * i + 1) % rest.size()]);
        }
        present();
    }
    for (std::size_t at = 0; at + 4 <= rest.size(); at += 4) {
        const unsigned high = static_cast<unsigned char>(rest[at]);
        if (high == present_mark) {
            present();
            continue;
        }
        const int position = static_cast<int>(
            (high << 8 | static_cast<unsigned char>(rest[at + 1])) % (screen_rows * screen_cols));
        Cell& cell = cells.at(1 + position / screen_cols, 1 + position % screen_cols);
        cell.ch = static_cast<std::uint8_t>(rest[at + 2]);
        cell.attr = static_cast<std::uint8_t>(rest[at + 3]);
    }
    present();

    // Handed back: the terminal writes plain text again, the cursor shows.
    writer.hand_back();
    const std::string back = writer.take();
    check_text_bytes(back);
    emulated.feed(back);
    check(emulated.cursor().visible, "the cursor shows after the hand-back");
    return 0;
}
