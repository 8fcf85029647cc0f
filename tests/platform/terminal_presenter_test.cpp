// The terminal presenter on a pseudo-terminal, through a small program of
// its own: what the terminal shows, what typing costs, and the terminal
// handed over and back.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "tests/platform/shown_cells.h"
#include "tests/support/terminal/pty_session.h"
#include "tests/support/test_name.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using harness::PtySession;
using harness::SessionOptions;
using harness::VtermScreen;

// One round of the whole suite: what the program finds in its environment and the look that must
// come of it. An empty colors means no choice was made; it must not be null, since it is
// dereferenced to test for that.
struct Setting {
    const char* term;
    const char* lang;
    const char* colors;  // VELMORA_COLORS
    ShownAs shown_as;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the setting in failure
// messages.
void PrintTo(const Setting& s, std::ostream* os) {
    *os << s.term << " " << s.lang << (*s.colors ? " " : "") << s.colors;
}

class OnTerminal : public ::testing::TestWithParam<Setting> {
protected:
    // 25 rows hold the whole screen; the size notice tests pass 24, one row too few.
    SessionOptions options(int rows = 25) const {
        SessionOptions o;
        o.program = PRESENTER_DRIVER;
        o.term = GetParam().term;
        o.lang = GetParam().lang;
        o.rows = rows;
        // Without a choice the variable is not put into the session's environment settings at all,
        // rather than being set to an empty string.
        if (*GetParam().colors) {
            o.env["VELMORA_COLORS"] = GetParam().colors;
        }
        return o;
    }

    // The condition for a finished start: a cell of the first row is drawn, and the cursor is
    // visible, in row 10 and a bar. Waiting for the cursor alone would not show that the cells
    // arrived.
    static bool up(const VtermScreen& v) {
        return v.cursor().visible && v.cursor().row == 10 && v.char_at(1, 66) == U'A' &&
               v.cursor().look == harness::CursorLook::bar;
    }
};

// Every terminal here has Ss and Se, as xterm's: the bar is "\e[6 q", the
// terminal's own shape back "\e[2 q". Leaving the alternate screen puts
// libvterm's shape back by itself, so the bytes tell.
constexpr std::string_view bar = "\x1b[6 q";
constexpr std::string_view shape_back = "\x1b[2 q";

// Since `from`, the shape was set back and the bar set again after it.
bool shape_set_back_then_bar(const std::string& output, std::size_t from) {
    // The bar is looked for only behind the first shape_back, so one sent earlier does not count.
    // Trying the first is enough: a bar behind a later one also stands behind the first.
    const std::size_t back = output.find(shape_back, from);
    return back != std::string::npos && output.find(bar, back) != std::string::npos;
}

TEST_P(OnTerminal, ShowsEveryCellAndATypedLetterCostsOneByte) {
    PtySession s(options());
    ASSERT_TRUE(s.wait_settled(up)) << s.screen().dump();
    EXPECT_TRUE(s.screen().alt_screen());
    expect_shown(s.screen(), every_byte_in_many_colours(), GetParam().shown_as);

    // The first letter is not measured: it may also have to pay for a colour change left over from
    // the drawing before.
    s.send("a");
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return v.cursor().col == 2; }));
    // Taken only once the first letter has settled, or its late bytes would be counted with the
    // second.
    const std::size_t before = s.output().size();
    s.send("b");
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return v.cursor().col == 3; }));
    // The match is exact: not even a cursor movement may go along with the letter.
    EXPECT_EQ(s.output().substr(before), "b");
    EXPECT_EQ(s.screen().text(10, 1, 2), "ab");
}

TEST_P(OnTerminal, IsDrawnAgainAfterAnotherProgramHadTheTerminal) {
    PtySession s(options());
    ASSERT_TRUE(s.wait_settled(up)) << s.screen().dump();
    s.send("s");
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.alt_screen() && v.cursor().visible && v.cursor().row == 10;
    })) << s.screen().dump();
    // Searched in the raw output, because the redrawn screen no longer shows what the other
    // program wrote.
    EXPECT_NE(s.output().find("anderes Programm"), std::string::npos);
    EXPECT_TRUE(shape_set_back_then_bar(s.output(), 0));
    expect_shown(s.screen(), every_byte_in_many_colours(), GetParam().shown_as);
    // A correct picture does not prove that input works again, so a key is typed as well.
    s.send("x");
    EXPECT_TRUE(s.wait_for_text(10, 1, "x")) << s.screen().dump();
}

TEST_P(OnTerminal, IsDrawnAgainAfterAStop) {
    PtySession s(options());
    ASSERT_TRUE(s.wait_settled(up)) << s.screen().dump();
    const std::size_t before = s.output().size();
    // No shell with job control here: curses hands the terminal back and
    // takes it again at once.
    s.send_signal(SIGTSTP);
    ASSERT_TRUE(s.wait_settled([&](const VtermScreen& v) {
        return s.output().size() > before + 1000 && up(v);
    })) << s.screen().dump();
    EXPECT_TRUE(s.screen().alt_screen());
    expect_shown(s.screen(), every_byte_in_many_colours(), GetParam().shown_as);
    EXPECT_FALSE(s.terminal_modes().c_lflag & (ECHO | ICANON));
    EXPECT_TRUE(shape_set_back_then_bar(s.output(), before));
    // Pastes unmarked for the shell, and marked again once the program goes on.
    const std::size_t off = s.output().find("\x1b[?2004l", before);
    ASSERT_NE(off, std::string::npos);
    EXPECT_NE(s.output().find("\x1b[?2004h", off), std::string::npos);
}

TEST_P(OnTerminal, ASmallTerminalShowsTheNoticeAndTheWholeScreenWhenLargeAgain) {
    PtySession s(options(24));
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.text(1, 1, 11) == "Das Fenster";
    })) << s.screen().dump();
    EXPECT_FALSE(s.screen().cursor().visible);
    // No key is sent: the change of size alone must replace the notice with the screen.
    s.resize(25, 80);
    ASSERT_TRUE(s.wait_settled(up)) << s.screen().dump();
    expect_shown(s.screen(), every_byte_in_many_colours(), GetParam().shown_as);
}

// Under nohup SIGINT is ignored; Ctrl-C on the size notice must still end
// the program and hand the terminal back.
TEST_P(OnTerminal, CtrlCOnTheSizeNoticeEndsEvenWithSigintIgnored) {
    SessionOptions o = options(24);
    o.env["DRIVER_SIGINT"] = "ignore";
    // Kept apart from the terminal's output, so that the message can be compared exactly below.
    o.capture_stderr = true;
    PtySession s(o);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.text(1, 1, 11) == "Das Fenster";
    })) << s.screen().dump();
    // Sent as the typed byte. If the terminal turned it into SIGINT, the ignored signal would have
    // no effect, so the program has to end in another way.
    s.send("\x03");
    const auto status = s.wait_exit(2s);
    ASSERT_TRUE(status) << "Ctrl-C did not end the program\n" << s.screen().dump();
    // The program must exit by itself with code 1; death by a signal would not count.
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 1);
    EXPECT_EQ(s.stderr_text(), "Abgebrochen.\n");
    EXPECT_FALSE(s.screen().alt_screen());
    EXPECT_TRUE(s.screen().cursor().visible);
    const termios before = s.initial_modes();
    const termios after = s.terminal_modes();
    // Only the flags for echo, line mode and signal keys are compared, those a user would miss at
    // once in the shell.
    EXPECT_EQ(after.c_lflag & (ECHO | ICANON | ISIG), before.c_lflag & (ECHO | ICANON | ISIG));
}

// Between the marks of a paste, key strings and control codes are text.
TEST_P(OnTerminal, APasteArrivesWholeWithItsKeysAsText) {
    PtySession s(options());
    ASSERT_TRUE(s.wait_settled(up)) << s.screen().dump();
    EXPECT_NE(s.output().find("\x1b[?2004h"), std::string::npos);
    s.send("\x1b[200~ab\x1b[13~c\rd\x1b\x1b[201~");
    EXPECT_TRUE(s.wait_for_text(12, 1, "ab^c^d^")) << s.screen().dump();
    s.send("x");
    EXPECT_TRUE(s.wait_for_text(10, 1, "x")) << "the paste did not end\n" << s.screen().dump();
    s.send("\x1b");
    ASSERT_TRUE(s.wait_exit());
    const std::size_t on = s.output().rfind("\x1b[?2004h");
    const std::size_t off = s.output().rfind("\x1b[?2004l");
    EXPECT_TRUE(on != std::string::npos && off != std::string::npos && off > on);
}

TEST_P(OnTerminal, EndsWithTheTerminalAsBefore) {
    PtySession s(options());
    ASSERT_TRUE(s.wait_settled(up)) << s.screen().dump();
    // A lone Escape ends the driver in the regular way, with code 0, unlike Ctrl-C on the notice.
    s.send("\x1b");
    const auto status = s.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    const VtermScreen& v = s.screen();
    EXPECT_FALSE(v.alt_screen());
    EXPECT_TRUE(v.cursor().visible);
    EXPECT_GT(s.output().rfind(shape_back), s.output().rfind(bar));
    const termios before = s.initial_modes();
    const termios after = s.terminal_modes();
    EXPECT_EQ(after.c_lflag & (ECHO | ICANON | ISIG), before.c_lflag & (ECHO | ICANON | ISIG));
    // What comes after is written in the terminal's own colours.
    const std::string text = v.text(v.cursor().row, 1, v.cursor().col - 1);
    ASSERT_TRUE(text.ends_with("Ende")) << v.dump();
    // The cursor stands just behind the text, so one column back is the last letter of "Ende":
    // with the cursor in column 5, that is column 4.
    const int col = v.cursor().col - 1;
    EXPECT_TRUE(v.fg(v.cursor().row, col).is_default);
    EXPECT_TRUE(v.bg(v.cursor().row, col).is_default);
}

// The same terminal type comes back with another locale or palette, so a failure in one round
// alone points at that choice. The two rounds with the C locale expect the look without UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Presenter, OnTerminal,
    ::testing::Values(Setting{"xterm-256color", "C.UTF-8", "", {Palette::vga256, true}},
                      Setting{"tmux-256color", "C.UTF-8", "", {Palette::vga256, true}},
                      Setting{"xterm-256color", "C.UTF-8", "ansi", {Palette::ansi16, true}},
                      Setting{"xterm", "C.UTF-8", "", {Palette::readable8, true}},
                      Setting{"xterm", "C.UTF-8", "ansi", {Palette::ansi8, true}},
                      Setting{"xterm-256color", "C", "", {Palette::vga256, false}},
                      Setting{"tmux-256color", "C", "", {Palette::vga256, false}}),
    [](const ::testing::TestParamInfo<Setting>& param_info) {
        // All three parts are needed for unique names: xterm-256color occurs with two locales, and
        // under C.UTF-8 with two colour choices.
        return test::test_name(std::string(param_info.param.term) + "_" + param_info.param.lang +
                               "_" + param_info.param.colors);
    });

}  // namespace
}  // namespace velmora
