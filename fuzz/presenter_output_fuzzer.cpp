// The terminal screen's output for any cells: drawn into a memory file as
// to an xterm, and that output, fed to a terminal
// emulator, shows every cell's PC glyph in its place; the bytes between
// the escape sequences never hold a control character, so no cell byte
// can move the cursor, scroll or start a sequence of its own.
//
// Input: one byte of flags (bit 0: fill the whole screen from the input
// and show it first; bit 1: cursor shown), the cursor's row and column,
// then cell writes of four bytes: position (two bytes), character,
// attribute; a write starting with 0xFF shows the cells instead, so later
// writes are drawn by difference. The cells are shown once more at the end.
#include <sys/mman.h>
#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "common/cp437.h"
#include "tests/e2e/harness/vterm_screen.h"
#include "platform/terminal_colors.h"
#include "platform/terminal_screen.h"
// Last: curses defines macros with common names.
#include "platform/curses_wide.h"

namespace {

using namespace velmora;

void check(bool condition, const char* what, int row = 0, int col = 0) {
    if (!condition) {
        std::fprintf(stderr, "property broken: %s (row %d, column %d)\n", what, row, col);
        std::abort();
    }
}

// Curses writing into a memory file, set up as the terminal presenter does.
struct Terminal {
    Terminal() {
        setenv("TERM", "xterm-256color", 1);
        std::setlocale(LC_CTYPE, "C.UTF-8");
        out_fd = memfd_create("velmora-fuzz-terminal", 0);
        out = fdopen(out_fd, "w");
        in = std::fopen("/dev/null", "r");
        check(out != nullptr && in != nullptr, "memory terminal");
        screen = newterm("xterm-256color", out, in);
        check(screen != nullptr, "terminal type xterm-256color");
        set_term(screen);
        raw();
        noecho();
        nonl();
        meta(stdscr, TRUE);
        keypad(stdscr, TRUE);
        scrollok(stdscr, FALSE);
        resizeterm(screen_rows, screen_cols);
        start_color();
        use_default_colors();
        palette = choose_palette(ColorMode::vga, has_colors(), COLORS, COLOR_PAIRS);
        for (int attr = 0; attr < 256; ++attr) {
            const CellColors colors = cell_colors(static_cast<std::uint8_t>(attr), palette);
            if (colors.pair > 0) init_pair(colors.pair, colors.fg, colors.bg);
        }
    }

    // A screen object that has shown nothing yet, as at a program's start.
    // The emulator starts with its cursor shown: curses must think so too.
    void start_screen() {
        curs_set(1);
        drawn = std::make_unique<TerminalScreen>(palette, true, out_fd);
    }

    // What curses wrote since the last call.
    std::string take_output() {
        std::fflush(out);
        const off_t end = lseek(out_fd, 0, SEEK_END);
        std::string bytes(static_cast<std::size_t>(end - read_at), '\0');
        check(pread(out_fd, bytes.data(), bytes.size(), read_at) ==
                  static_cast<ssize_t>(bytes.size()),
              "reading the memory terminal");
        read_at = end;
        return bytes;
    }

    int out_fd = -1;
    FILE* out = nullptr;
    FILE* in = nullptr;
    SCREEN* screen = nullptr;
    Palette palette = Palette::vga256;
    std::unique_ptr<TerminalScreen> drawn;
    off_t read_at = 0;
};

// The code points of the text between escape sequences; checks that none
// is a control character other than the cursor moves curses itself uses.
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
            // Cursor movement curses may choose; never a cell's byte, which
            // the screen comparison shows.
            check(b == '\r' || b == '\n' || b == '\b', "no control character in the text");
            ++i;
            continue;
        }
        check(b != 0x7F, "no DEL in the text");
        if (b < 0x80) {
            ++i;
            continue;
        }
        // UTF-8: no C1 control, which some terminals take as a CSI.
        int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        check(b >= 0xC2 && b < 0xF5 && i + length <= bytes.size(), "well-formed UTF-8");
        char32_t cp = b & (0x7F >> length);
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (bytes[i + k] & 0x3F);
        check(cp >= 0xA0, "no C1 control in the text");
        i += static_cast<std::size_t>(length);
    }
}

// A write whose first byte is this presents the cells written so far.
constexpr unsigned present_mark = 0xFF;

void check_screen(const e2e::VtermScreen& emulated, const ScreenBuffer& cells, const Cursor& cursor,
                  Palette palette) {
    for (int row = 1; row <= screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
            const Cell& cell = cells.at(row, col);
            const bool hidden = cell_colors(cell.attr, palette).hidden;
            char32_t expected = hidden ? U' ' : cp437_to_unicode(cell.ch);
            if (expected < 0x20 || (expected >= 0x7F && expected < 0xA0)) expected = U' ';
            check(emulated.char_at(row, col) == expected, "the cell shows its glyph", row, col);
        }
    }
    const e2e::CursorState shown = emulated.cursor();
    check(shown.visible == cursor.visible, "the cursor is shown as asked");
    if (cursor.visible) {
        check(shown.row == cursor.row && shown.col == cursor.col, "the cursor stands where asked");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Terminal terminal;
    if (size < 3) return 0;

    // Each input starts on a cleared terminal, so a failure can be replayed.
    terminal.start_screen();
    e2e::VtermScreen emulated(screen_rows, screen_cols);
    ScreenBuffer cells;
    terminal.drawn->redraw();
    emulated.feed(terminal.take_output());

    const std::uint8_t flags = data[0];
    const Cursor cursor{1 + data[1] % screen_rows, 1 + data[2] % screen_cols, (flags & 2) != 0};
    const std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
    auto present = [&] {
        terminal.drawn->present(cells, cursor);
        const std::string output = terminal.take_output();
        check_text_bytes(output);
        emulated.feed(output);
        check_screen(emulated, cells, cursor, terminal.palette);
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
    return 0;
}
