// The notice's presenter on a terminal: drawn over what it showed.
#include "platform/overlay_presenter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <vterm.h>

namespace velmora {
namespace {

// A pseudo-terminal of 25 x 80 whose output is read back by the test.
class Pty {
public:
    Pty() {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        // A constructor that throws gets no destructor call, so the descriptors are closed only if
        // openpty succeeded.
        if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
            throw std::runtime_error("openpty failed");
        }
    }
    ~Pty() {
        ::close(slave_);
        ::close(master_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    // The presenter writes to this end; the test reads the same bytes from the master end.
    int slave() const { return slave_; }

    // What the terminal received, up to and with `last`; nothing on time-out.
    std::optional<std::string> read_through(std::string_view last) {
        // The deadline turns output that never comes into a failed test instead of a hanging one.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (received_.find(last) == std::string::npos) {
            if (std::chrono::steady_clock::now() > give_up) {
                return std::nullopt;
            }
            pollfd ready{master_, POLLIN, 0};
            // Reading an idle master would block, so poll waits first, at most 100 ms, and the
            // loop gets back to its deadline.
            if (::poll(&ready, 1, 100) == 1) {
                char buffer[4096];
                const ssize_t got = ::read(master_, buffer, sizeof buffer);
                if (got > 0) {
                    received_.append(buffer, static_cast<std::size_t>(got));
                }
            }
        }
        // Bytes behind the match stay in received_ for the next call. With "abXcd" received and
        // "X" wanted, the caller gets "abX" and "cd" is kept.
        const std::size_t end = received_.find(last) + last.size();
        std::string bytes = received_.substr(0, end);
        received_.erase(0, end);
        return bytes;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string received_;
};

// What a terminal shows for the bytes written to it.
class Emulator {
public:
    Emulator() : vt_(vterm_new(25, 80)) {
        // The presenter sends its glyphs as UTF-8; without this the emulator would read each byte
        // as a character of its own.
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_reset(screen_, 1);
    }
    // The screen belongs to the VTerm and is freed with it.
    ~Emulator() { vterm_free(vt_); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

    VTermScreenCell cell(int row, int col) const {
        VTermScreenCell cell{};
        // libvterm counts rows and columns from 0, the tests from 1.
        vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
        return cell;
    }
    char32_t char_at(int row, int col) const {
        const VTermScreenCell c = cell(row, col);
        // An erased cell holds 0 and a written blank holds a space. Both look the same, so both
        // are returned as a space.
        return c.chars[0] == 0 ? U' ' : c.chars[0];
    }

private:
    VTerm* vt_;
    VTermScreen* screen_;
};

// -1 is no palette index, so a colour given in another form fails the comparison.
int palette_index(const VTermColor& color) {
    return VTERM_COLOR_IS_INDEXED(&color) ? color.indexed.idx : -1;
}

class OverlayOnTerminal : public testing::Test {
protected:
    OverlayOnTerminal() {
        if (const char* term = std::getenv("TERM")) {
            // The text is copied before setenv, which may invalidate the pointer from getenv. An
            // empty optional means that TERM was not set.
            old_term_ = term;
        }
        ::setenv("TERM", "xterm-256color", 1);
        // What the terminal showed before: X everywhere.
        for (int row = 1; row <= 25; ++row) {
            // The 80th X does not scroll even on row 25: the wrap waits for one more character,
            // and none follows.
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

    std::optional<std::string> old_term_;
    Pty pty_;
    Emulator terminal_;
};

// Every screen ends with auto margins back on and the cursor put home.
constexpr std::string_view screen_end = "\x1b[?7h\x1b[1;1H";

TEST_F(OverlayOnTerminal, FirstScreenDrawsOnlyTheCellsTheProgramWrote) {
    ScreenBuffer cells;
    cells.at(9, 28) = Cell{0xDA, 0x5F};  // ┌
    cells.at(9, 29) = Cell{0xC4, 0x5F};  // ─
    cells.at(10, 28) = Cell{'F', 0x5F};
    // The bottom right cell is the one where a careless write scrolls the whole screen.
    cells.at(25, 80) = Cell{'Z', 0x5F};
    {
        // The presenter lives only in this block, so its destructor has handed the terminal back
        // by the time the last read starts.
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
        EXPECT_EQ(palette_index(terminal_.cell(9, 28).fg), 231);
        // 0x5F is background 5 and foreground 15. In the 6 x 6 x 6 colour cube 127 is 16 + 36*3 +
        // 6*0 + 3, equal red and blue without green, and 231 is 16 + 36*5 + 6*5 + 5, full white.
        EXPECT_EQ(palette_index(terminal_.cell(9, 28).bg), 127);
        // Everything else still shows what was there; nothing scrolled.
        for (int row = 1; row <= 25; ++row) {
            for (int col = 1; col <= 80; ++col) {
                // A cell equal to Cell{} counts as not written, so the X below it must show
                // through.
                if (cells.at(row, col) == Cell{}) {
                    ASSERT_EQ(terminal_.char_at(row, col), U'X') << row << "," << col;
                }
            }
        }

        // A later screen is drawn whole: here the clear to light grey on black.
        ScreenBuffer cleared;
        // These cells all equal Cell{} too, yet now they must be drawn: only the first screen
        // leaves such cells out.
        presenter.present(cleared, Cursor{});
        const auto second = pty_.read_through(screen_end);
        ASSERT_TRUE(second);
        terminal_.feed(*second);
        for (int row = 1; row <= 25; ++row) {
            for (int col = 1; col <= 80; ++col) {
                ASSERT_EQ(terminal_.char_at(row, col), U' ') << row << "," << col;
                // 248 lies on the grey ramp that starts at 232; 16 is the black corner of the
                // cube.
                ASSERT_EQ(palette_index(terminal_.cell(row, col).fg), 248) << row << "," << col;
                ASSERT_EQ(palette_index(terminal_.cell(row, col).bg), 16) << row << "," << col;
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
    // Sent raw, these seven bytes would clear the screen, ring the bell and move the cursor. Each
    // must instead arrive as its code page 437 glyph.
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
    // The X rows above and below show that nothing was erased or moved.
    EXPECT_EQ(terminal_.char_at(4, 1), U'X');
    EXPECT_EQ(terminal_.char_at(6, 1), U'X');
}

TEST(OverlayPresenter, RefusesOutputThatIsNoTerminal) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    // The write end of a pipe is a valid descriptor, so the refusal depends on its not being a
    // terminal.
    EXPECT_THROW(OverlayPresenter(ColorMode::vga, pipe_ends[1]), std::runtime_error);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
}

}  // namespace
}  // namespace velmora
