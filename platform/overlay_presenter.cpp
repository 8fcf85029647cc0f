/*
 * Draws the cell screen over what the terminal already shows and sends only cells that need it.
 * The constructor reads the terminfo capabilities and arms the bytes that restore the terminal;
 * present gathers a whole frame in one string before writing it. shown_ and drawn_ carry from
 * frame to frame what each cell last looked like and whether it was sent at all. The capability
 * pointers belong to the loaded terminfo entry, so the destructor restores the terminal first and
 * frees that entry last.
 */
#include "platform/overlay_presenter.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/terminal_colors.h"
#include "platform/terminal_glyphs.h"
#include "platform/terminal_restore.h"

// Last: term.h defines macros named like every capability.
#include <term.h>

namespace velmora {

namespace {

// nullptr where the terminal lacks it.
const char* capability(const char* name) {
    // tigetstr answers -1 for a name that is no string capability and null for one the terminal
    // lacks; callers need to test only for null.
    const char* value = tigetstr(name);
    return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

// tputs takes a bare function pointer without a context argument, so the target string reaches
// append_to_target through this variable. It is set only during the tputs call in append, which
// therefore must not run in two threads at once.
std::string* tputs_target = nullptr;

int append_to_target(int ch) {
    *tputs_target += static_cast<char>(ch);
    return ch;
}

// Through tputs, so delays written into a capability become padding and
// are not shown as text.
void append(std::string& out, const char* sequence) {
    if (sequence != nullptr) {
        tputs_target = &out;
        tputs(sequence, 1, append_to_target);
        tputs_target = nullptr;
    }
}

// The lead byte tells the length and each further byte carries six bits: U+2588 takes the third
// branch and becomes E2 96 88.
void append_utf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;  // a terminal that is gone shows nothing anyway
        }
        // write may take only part of the frame; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

// What the terminal can do, read once from terminfo.
struct OverlayPresenter::Terminal {
    Palette palette = Palette::mono;
    bool utf8 = false;
    const char* move = nullptr;
    const char* normal = nullptr;
    const char* foreground = nullptr;
    const char* background = nullptr;
    const char* bold = nullptr;
    const char* reverse = nullptr;
    const char* hide_cursor = nullptr;
    const char* show_cursor = nullptr;
    const char* margins_off = nullptr;
    const char* margins_on = nullptr;
    // Writing the bottom right cell would scroll the terminal.
    bool corner_scrolls = false;

    // The screen counts from 1 but the cup capability from 0, so row 1, column 1 is sent as 0, 0.
    void move_to(std::string& out, int row, int col) const {
        append(out, tiparm(move, row - 1, col - 1));
    }

    // Undoes what present may leave switched on or off: colours, a hidden cursor and disabled
    // margins. Missing capabilities are null and add nothing.
    std::string leave() const {
        std::string bytes;
        append(bytes, normal);
        append(bytes, show_cursor);
        append(bytes, margins_on);
        return bytes;
    }
};

OverlayPresenter::OverlayPresenter(ColorMode mode, int fd)
    : fd_(fd), terminal_(std::make_unique<Terminal>()) {
    if (::isatty(fd) == 0) {
        throw std::runtime_error("Die Ausgabe ist kein Terminal.");
    }
    int error = 0;
    if (setupterm(nullptr, fd, &error) != 0) {
        const char* term = std::getenv("TERM");
        throw std::runtime_error(std::string("Der Terminaltyp TERM=") + (term ? term : "") +
                                 " ist unbekannt.");
    }
    Terminal& t = *terminal_;
    // Must come before nl_langinfo, which otherwise reports the encoding of the "C" locale the
    // program starts in.
    std::setlocale(LC_CTYPE, "");
    t.utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
    t.move = capability("cup");
    t.normal = capability("sgr0");
    t.foreground = capability("setaf");
    t.background = capability("setab");
    t.bold = capability("bold");
    t.reverse = capability("rev");
    t.hide_cursor = capability("civis");
    t.show_cursor = capability("cnorm");
    t.margins_off = capability("rmam");
    // Without rmam the margins are never switched off, so there is nothing to switch back on.
    t.margins_on = t.margins_off == nullptr ? nullptr : capability("smam");
    // A terminal with am but without xenl wraps as soon as the last column is written, which in
    // the bottom row scrolls the screen. With rmam the wrap can be switched off instead, and the
    // corner can be drawn.
    t.corner_scrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0 && t.margins_off == nullptr;
    if (t.move == nullptr) {
        throw std::runtime_error("Das Terminal kann den Cursor nicht setzen.");
    }
    const int colors = tigetnum("colors");
    const int pairs = tigetnum("pairs");
    const bool has_colors = t.foreground != nullptr && t.background != nullptr;
    t.palette = choose_palette(mode, has_colors, colors, pairs);

    prepare_terminal_restore(fd);
    arm_terminal_restore(t.leave());
}

OverlayPresenter::~OverlayPresenter() {
    restore_terminal();
    finish_terminal_restore();
    // set_curterm hands back the entry that was current, and del_curterm frees it; the pointers in
    // Terminal are dead from here on.
    del_curterm(set_curterm(nullptr));
}

void OverlayPresenter::present(const ScreenBuffer& cells, const Cursor& cursor) {
    const Terminal& t = *terminal_;
    winsize size{};
    int rows = screen_rows;
    int cols = screen_cols;
    // A smaller window cuts the frame off at its edge. If no size is reported, the full 80x25 is
    // drawn, and the corner test below cannot match a size of 0 because rows and columns start at
    // 1.
    if (::ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows = std::min<int>(rows, size.ws_row);
        cols = std::min<int>(cols, size.ws_col);
    }

    std::string out;
    if (!cursor.visible) {
        append(out, t.hide_cursor);
    }
    append(out, t.margins_off);
    // Empty at the start of each frame, so the first cell drawn sets its colours whatever the
    // terminal had before.
    std::optional<CellColors> current;
    bool in_place = false;  // the terminal's cursor stands where the next cell goes
    for (int row = 1; row <= rows; ++row) {
        for (int col = 1; col <= cols; ++col) {
            const Cell& cell = cells.at(row, col);
            const std::size_t index = static_cast<std::size_t>((row - 1) * screen_cols + col - 1);
            // A cell sent before is sent again only when it changed. One never sent is skipped
            // while it is a default blank and first_drawn_ is unset, which leaves the terminal's
            // old text visible there; once a frame has been presented, such blanks are drawn too.
            const bool draw = drawn_[index] ? cell != shown_.at(row, col)
                                            : first_drawn_ || cell != Cell{};
            const bool corner = row == static_cast<int>(size.ws_row) &&
                                col == static_cast<int>(size.ws_col);
            // A skipped cell breaks the run, so the next drawn one needs a cursor move. A skipped
            // corner is not recorded in drawn_.
            if (!draw || (corner && t.corner_scrolls)) {
                in_place = false;
                continue;
            }
            if (!in_place) {
                t.move_to(out, row, col);
            }
            const CellColors colors = cell_colors(cell.attr, t.palette);
            if (current != colors) {
                // Bold and reverse are only ever switched on below, so each change of colours
                // first resets everything and builds up again.
                append(out, t.normal);
                if (colors.fg >= 0 && t.foreground != nullptr) {
                    append(out, tiparm(t.foreground, colors.fg));
                }
                if (colors.bg >= 0 && t.background != nullptr) {
                    append(out, tiparm(t.background, colors.bg));
                }
                if (colors.bold) {
                    append(out, t.bold);
                }
                if (colors.reverse) {
                    append(out, t.reverse);
                }
                current = colors;
            }
            // A hidden cell goes out as a space, while shown_ keeps its real character for the
            // next comparison.
            append_utf8(out, cell_glyph(colors.hidden ? ' ' : cell.ch, t.utf8).ch);
            shown_.at(row, col) = cell;
            drawn_[index] = true;
            // At the right edge the cursor stays put; the next cell is moved to.
            in_place = col < cols;
        }
        in_place = false;
    }
    first_drawn_ = true;
    append(out, t.normal);
    append(out, t.margins_on);
    // A cursor outside a small window is held at its edge: row 25 in a 20-row window becomes row
    // 20.
    t.move_to(out, std::clamp(cursor.row, 1, rows), std::clamp(cursor.col, 1, cols));
    if (cursor.visible) {
        append(out, t.show_cursor);
    }
    write_all(fd_, out);
}

Key OverlayPresenter::read_key() {
    throw std::logic_error("OverlayPresenter reads no keys");
}

void OverlayPresenter::pause(std::chrono::milliseconds duration) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    // The nanosecond field must stay below one second, so 1500 ms is split into 1 s and 500000000
    // ns.
    timespec left{static_cast<std::time_t>(seconds.count()),
                  static_cast<long>(std::chrono::nanoseconds(duration - seconds).count())};
    // nanosleep stores the unslept time in left, so a pause interrupted by a signal goes on with
    // the remainder.
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace velmora
