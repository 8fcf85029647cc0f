// The terminal writer's bytes, fed to an emulated terminal and read back
// from its screen, and counted where a change is small: typing, moving the
// cursor, a colour. Exact bytes are pinned only where the emulator cannot
// show the promise: capabilities made up by the test, the last cell, a
// cursor position no longer known, and what must not be sent at all.
#include "platform/terminal/terminal_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "tests/platform/shown_cells.h"
#include "tests/support/terminal/pc_colors.h"
#include "tests/support/terminal/vterm_screen.h"
// Last: curses and term.h define macros with common names.
#include <term.h>
#include "platform/terminal/curses_wide.h"

namespace velmora {
namespace {

using harness::VtermScreen;

// The capabilities of a terminal type from the system's terminfo.
TerminalCaps caps_of(const char* name) {
    int error = 0;
    if (setupterm(name, -1, &error) != OK) {
        ADD_FAILURE() << "no terminfo entry for " << name;
        return {};
    }
    TerminalCaps caps = terminal_caps_from_terminfo();
    del_curterm(set_curterm(nullptr));
    return caps;
}

ScreenBuffer filled(std::uint8_t ch, std::uint8_t attr) {
    ScreenBuffer cells;
    for (int row = 1; row <= screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
            cells.at(row, col) = Cell{ch, attr};
        }
    }
    return cells;
}

// Escape shown as \e and control bytes as ^X, for failure messages.
std::string readable(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == 0x1B) {
            out += "\\e";
        } else if (c < 0x20) {
            out += '^';
            out += static_cast<char>(c + 0x40);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A writer on a 25 x 80 terminal, and the terminal it writes to.
struct Terminal {
    Terminal(const TerminalCaps& caps, Palette palette, bool utf8 = true)
        : writer(caps, palette, utf8), shown(screen_rows, screen_cols) {
        writer.set_size(screen_rows, screen_cols);
    }
    Terminal(const char* name, Palette palette, bool utf8 = true)
        : Terminal(caps_of(name), palette, utf8) {}

    // The screen drawn whole, the cursor placed and shown.
    void start(const ScreenBuffer& cells, int row, int col) {
        writer.clear();
        writer.draw(cells);
        writer.move_to(row, col);
        writer.show_cursor(true);
        send();
    }

    // What the writer wrote since last time, also fed to the terminal.
    std::string send() {
        std::string bytes = writer.take();
        shown.feed(bytes);
        return bytes;
    }

    TerminalWriter writer;
    VtermScreen shown;
};

constexpr std::uint8_t field = 0x1F;  // bright white on blue
constexpr std::uint8_t paper = 0x70;  // black on light grey

TEST(TerminalWriter, ATypedCharacterCostsOneByteWhereCursorAndColourAreRight) {
    ScreenBuffer cells = filled(' ', paper);
    for (int col = 9; col <= 46; ++col) {
        cells.at(8, col) = Cell{' ', field};
    }
    Terminal t("xterm-256color", Palette::vga256);
    t.start(cells, 8, 9);

    struct Typed {
        int col;
        std::uint8_t ch;
        std::size_t most_bytes;
    };
    const Typed typed[] = {
        // The terminal still writes black on grey from the last cell: one
        // colour sequence for both colours, then the letter.
        {9, 'M', 24},
        {10, 'u', 1},
        {11, 0x81, 2},  // ü in UTF-8
        {12, 'e', 1},
    };
    for (const Typed& k : typed) {
        SCOPED_TRACE(k.col);
        cells.at(8, k.col) = Cell{k.ch, field};
        t.writer.draw(cells);
        t.writer.move_to(8, k.col + 1);
        const std::string bytes = t.send();
        EXPECT_LE(bytes.size(), k.most_bytes) << readable(bytes);
    }
    EXPECT_EQ(t.shown.text(8, 9, 5), "Muüe ");
    EXPECT_EQ(harness::pc_attribute(t.shown, 8, 10), field);
    EXPECT_EQ(harness::pc_attribute(t.shown, 8, 8), paper);
    EXPECT_EQ(t.shown.cursor().row, 8);
    EXPECT_EQ(t.shown.cursor().col, 13);
}

struct Move {
    int row;
    int col;
    std::size_t most_bytes;  // to reach the cell from (10, 20) and write an A
};

TEST(TerminalWriter, MovesTheCursorTheShortestWay) {
    const Move moves[] = {
        {10, 20, 1}, {10, 23, 4},  // three blanks written again beat "\e[3C"
        {10, 26, 5},               // "\e[6C"
        {10, 30, 6},               // "\e[30G"
        {10, 18, 3},               // two backspaces
        {10, 1, 2},                // carriage return
        {11, 20, 5},               // "\e[1B"
        {9, 20, 4},                // "\e[A"
        {15, 1, 6},                // "\e[5B" and a carriage return
        {3, 60, 8},                // "\e[3;60H"
        {1, 1, 4},                 // "\e[H"
    };
    const ScreenBuffer cells = filled(' ', paper);
    for (const Move& m : moves) {
        SCOPED_TRACE(::testing::Message() << "to (" << m.row << ", " << m.col << ")");
        Terminal t("xterm-256color", Palette::vga256);
        t.start(cells, 10, 20);
        ScreenBuffer changed = cells;
        changed.at(m.row, m.col) = Cell{'A', paper};
        t.writer.draw(changed);
        const std::string bytes = t.send();
        EXPECT_LE(bytes.size(), m.most_bytes) << readable(bytes);
        expect_shown(t.shown, changed, {Palette::vga256, true});
    }
}

TEST(TerminalWriter, AColourIsSentOnlyWhereItChangesAndInOneSequence) {
    ScreenBuffer cells = filled(' ', paper);
    Terminal t("xterm-256color", Palette::vga256);
    t.start(cells, 5, 1);
    // Red on grey, then only the background changes (to blue), then only
    // the foreground (to yellow).
    cells.at(5, 1) = Cell{'a', 0x74};
    cells.at(5, 2) = Cell{'b', 0x14};
    cells.at(5, 3) = Cell{'c', 0x1E};
    cells.at(5, 4) = Cell{'d', 0x1E};
    t.writer.draw(cells);
    const std::string bytes = t.send();
    expect_shown(t.shown, cells, {Palette::vga256, true});
    // Three changes of one colour each ("\e[38;5;124m" at most), four letters.
    EXPECT_LE(bytes.size(), 3 * 11 + 4u) << readable(bytes);
}

// Old terminals have only setf and setb, which number the colours as the
// PC does: blue 1, red 4.
TEST(TerminalWriter, SetfAndSetbGetThePcColourNumbers) {
    TerminalCaps caps = caps_of("xterm");
    caps.setaf.clear();
    caps.setab.clear();
    caps.setf = "<f%p1%d>";
    caps.setb = "<b%p1%d>";
    ScreenBuffer cells = filled(' ', 0x07);
    Terminal t(caps, Palette::ansi8);
    t.start(cells, 5, 1);
    cells.at(5, 1) = Cell{'r', 0x14};  // red on blue
    cells.at(5, 2) = Cell{'y', 0x46};  // brown on red
    t.writer.draw(cells);
    EXPECT_EQ(readable(t.send()), readable("<f4><b1>r<f6><b4>y"));
}

TEST(TerminalWriter, WhereNothingIsKnownTheCursorGoesByAddressAndColoursFromNormal) {
    Terminal t("xterm-256color", Palette::vga256);
    // Left behind by someone else: line drawing, bold, reverse, underline,
    // the cursor elsewhere.
    t.shown.feed("\x1b(0\x1b[1;4;7m\x1b[12;40H");
    ScreenBuffer cells;
    cells.at(5, 5) = Cell{'e', 0x1E};
    t.writer.draw(cells, TerminalWriter::Unknown::draw_unless_blank);
    const std::string bytes = t.send();
    EXPECT_EQ(t.shown.char_at(5, 5), U'e');
    EXPECT_EQ(harness::pc_attribute(t.shown, 5, 5), 0x1E);
    EXPECT_FALSE(t.shown.reverse(5, 5));
    EXPECT_EQ(t.shown.char_at(12, 40), U' ');
    EXPECT_LE(bytes.size(), 36u) << readable(bytes);
}

TEST(TerminalWriter, AttributesAreSwitchedOffByResettingAll) {
    ScreenBuffer cells = filled(' ', 0x07);
    Terminal t("vt100", Palette::mono);
    t.start(cells, 1, 1);
    cells.at(1, 1) = Cell{'B', 0x0F};  // bright: bold
    cells.at(1, 2) = Cell{'n', 0x07};
    cells.at(1, 3) = Cell{'R', 0x70};  // light grey background: reverse
    t.writer.draw(cells);
    const std::string bytes = t.send();
    EXPECT_EQ(t.shown.text(1, 1, 3), "BnR");
    EXPECT_TRUE(t.shown.bold(1, 1));
    EXPECT_FALSE(t.shown.reverse(1, 1));
    EXPECT_FALSE(t.shown.bold(1, 2));
    EXPECT_FALSE(t.shown.reverse(1, 2));
    EXPECT_FALSE(t.shown.bold(1, 3));
    EXPECT_TRUE(t.shown.reverse(1, 3));
    // vt100's delays ("$<2>") are dropped: no "<" reaches the terminal.
    EXPECT_EQ(bytes.find('<'), std::string::npos) << readable(bytes);
    EXPECT_LE(bytes.size(), 16u) << readable(bytes);
}

TEST(TerminalWriter, BlankRunsAreErasedWhereErasingTakesTheBackground) {
    // xterm erases with the background colour (bce): one short sequence.
    // tmux-256color has no bce, so the blanks are written; the emulator
    // erases with the colour either way, so only the bytes tell.
    for (auto [name, most_bytes] : {std::pair{"xterm-256color", std::size_t{6}},
                                    std::pair{"tmux-256color", std::size_t{31 + 6}}}) {
        SCOPED_TRACE(name);
        ScreenBuffer cells = filled('x', field);
        Terminal t(name, Palette::vga256);
        t.start(cells, 5, 10);
        for (int col = 10; col <= 40; ++col) {
            cells.at(5, col) = Cell{' ', field};
        }
        t.writer.draw(cells);
        t.writer.move_to(5, 10);
        const std::string bytes = t.send();
        EXPECT_LE(bytes.size(), most_bytes) << readable(bytes);
        if (std::string_view(name) == "tmux-256color") {
            EXPECT_EQ(bytes.find('X'), std::string::npos) << "no erase without bce";
        }
        expect_shown(t.shown, cells, {Palette::vga256, true});
        EXPECT_EQ(t.shown.cursor().col, 10);
    }
}

// libvterm wraps late whatever the terminal type says, so the bytes are
// what shows that a terminal of each kind does not scroll.
TEST(TerminalWriter, TheLastCellIsWrittenWithoutScrolling) {
    struct Corner {
        const char* name;
        bool auto_margins_switch;
        bool wraps_late;
        std::string_view bytes;  // from the cursor at (25, 79), over the Y there
    };
    const Corner corners[] = {
        // Auto margins off for the one cell.
        {"xterm-256color", true, true, "Y\x1b[?7lZ\x1b[?7h"},
        // The line wraps only when a further character comes.
        {"tmux-256color", false, true, "YZ"},
        // It would scroll at once: Z goes into the cell before, and Y is
        // inserted in front of it.
        {"xterm-256color", false, false, "Z\b\x1b[4hY\x1b[4l"},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE(readable(c.bytes));
        TerminalCaps caps = caps_of(c.name);
        if (!c.auto_margins_switch) {
            caps.rmam.clear();
        }
        caps.xenl = c.wraps_late;
        Terminal t(caps, Palette::vga256);
        ScreenBuffer cells = filled('.', paper);
        cells.at(1, 1) = Cell{'T', paper};
        cells.at(25, 79) = Cell{'Y', paper};
        t.start(cells, 25, 79);
        cells.at(25, 80) = Cell{'Z', paper};
        t.writer.draw(cells);
        EXPECT_EQ(readable(t.send()), readable(c.bytes));
        EXPECT_EQ(t.shown.text(25, 78, 3), ".YZ");
        EXPECT_EQ(t.shown.char_at(1, 1), U'T') << "the screen scrolled";
        // Where the cursor stands now is not taken for known.
        t.writer.move_to(10, 10);
        EXPECT_EQ(readable(t.send()), readable("\x1b[10;10H"));
    }
}

TEST(TerminalWriter, TheLastCellIsLeftOutWhereNothingKeepsItFromScrolling) {
    TerminalCaps caps = caps_of("xterm-256color");
    caps.rmam.clear();
    caps.xenl = false;
    caps.smir.clear();
    caps.ich.clear();
    caps.ich1.clear();
    Terminal t(caps, Palette::vga256);
    ScreenBuffer cells = filled('.', paper);
    cells.at(1, 1) = Cell{'T', paper};
    cells.at(25, 80) = Cell{'Z', paper};
    t.start(cells, 1, 1);
    EXPECT_EQ(t.shown.char_at(1, 1), U'T');
    EXPECT_EQ(t.shown.char_at(25, 79), U'.');
    EXPECT_EQ(t.shown.char_at(25, 80), U' ');
}

struct Kind {
    const char* name;
    ShownAs shown_as;
};

void PrintTo(const Kind& k, std::ostream* os) {
    *os << k.name << (k.shown_as.utf8 ? " UTF-8" : " ASCII") << " palette "
        << static_cast<int>(k.shown_as.palette);
}

class EveryScreen : public ::testing::TestWithParam<Kind> {};

// Every byte in many colours, then rounds of changes in places and runs of
// every length, each drawn by difference: the terminal shows the cells.
TEST_P(EveryScreen, IsShownCellForCell) {
    const Kind kind = GetParam();
    Terminal t(kind.name, kind.shown_as.palette, kind.shown_as.utf8);
    ScreenBuffer cells = every_byte_in_many_colours();
    t.start(cells, 1, 1);
    expect_shown(t.shown, cells, kind.shown_as);

    std::minstd_rand random(20261222);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const int runs = 1 + static_cast<int>(random() % 12);
        for (int r = 0; r < runs; ++r) {
            const int start = static_cast<int>(random() % (screen_rows * screen_cols));
            const int length = 1 + static_cast<int>(random() % (round % 4 == 0 ? 200 : 12));
            const auto ch = static_cast<std::uint8_t>(random() % 3 == 0 ? ' ' : random() % 256);
            const auto attr = static_cast<std::uint8_t>(random() % 256);
            for (int i = start; i < start + length && i < screen_rows * screen_cols; ++i) {
                cells.at(1 + i / screen_cols, 1 + i % screen_cols) = Cell{ch, attr};
            }
        }
        t.writer.draw(cells);
        const int row = 1 + static_cast<int>(random() % screen_rows);
        const int col = 1 + static_cast<int>(random() % screen_cols);
        t.writer.move_to(row, col);
        t.send();
        expect_shown(t.shown, cells, kind.shown_as);
        ASSERT_EQ(t.shown.cursor().row, row);
        ASSERT_EQ(t.shown.cursor().col, col);
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, EveryScreen,
                         ::testing::Values(Kind{"xterm-256color", {Palette::vga256, true}},
                                           Kind{"tmux-256color", {Palette::vga256, true}},
                                           Kind{"xterm-256color", {Palette::ansi16, true}},
                                           Kind{"xterm", {Palette::ansi8, true}},
                                           Kind{"xterm", {Palette::readable8, true}},
                                           Kind{"xterm-256color", {Palette::readable16, true}},
                                           Kind{"vt100", {Palette::mono, true}},
                                           Kind{"xterm-256color", {Palette::vga256, false}},
                                           Kind{"tmux-256color", {Palette::vga256, false}},
                                           Kind{"linux", {Palette::ansi8, false}},
                                           Kind{"linux", {Palette::readable8, false}}));

TEST(TerminalWriter, TextIsWrittenInTheTerminalsOwnColours) {
    Terminal t("xterm-256color", Palette::vga256);
    t.start(filled(' ', field), 1, 1);
    t.writer.clear();
    t.writer.text(1, 1, L"Zu klein: 80\u00D725");
    t.writer.show_cursor(false);
    const std::string bytes = t.send();
    EXPECT_LE(bytes.size(), 40u) << readable(bytes);
    EXPECT_EQ(t.shown.text(1, 1, 15), "Zu klein: 80×25");
    EXPECT_EQ(t.shown.text(2), std::string(80, ' '));
    EXPECT_TRUE(t.shown.fg(1, 1).is_default);
    EXPECT_TRUE(t.shown.bg(2, 1).is_default);
    EXPECT_FALSE(t.shown.cursor().visible);
}

TEST(TerminalWriter, HandsBackNormalAttributesAndTheCursorShown) {
    Terminal t("xterm-256color", Palette::vga256);
    t.start(filled('x', field), 3, 3);
    t.writer.show_cursor(false);
    t.send();
    t.shown.feed("\x1b(0");  // line drawing on, as a writer might have left it
    t.writer.hand_back();
    const std::string bytes = t.send();
    EXPECT_LE(bytes.size(), 20u) << readable(bytes);
    EXPECT_TRUE(t.shown.cursor().visible);
    // What is written next shows plain, in the terminal's own colours.
    t.shown.feed("\x1b[20;1Hq");
    EXPECT_EQ(t.shown.char_at(20, 1), U'q');
    EXPECT_TRUE(t.shown.fg(20, 1).is_default);
    EXPECT_TRUE(t.shown.bg(20, 1).is_default);
    EXPECT_FALSE(t.shown.bold(20, 1));

    // Nothing is taken for known afterwards: another program hid the
    // cursor and moved it.
    t.shown.feed("\x1b[?25l\x1b[20;20H");
    t.writer.show_cursor(true);
    t.writer.move_to(3, 3);
    t.send();
    EXPECT_TRUE(t.shown.cursor().visible);
    EXPECT_EQ(t.shown.cursor().row, 3);
    EXPECT_EQ(t.shown.cursor().col, 3);
}

TEST(TerminalWriter, CursorVisibilityIsSentOnlyWhenItChanges) {
    Terminal t("xterm-256color", Palette::vga256);
    t.start(filled(' ', paper), 1, 1);
    t.writer.show_cursor(true);
    EXPECT_EQ(t.send(), "");
    t.writer.show_cursor(false);
    t.writer.show_cursor(false);
    const std::string bytes = t.send();
    EXPECT_LE(bytes.size(), 6u) << readable(bytes);  // "\e[?25l" once
    EXPECT_FALSE(t.shown.cursor().visible);
}

// Where terminfo has Ss and Se: a bar and a block, each sent once, and the
// terminal's own shape back when the terminal is handed back.
TEST(TerminalWriter, TheCursorShapeIsSentWhenItChangesAndSetBackOnHandBack) {
    Terminal t("xterm-256color", Palette::vga256);
    t.start(filled(' ', paper), 1, 1);
    t.writer.shape_cursor(CursorShape::normal);
    EXPECT_EQ(t.send(), "") << "the terminal starts in its own shape";
    t.writer.shape_cursor(CursorShape::bar);
    t.send();
    EXPECT_EQ(t.shown.cursor().look, harness::CursorLook::bar);
    t.writer.shape_cursor(CursorShape::bar);
    EXPECT_EQ(t.send(), "");
    t.writer.shape_cursor(CursorShape::block);
    t.send();
    EXPECT_EQ(t.shown.cursor().look, harness::CursorLook::block);
    t.writer.shape_cursor(CursorShape::bar);
    t.send();
    t.writer.hand_back();
    t.send();
    EXPECT_EQ(t.shown.cursor().look, harness::CursorLook::block) << "Se is sent";
    // Not known afterwards: the bar is sent again.
    t.writer.shape_cursor(CursorShape::bar);
    t.send();
    EXPECT_EQ(t.shown.cursor().look, harness::CursorLook::bar);
    // Another program set its own shape; forgotten, the bar is sent again.
    t.shown.feed("\x1b[2 q");
    t.writer.forget_cursor_shape();
    t.writer.shape_cursor(CursorShape::bar);
    t.send();
    EXPECT_EQ(t.shown.cursor().look, harness::CursorLook::bar);
}

TEST(TerminalWriter, NoShapeIsSentWhereTheTerminalCannotSetItBack) {
    for (const char* name : {"screen", "linux"}) {
        SCOPED_TRACE(name);
        Terminal t(name, Palette::ansi8);
        t.start(filled(' ', paper), 1, 1);
        t.writer.shape_cursor(CursorShape::bar);
        t.writer.shape_cursor(CursorShape::block);
        EXPECT_EQ(t.send(), "");
        t.writer.hand_back();
        EXPECT_EQ(t.send().find(" q"), std::string::npos);
    }
}

}  // namespace
}  // namespace velmora
