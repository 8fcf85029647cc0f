// The notice's presenter on a terminal: drawn over what it showed.
#include "platform/terminal/overlay_presenter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/terminal/pty_pair.h"
#include "tests/support/terminal/vterm_screen.h"

namespace velmora {
namespace {

using harness::PtyPair;
using harness::VtermScreen;

// Joins a pseudo-terminal to a terminal emulator. The presenter writes to the slave side, and the
// tests read those bytes and feed them to terminal_ by hand, so the emulator shows nothing new
// until they do.
class OverlayOnTerminal : public testing::Test {
protected:
    OverlayOnTerminal() {
        // The value is copied because the setenv below may make the pointer from getenv invalid.
        if (const char* term = std::getenv("TERM")) {
            old_term_ = term;
        }
        ::setenv("TERM", "xterm-256color", 1);
        // What the terminal showed before: X everywhere.
        for (int row = 1; row <= 25; ++row) {
            // Each row is addressed on its own, so its 80 characters fill it without relying on a
            // wrap. After the last column of row 25 the wrap is still pending, and nothing
            // scrolls.
            terminal_.feed("\x1b[" + std::to_string(row) + ";1H" + std::string(80, 'X'));
        }
    }
    ~OverlayOnTerminal() override {
        if (old_term_) {
            ::setenv("TERM", old_term_->c_str(), 1);
        } else {
            ::unsetenv("TERM");
        }
    }

    // Empty when TERM was not set at all; the destructor then removes it again instead of setting
    // it to an empty string.
    std::optional<std::string> old_term_;
    PtyPair pty_;
    VtermScreen terminal_{25, 80};
};

// Every screen ends with auto margins back on and the cursor put home.
constexpr std::string_view screen_end = "\x1b[?7h\x1b[1;1H";

TEST_F(OverlayOnTerminal, FirstScreenDrawsOnlyTheCellsTheProgramWrote) {
    ScreenBuffer cells;
    // The high half of the attribute is the background and the low half the foreground: 0x5F is
    // colour 15 on colour 5.
    cells.at(9, 28) = Cell{0xDA, 0x5F};  // ┌
    cells.at(9, 29) = Cell{0xC4, 0x5F};  // ─
    cells.at(10, 28) = Cell{'F', 0x5F};
    // The bottom right cell is the risky one: with auto margins on, a character after it would
    // scroll the screen.
    cells.at(25, 80) = Cell{'Z', 0x5F};
    {
        // The inner scope ends the presenter while the pseudo-terminal is still open, so that what
        // its destructor writes can be read below.
        OverlayPresenter presenter(ColorMode::vga, pty_.slave());
        presenter.present(cells, Cursor{});
        const auto first = pty_.read_through(screen_end);
        ASSERT_TRUE(first);
        terminal_.feed(*first);

        EXPECT_EQ(terminal_.char_at(9, 28), U'\u250C');
        EXPECT_EQ(terminal_.char_at(9, 29), U'\u2500');
        EXPECT_EQ(terminal_.char_at(10, 28), U'F');
        EXPECT_EQ(terminal_.char_at(25, 80), U'Z');
        // White on magenta, as the VGA colours sit in the 256-colour palette.
        EXPECT_EQ(terminal_.fg(9, 28).index, 231);
        EXPECT_EQ(terminal_.bg(9, 28).index, 127);
        // Everything else still shows what was there; nothing scrolled.
        for (int row = 1; row <= 25; ++row) {
            for (int col = 1; col <= 80; ++col) {
                // A cell equal to Cell{} counts as not written. Four of the 2000 cells were set,
                // so 1996 must still show X.
                if (cells.at(row, col) == Cell{}) {
                    ASSERT_EQ(terminal_.char_at(row, col), U'X') << row << "," << col;
                }
            }
        }

        // A later screen is drawn whole: here the clear to light grey on black.
        ScreenBuffer cleared;
        // The same default cells that the first screen left alone are now painted as blanks over
        // every X.
        presenter.present(cleared, Cursor{});
        const auto second = pty_.read_through(screen_end);
        ASSERT_TRUE(second);
        terminal_.feed(*second);
        for (int row = 1; row <= 25; ++row) {
            for (int col = 1; col <= 80; ++col) {
                ASSERT_EQ(terminal_.char_at(row, col), U' ') << row << "," << col;
                ASSERT_EQ(terminal_.fg(row, col).index, 248) << row << "," << col;
                ASSERT_EQ(terminal_.bg(row, col).index, 16) << row << "," << col;
            }
        }
    }
    // Handed back: attributes normal, the cursor shown again.
    const auto leave = pty_.read_through("\x1b[?25h");
    ASSERT_TRUE(leave);
    EXPECT_NE(leave->find("\x1b[m"), std::string::npos);
}

TEST_F(OverlayOnTerminal, ControlBytesArriveAsGlyphs) {
    ScreenBuffer cells;
    // Sent as they are, the first four bytes would clear the screen and the last three would ring
    // the bell and move the cursor. As cells they fill columns 1 to 7 of row 5: 0x1B shows as ←,
    // 0x07 as •, 0x0D as ♪ and 0x0A as ◙.
    const std::string_view line = "\x1b[2J\x07\x0D\x0A";
    for (std::size_t i = 0; i < line.size(); ++i) {
        cells.at(5, 1 + static_cast<int>(i)) = Cell{static_cast<std::uint8_t>(line[i]), 0x17};
    }
    OverlayPresenter presenter(ColorMode::vga, pty_.slave());
    presenter.present(cells, Cursor{});
    const auto bytes = pty_.read_through(screen_end);
    ASSERT_TRUE(bytes);
    terminal_.feed(*bytes);
    const std::u32string expected = U"\u2190[2J\u2022\u266A\u25D9";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(terminal_.char_at(5, 1 + static_cast<int>(i)), expected[i]) << i;
    }
    // The neighbouring rows keep their X, so neither a clear nor a line feed got through.
    EXPECT_EQ(terminal_.char_at(4, 1), U'X');
    EXPECT_EQ(terminal_.char_at(6, 1), U'X');
}

TEST(OverlayPresenter, RefusesOutputThatIsNoTerminal) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    EXPECT_THROW(OverlayPresenter(ColorMode::vga, pipe_ends[1]), std::runtime_error);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
}

}  // namespace
}  // namespace velmora
