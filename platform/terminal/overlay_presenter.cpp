#include "platform/terminal/overlay_presenter.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "common/environment.h"
#include "common/messages.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_colors.h"
#include "platform/terminal/terminal_restore.h"
#include "platform/terminal/terminal_writer.h"
#include "platform/terminal/tty_write.h"

// Last: term.h defines macros named like every capability.
#include <term.h>

namespace velmora {

OverlayPresenter::OverlayPresenter(ColorMode mode, int fd) : fd_(fd) {
    if (::isatty(fd) == 0) {
        throw std::runtime_error("Die Ausgabe ist kein Terminal.");
    }
    int error = 0;
    if (setupterm(nullptr, fd, &error) != 0) {
        throw std::runtime_error(unknown_terminal_text(process_environment("TERM")));
    }
    const TerminalCaps caps = terminal_caps_from_terminfo();
    if (caps.cup.empty()) {
        del_curterm(set_curterm(nullptr));
        throw std::runtime_error(std::string(terminal_without_cursor_text));
    }
    std::setlocale(LC_CTYPE, "");
    const bool utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
    const Palette palette = choose_palette(mode, caps.has_colors(), caps.colors, terminal_name());
    writer_ = std::make_unique<TerminalWriter>(caps, palette, utf8);

    prepare_terminal_restore(fd);
    arm_terminal_restore(expand(caps.sgr0) + expand(caps.cnorm) + expand(caps.smam));
}

OverlayPresenter::~OverlayPresenter() {
    restore_terminal();
    finish_terminal_restore();
    del_curterm(set_curterm(nullptr));
}

void OverlayPresenter::present(const ScreenBuffer& cells, const Cursor& cursor) {
    winsize size{};
    // Used if the terminal reports no size or a zero one.
    int rows = screen_rows;
    int cols = screen_cols;
    if (::ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows = size.ws_row;
        cols = size.ws_col;
    }
    TerminalWriter& w = *writer_;
    w.set_size(rows, cols);
    w.forget_cursor_place();  // the terminal echoes what is typed meanwhile
    if (!cursor.visible) {
        w.show_cursor(false);
    }
    // Without automatic margins, a character in the last column does not wrap the line or scroll
    // the screen.
    w.set_auto_margins(false);
    w.draw(cells, first_drawn_ ? TerminalWriter::Unknown::draw
                               : TerminalWriter::Unknown::draw_unless_blank);
    first_drawn_ = true;
    w.normal();
    w.set_auto_margins(true);
    // By address: the last cell written may have left the cursor anywhere.
    w.move_by_address(std::clamp(cursor.row, 1, std::min(rows, screen_rows)),
                      std::clamp(cursor.col, 1, std::min(cols, screen_cols)));
    if (cursor.visible) {
        w.show_cursor(true);
    }
    write_to_terminal(fd_, w.take());
}

Input OverlayPresenter::read_input() { throw std::logic_error("OverlayPresenter reads no keys"); }

void OverlayPresenter::pause(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);  // sleeps on after a signal
}

}  // namespace velmora
