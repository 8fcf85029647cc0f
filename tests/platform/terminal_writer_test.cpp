// The terminal writer's bytes, fed to an emulated terminal, and counted
// where a change is small: typing, moving the cursor, the last cell.
#include "platform/terminal_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "tests/support/terminal/pc_colors.h"
#include "tests/support/terminal/vterm_screen.h"
#include "tests/platform/shown_cells.h"
// Last: curses and term.h define macros with common names.
#include "platform/curses_wide.h"
#include <term.h>

namespace velmora {
namespace {

using e2e::VtermScreen;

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
        std::string_view bytes;
    };
    const Typed typed[] = {
        // The terminal still writes black on grey (16 on 248) from the last
        // cell: white on blue is 231 on 19.
        {9, 'M', "\x1b[38;5;231;48;5;19mM"},
        {10, 'u', "u"},
        {11, 0x81, "\xC3\xBC"},  // ü
        {12, 'e', "e"},
    };
    for (const Typed& k : typed) {
        SCOPED_TRACE(k.col);
        cells.at(8, k.col) = Cell{k.ch, field};
        t.writer.draw(cells);
        t.writer.move_to(8, k.col + 1);
        EXPECT_EQ(readable(t.send()), readable(k.bytes));
    }
    EXPECT_EQ(t.shown.text(8, 9, 5), "Muüe ");
    EXPECT_EQ(e2e::pc_attribute(t.shown, 8, 10), field);
    EXPECT_EQ(e2e::pc_attribute(t.shown, 8, 8), paper);
    EXPECT_EQ(t.shown.cursor().row, 8);
    EXPECT_EQ(t.shown.cursor().col, 13);
}

struct Move {
    int row;
    int col;
    std::string_view bytes;  // to reach the cell from (10, 20) and write an A
};

TEST(TerminalWriter, MovesTheCursorTheShortestWay) {
    const Move moves[] = {
        {10, 20, "A"},
        {10, 23, "   A"},  // writing three blanks again beats "\e[3C"
        {10, 26, "\x1b[6CA"},
        {10, 30, "\x1b[30GA"},
        {10, 18, "\b\bA"},
        {10, 1, "\rA"},
        {11, 20, "\x1b[1BA"},
        {9, 20, "\x1b[AA"},
        {15, 1, "\x1b[5B\rA"},
        {3, 60, "\x1b[3;60HA"},
        {1, 1, "\x1b[HA"},
    };
    const ScreenBuffer cells = filled(' ', paper);
    for (const Move& m : moves) {
        SCOPED_TRACE(::testing::Message() << "to (" << m.row << ", " << m.col << ")");
        Terminal t("xterm-256color", Palette::vga256);
        t.start(cells, 10, 20);
        ScreenBuffer changed = cells;
        changed.at(m.row, m.col) = Cell{'A', paper};
        t.writer.draw(changed);
        EXPECT_EQ(readable(t.send()), readable(m.bytes));
        EXPECT_EQ(t.shown.char_at(m.row, m.col), U'A');
        EXPECT_EQ(t.shown.char_at(10, 19), U' ');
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
    EXPECT_EQ(readable(t.send()),
              readable("\x1b[38;5;124ma\x1b[48;5;19mb\x1b[38;5;227mcd"));
    EXPECT_EQ(t.shown.text(5, 1, 4), "abcd");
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
    ScreenBuffer cells;
    cells.at(5, 5) = Cell{'e', 0x1E};
    t.writer.draw(cells, TerminalWriter::Unknown::draw_unless_blank);
    EXPECT_EQ(readable(t.send()), readable("\x1b[5;5H\x1b(B\x1b[0;38;5;227;48;5;19me"));
    EXPECT_EQ(e2e::pc_attribute(t.shown, 5, 5), 0x1E);
}

TEST(TerminalWriter, AttributesAreSwitchedOffByResettingAll) {
    ScreenBuffer cells = filled(' ', 0x07);
    Terminal t("vt100", Palette::mono);
    t.start(cells, 1, 1);
    cells.at(1, 1) = Cell{'B', 0x0F};  // bright: bold
    cells.at(1, 2) = Cell{'n', 0x07};
    cells.at(1, 3) = Cell{'R', 0x70};  // light grey background: reverse
    t.writer.draw(cells);
    // vt100's reset also selects the normal character set (SI); its delays are dropped.
    EXPECT_EQ(readable(t.send()), readable("\x1b[1mB\x1b[m\x0fn\x1b[7mR"));
}

TEST(TerminalWriter, BlankRunsAreErasedWhereErasingTakesTheBackground) {
    // Erasing leaves the cursor where it was; writing moves it on.
    for (auto [name, bytes] : {std::pair{"xterm-256color", std::string("\x1b[31X")},
                               std::pair{"tmux-256color", std::string(31, ' ') + "\x1b[10G"}}) {
        SCOPED_TRACE(name);
        ScreenBuffer cells = filled('x', field);
        Terminal t(name, Palette::vga256);
        t.start(cells, 5, 10);
        for (int col = 10; col <= 40; ++col) {
            cells.at(5, col) = Cell{' ', field};
        }
        t.writer.draw(cells);
        t.writer.move_to(5, 10);
        EXPECT_EQ(readable(t.send()), readable(bytes));
        EXPECT_EQ(t.shown.text(5, 9, 33), "x" + std::string(31, ' ') + "x");
        EXPECT_EQ(e2e::pc_attribute(t.shown, 5, 25), field);
    }
}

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

INSTANTIATE_TEST_SUITE_P(
    Terminals, EveryScreen,
    ::testing::Values(Kind{"xterm-256color", {Palette::vga256, true}},
                      Kind{"tmux-256color", {Palette::vga256, true}},
                      Kind{"xterm-256color", {Palette::ansi16, true}},
                      Kind{"xterm", {Palette::ansi8, true}},
                      Kind{"vt100", {Palette::mono, true}},
                      Kind{"xterm-256color", {Palette::vga256, false}},
                      Kind{"tmux-256color", {Palette::vga256, false}},
                      Kind{"linux", {Palette::ansi8, false}}));

TEST(TerminalWriter, TextIsWrittenInTheTerminalsOwnColours) {
    Terminal t("xterm-256color", Palette::vga256);
    t.start(filled(' ', field), 1, 1);
    t.writer.clear();
    t.writer.text(1, 1, L"Zu klein: 80\u00D725");
    t.writer.show_cursor(false);
    EXPECT_EQ(readable(t.send()),
              readable("\x1b(B\x1b[m\x1b[H\x1b[2JZu klein: 80\xC3\x97"
                       "25\x1b[?25l"));
    EXPECT_EQ(t.shown.text(1, 1, 15), "Zu klein: 80×25");
    EXPECT_TRUE(t.shown.fg(1, 1).is_default);
    EXPECT_TRUE(t.shown.bg(2, 1).is_default);
    EXPECT_FALSE(t.shown.cursor().visible);
}

TEST(TerminalWriter, HandsBackNormalAttributesAndTheCursorShown) {
    Terminal t("xterm-256color", Palette::vga256);
    t.start(filled('x', field), 3, 3);
    t.writer.show_cursor(false);
    t.send();
    t.writer.hand_back();
    EXPECT_EQ(readable(t.send()), readable("\x1b(B\x1b[m\x1b[?12l\x1b[?25h"));
    // Nothing is taken for known afterwards.
    t.writer.show_cursor(true);
    t.writer.move_to(3, 3);
    EXPECT_EQ(readable(t.send()), readable("\x1b[?12l\x1b[?25h\x1b[3;3H"));
}

TEST(TerminalWriter, CursorVisibilityIsSentOnlyWhenItChanges) {
    Terminal t("xterm-256color", Palette::vga256);
    t.start(filled(' ', paper), 1, 1);
    t.writer.show_cursor(true);
    EXPECT_EQ(t.send(), "");
    t.writer.show_cursor(false);
    t.writer.show_cursor(false);
    EXPECT_EQ(readable(t.send()), readable("\x1b[?25l"));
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
    EXPECT_EQ(readable(t.send()), readable("\x1b[6 q"));
    EXPECT_EQ(t.shown.cursor().look, e2e::CursorLook::bar);
    t.writer.shape_cursor(CursorShape::bar);
    EXPECT_EQ(t.send(), "");
    t.writer.shape_cursor(CursorShape::block);
    EXPECT_EQ(readable(t.send()), readable("\x1b[2 q"));
    EXPECT_EQ(t.shown.cursor().look, e2e::CursorLook::block);
    t.writer.shape_cursor(CursorShape::bar);
    t.send();
    t.writer.hand_back();
    EXPECT_NE(t.send().find("\x1b[2 q"), std::string::npos) << "Se is sent";
    EXPECT_EQ(t.shown.cursor().look, e2e::CursorLook::block);
    // Not known afterwards: the bar is sent again.
    t.writer.shape_cursor(CursorShape::bar);
    EXPECT_EQ(readable(t.send()), readable("\x1b[6 q"));
    t.writer.forget_cursor_shape();
    t.writer.shape_cursor(CursorShape::bar);
    EXPECT_EQ(readable(t.send()), readable("\x1b[6 q"));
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
