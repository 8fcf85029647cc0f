// velmora's frame in a real terminal: start-up, main screen, the form,
// the end, failures and the terminal size.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/velmora_screens.h"
#include "tests/support/terminal/pc_colors.h"
#include "tests/support/terminal/vterm_golden.h"

namespace velmora::e2e {
namespace {

constexpr std::string_view ctrl_y = "\x19";  // blanks the field

// Puts each difference on a line of its own for the failure message; no differences give an empty
// string.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

class FirstStart : public ::testing::TestWithParam<const char*> {};

// The folder starts empty, so the program has to write its settings file itself. The parameter is
// the colour mode, and both modes are compared with one golden file.
TEST_P(FirstStart, CreatesTheSettingsFileAndShowsTheMainScreenWithTheCursorInField1) {
    TempFolder dir;
    SessionOptions o = at_time(program_in(dir, velmora_program()), "2026-03-07 10:00:00");
    // For the empty parameter the variable is left alone instead of being set to an empty value,
    // so that run shows the true default.
    if (*GetParam() != '\0') o.env["VELMORA_COLORS"] = GetParam();
    PtySession s(o);
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) {
        return main_screen_up(v) && cursor_at(v, 8, 9) && v.text(20, 37, 10) == "07.03.2026";
    })) << s.screen().dump();
    // The condition above looks at a few places only, while the golden comparison reads the whole
    // screen, so the output has to come to rest first.
    ASSERT_TRUE(s.settle());

    EXPECT_EQ(dir.read("quittung.dat"), default_settings);
    const GoldenScreen golden = parse_golden(read_fixture("main_screen_first_start.txt"));
    const std::vector<std::string> diffs = golden_differences(s.screen(), golden);
    EXPECT_TRUE(diffs.empty()) << joined(diffs) << s.screen().dump();
    EXPECT_TRUE(cursor_at(s.screen(), 8, 9));
    EXPECT_TRUE(s.screen().alt_screen());
}

// The default draws with the fixed 256-colour entries, "ansi" with the
// terminal's own 16 colours; both must show the same PC colours.
INSTANTIATE_TEST_SUITE_P(Frame, FirstStart, ::testing::Values("", "ansi"));

// The golden comparison cannot tell the two modes apart, since both show the same PC colours; this
// test looks at the palette index behind each colour instead.
TEST(Frame, DefaultColoursAreFixedPaletteEntriesAnsiModeTheTerminalsOwn) {
    for (const char* mode : {"", "ansi"}) {
        SCOPED_TRACE(*mode ? mode : "default");
        TempFolder dir;
        SessionOptions o = program_in(dir, velmora_program());
        if (*mode) o.env["VELMORA_COLORS"] = mode;
        PtySession s(o);
        ASSERT_TRUE(s.wait_for(main_screen_up)) << s.screen().dump();
        ASSERT_TRUE(s.settle());
        // Background, title, menu line: every cell a palette colour of the
        // mode's range, never the terminal's default.
        for (auto [row, col] : {std::pair{1, 1}, {3, 12}, {25, 10}, {8, 20}}) {
            SCOPED_TRACE(testing::Message() << "(" << row << ", " << col << ")");
            for (TermColor c : {s.screen().fg(row, col), s.screen().bg(row, col)}) {
                // The index means something only for a palette colour, so a default colour stops
                // the test before the index is read.
                ASSERT_FALSE(c.is_default);
                if (*mode) {
                    EXPECT_LT(c.index, 16);
                } else {
                    EXPECT_GE(c.index, 16);
                }
            }
        }
    }
}

// One session is carried through the form, so each step relies on the field and the text the step
// before left behind. Without a settings file editing starts in field 1.
TEST(Frame, TypingIntoFieldsAndMovingBetweenThem) {
    TempFolder dir;
    PtySession s(program_in(dir, velmora_program()));
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 1); }))
        << s.screen().dump();

    // Umlauts typed as UTF-8 arrive as the letters.
    s.send(ctrl_y);
    s.send("Bäckerei Ölmann");
    // The name fills 15 columns; the sixteenth must be blank, which shows that nothing of the old
    // content is left behind it.
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.text(8, 9, 16) == "Bäckerei Ölmann ";
    })) << s.screen().dump();
    // An umlaut is two bytes but one column, so 15 letters from column 9 put the cursor on 9 + 15
    // = 24.
    EXPECT_TRUE(cursor_at(s.screen(), 8, 24));

    s.press(Key::down);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 2); }))
        << s.screen().dump();
    EXPECT_EQ(s.screen().text(8, 9, 16), "Bäckerei Ölmann ");
    // Attribute 7E is colour 14 on background 7. Leaving the field must not wipe this colour or
    // the text checked above.
    EXPECT_EQ(pc_attribute(s.screen(), 8, 9), 0x7E) << "field 1 keeps the edit colour";

    // The title field takes capitals, umlauts included.
    s.press(Key::down, 2);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 4); }))
        << s.screen().dump();
    s.send(ctrl_y);
    s.send("quittung ä");
    ASSERT_TRUE(s.wait_for_text(9, 53, "QUITTUNG Ä     ")) << s.screen().dump();

    // The amount takes digits only; "." goes on to the cents.
    s.press(Key::enter);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    // The "a" and the "x" are dropped: 1 and 2 make the whole amount, the point moves to the
    // cents, 5 and 0 fill them. The result is 12.50, set to the right in eight columns.
    s.send("1a2.5x0");
    s.press(Key::enter);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 6); }))
        << s.screen().dump();
    EXPECT_EQ(s.screen().text(15, 53, 8), "   12.50");
    EXPECT_EQ(pc_attribute(s.screen(), 15, 53), 0x7E);

    s.send(ctrl_y);
    s.send("7");
    s.press(Key::enter);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 7); }))
        << s.screen().dump();
    // The text starts at column 62 with "DM" and two blanks, so the 7 lies on column 66, the cell
    // whose colour is checked next.
    EXPECT_EQ(s.screen().text(14, 62, 11), "DM  7% MwSt");
    EXPECT_EQ(pc_attribute(s.screen(), 14, 66), 0x74) << "the rate lies on the label's colour";

    // A comma and quotes are typed on purpose: they must appear as plain text in the field.
    s.send("Müller, \"Groß\"");
    ASSERT_TRUE(s.wait_for_text(16, 9, "Müller, \"Groß\" ")) << s.screen().dump();

    // Nothing typed is saved by ending.
    s.press(Key::escape);
    auto st = s.wait_exit();
    ASSERT_TRUE(st);
    EXPECT_EQ(st->code, 0);
    // The program wrote this file at its start; the contents must still be the defaults, although
    // several fields were changed.
    EXPECT_EQ(dir.read("quittung.dat"), default_settings);
}

// One step of an editing sequence: the bytes to send, then the cursor column and the start of
// field 1 expected after them.
struct Edit {
    const char* name;
    std::string_view bytes;
    int cursor_col;
    const char* text;  // field 1 from column 9
};

// The steps share one session, so their order matters. "Ölmann Bau" ends with the cursor on 9 + 10
// = 19; Ctrl-Left goes to the B on 16; Backspace at the end leaves "Ölmann Ba" and column 18; two
// steps left reach 16 again, where the X goes in before the B.
TEST(Frame, EditingKeysAsTerminalsSendThem) {
    TempFolder dir;
    PtySession s(program_in(dir, velmora_program()));
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 1); }))
        << s.screen().dump();
    s.send(ctrl_y);
    // xterm in keypad mode, and tmux, which sends the VT forms of Home and
    // End whatever TERM says.
    const Edit edits[] = {
        {"typing", "Ölmann Bau", 19, "Ölmann Bau "},
        {"Home (xterm)", "\x1bOH", 9, "Ölmann Bau "},
        {"End (xterm)", "\x1bOF", 19, "Ölmann Bau "},
        {"Ctrl-Left", seq::ctrl_left, 16, "Ölmann Bau "},
        {"Ctrl-Left again", seq::ctrl_left, 9, "Ölmann Bau "},
        {"Ctrl-Right", seq::ctrl_right, 16, "Ölmann Bau "},
        {"Home (tmux)", seq::home_vt, 9, "Ölmann Bau "},
        {"End (tmux)", seq::end_vt, 19, "Ölmann Bau "},
        {"Backspace", seq::backspace, 18, "Ölmann Ba "},
        {"Left twice", "\x1bOD\x1bOD", 16, "Ölmann Ba "},
        {"typing inserts", "X", 17, "Ölmann XBa "},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        s.send(e.bytes);
        // The expected text ends in a blank, so a letter left over after a deletion, "Bau" for
        // "Ba", does not pass as a match.
        const std::string text = e.text;
        EXPECT_TRUE(s.wait_settled([&](const VtermScreen& v) {
            return cursor_at(v, 8, e.cursor_col) && v.text(8, 9).starts_with(text);
        })) << s.screen().dump();
    }
}

// Names only the target; the starting field is the target of the move before, so a step cannot be
// added or moved alone.
struct Move {
    const char* name;
    Key key;
    int to_field;
};

TEST(Frame, KeysMoveBetweenFieldsInTheFormsOrder) {
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    PtySession s(program_in(dir, velmora_program()));
    // With a settings file, editing starts on the amount.
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();

    const Move moves[] = {
        {"Enter from the amount goes up to the rate", Key::enter, 6},
        {"Enter", Key::enter, 7},
        {"Down", Key::down, 8},
        {"Down", Key::down, 9},
        {"Enter", Key::enter, 10},
        {"Enter in field 10 wraps to field 1", Key::enter, 1},
        {"Up in field 1 wraps to field 10", Key::up, 10},
        {"PgUp goes to field 1", Key::page_up, 1},
        {"PgDn goes to field 10", Key::page_down, 10},
        {"Up", Key::up, 9},
        {"F2 ends nothing", Key::f2, 9},
        {"Tab ends nothing", Key::tab, 9},
        {"Down", Key::down, 10},
    };
    // Must agree with the field the program starts in, which the wait above has checked.
    int from = 5;
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message() << m.name << ", from field " << from);
        s.press(m.key);
        // When the field should stay the same, the condition below already holds before the key
        // has acted. Settling first gives a wrong move time to show.
        if (m.to_field == from) {
            ASSERT_TRUE(s.settle());
        }
        ASSERT_TRUE(s.wait_settled([&](const VtermScreen& v) { return editing(v, m.to_field); }))
            << s.screen().dump();
        // A field that was not left is still being edited and has the edit colour, so its own
        // colour is checked only after a real move.
        if (from != m.to_field) {
            EXPECT_EQ(pc_attribute(s.screen(), fields[from].row, fields[from].col),
                      fields[from].attr)
                << "the field left takes its colour again";
        }
        from = m.to_field;
    }
}

TEST(Frame, AMouseClickInAFieldEditsThatField) {
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    PtySession s(program_in(dir, velmora_program()));
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    // A terminal passes clicks on only after the program has asked for them, so without this the
    // clicks below would test nothing.
    ASSERT_TRUE(s.screen().mouse_on()) << "the program turned no mouse reports on";
    // Most clicks land inside a field and not on its first column: field 7 starts at column 9 and
    // is clicked at 20. The last one covers the first cell of field 1.
    for (auto [row, col, field] : {std::tuple{16, 20, 7}, {9, 60, 4}, {20, 40, 10}, {8, 9, 1}}) {
        SCOPED_TRACE(testing::Message() << "click at (" << row << ", " << col << ")");
        s.click(row, col);
        EXPECT_TRUE(s.wait_for([field = field](const VtermScreen& v) { return editing(v, field); }))
            << s.screen().dump();
    }
}

TEST(Frame, EscEndsAtOnceWritesNothingAndHandsTheTerminalBack) {
    TempFolder dir;
    // Quotes, a comma and outer blanks are in the file so that any rewriting of it, even a
    // harmless-looking one, would show in the comparison at the end.
    const std::string settings = "Firma, \"A\"\r\n  Zeile 2  \r\nZeile 3\r\nTITEL\r\nOrt\r\n";
    dir.write("quittung.dat", settings);
    PtySession s(program_in(dir, velmora_program()));
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    EXPECT_EQ(s.screen().text(8, 9, 10), "Firma, \"A\"");
    EXPECT_EQ(s.screen().text(9, 9, 11), "  Zeile 2  ");
    // While it runs the terminal is in raw mode, so the check below can fail.
    EXPECT_FALSE(s.terminal_modes().c_lflag & (ECHO | ICANON));

    // The amount and an issuer line are both changed before Esc, so there is unsaved input that
    // could wrongly reach the file.
    s.send("99");
    // Four steps up lead from field 5 to field 1.
    s.press(Key::up, 4);  // into the first issuer line
    s.send("neu");
    ASSERT_TRUE(s.wait_for_text(8, 9, "neu")) << s.screen().dump();
    s.press(Key::escape);
    auto st = s.wait_exit(2s);
    ASSERT_TRUE(st) << "Esc did not end the program\n" << s.screen().dump();
    EXPECT_TRUE(st->exited);
    EXPECT_EQ(st->code, 0);
    EXPECT_EQ(s.stderr_text(), "");
    expect_terminal_handed_back(s);
    EXPECT_EQ(dir.read("quittung.dat"), settings);
    // Ending by Esc must not start a payer list either.
    EXPECT_FALSE(dir.exists("quittung.adr"));
}

class EndBySignal : public ::testing::TestWithParam<int> {};

TEST_P(EndBySignal, HandsTheTerminalBack) {
    TempFolder dir;
    PtySession s(program_in(dir, velmora_program()));
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 1); }))
        << s.screen().dump();
    // Makes sure the program has really taken the terminal over; otherwise the check after the
    // signal could pass with nothing to hand back.
    ASSERT_TRUE(s.screen().alt_screen());
    s.send_signal(GetParam());
    // Only the end itself is required: whether the program exits or dies of the signal is left
    // open.
    ASSERT_TRUE(s.wait_exit()) << "the program did not end on " << strsignal(GetParam());
    expect_terminal_handed_back(s);
}

INSTANTIATE_TEST_SUITE_P(Frame, EndBySignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT),
                         [](const testing::TestParamInfo<int>& param_info) {
                             // Gives "TERM" for SIGTERM, a name GoogleTest accepts. The function
                             // is a GNU extension and returns null for an unknown signal, so the
                             // list above may hold real signals only.
                             return std::string(sigabbrev_np(param_info.param));
                         });

struct BrokenSettings {
    const char* name;
    std::string bytes;
    // GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw
    // bytes, which hold control characters.
    friend void PrintTo(const BrokenSettings& b, std::ostream* os) { *os << b.name; }
};

class BrokenSettingsFile : public ::testing::TestWithParam<BrokenSettings> {};

TEST_P(BrokenSettingsFile, EndsWithAGermanMessageAndStatus1) {
    TempFolder dir;
    const std::string bytes = GetParam().bytes;
    dir.write("quittung.dat", bytes);
    PtySession s(program_in(dir, velmora_program()));
    // No screen is awaited first, since the program is expected to end without a key being
    // pressed.
    auto st = s.wait_exit();
    ASSERT_TRUE(st) << s.screen().dump();
    EXPECT_TRUE(st->exited);
    EXPECT_EQ(st->code, 1);
    const std::string message = s.stderr_text();
    EXPECT_NE(message.find("quittung.dat"), std::string::npos) << message;
    EXPECT_NE(message.find("Zeile"), std::string::npos) << "names the missing line: " << message;
    // One line feed in all: the message is a single, finished line.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    expect_terminal_handed_back(s);
    EXPECT_EQ(dir.read("quittung.dat"), bytes) << "the file was changed";
}

// LineFeedsOnly has five lines but not one CRLF, and in CtrlZAfterLine4 the byte 1A stands before
// the fifth line. That literal is split because "e" is a hex digit and would otherwise become part
// of the escape.
INSTANTIATE_TEST_SUITE_P(Frame, BrokenSettingsFile,
                         ::testing::Values(BrokenSettings{"TwoLines", "Morvex\r\nSOFTWARE\r\n"},
                                           BrokenSettings{"Empty", ""},
                                           BrokenSettings{"LineFeedsOnly", "a\nb\nc\nd\ne\n"},
                                           BrokenSettings{"CtrlZAfterLine4",
                                                          "a\r\nb\r\nc\r\nd\r\n\x1A"
                                                          "e\r\n"}),
                         [](const testing::TestParamInfo<BrokenSettings>& param_info) {
                             return std::string(param_info.param.name);
                         });

TEST(Frame, ASmallTerminalShowsTheSizeNoticeUntilItIsLargeEnough) {
    TempFolder dir;
    SessionOptions o = program_in(dir, velmora_program());
    // One row short of the 25 the form needs; the width is left as it is.
    o.rows = 24;
    PtySession s(o);
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) {
        return flat_text(v).find("80 × 25") != std::string::npos;
    })) << s.screen().dump();
    EXPECT_NE(flat_text(s.screen()).find("zu klein"), std::string::npos) << s.screen().dump();
    // The notice must stand alone, with no part of the form's menu around it.
    EXPECT_EQ(flat_text(s.screen()).find("DRUCKEN"), std::string::npos) << "the form is drawn";

    s.resize(25, 80);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 1); }))
        << s.screen().dump();
    EXPECT_EQ(flat_text(s.screen()).find("zu klein"), std::string::npos) << s.screen().dump();
}

TEST(Frame, CtrlCEndsTheProgramWhileTheSizeNoticeShows) {
    TempFolder dir;
    SessionOptions o = program_in(dir, velmora_program());
    o.rows = 24;
    PtySession s(o);
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) {
        return flat_text(v).find("Strg+C beendet") != std::string::npos;
    })) << s.screen().dump();
    s.press(Key::escape);
    s.send("x");
    // A wait that is meant to run out: the program has to be alive still after 300 ms, with both
    // keys sent.
    EXPECT_FALSE(s.wait_exit(300ms)) << "a key other than Ctrl-C ended the program";
    s.send("\x03");
    ASSERT_TRUE(s.wait_exit(2s)) << "Ctrl-C did not end the program\n" << s.screen().dump();
    expect_terminal_handed_back(s);
}

TEST(Frame, AnAltKeyIsNoEsc) {
    TempFolder dir;
    PtySession s(program_in(dir, velmora_program()));
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 1); }))
        << s.screen().dump();
    s.send(ctrl_y);
    // Both bytes go out in one send, because Esc arriving alone would end the program.
    s.send("\ex");  // Alt+X as a terminal sends it: Esc and the letter at once
    s.send("A");
    // The blank after the A shows that the x was not typed into the field either.
    ASSERT_TRUE(s.wait_for_text(8, 9, "A ")) << s.screen().dump();
    EXPECT_FALSE(s.wait_exit(200ms)) << "Alt+X ended the program";
}

TEST(Frame, ShrinkingTheTerminalKeepsWhatWasTyped) {
    TempFolder dir;
    PtySession s(program_in(dir, velmora_program()));
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 1); }))
        << s.screen().dump();
    s.send(ctrl_y);
    s.send("Ölmann");
    ASSERT_TRUE(s.wait_for_text(8, 9, "Ölmann ")) << s.screen().dump();

    // Here the width is too small and the height is enough, the opposite of the 24-row tests.
    s.resize(25, 70);
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) {
        return flat_text(v).find("zu klein") != std::string::npos;
    })) << s.screen().dump();
    s.resize(25, 80);
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) {
        return main_screen_up(v) && editing(v, 1) && v.text(8, 9, 7) == "Ölmann ";
    })) << s.screen().dump();
    // Typing on without moving the cursor shows that its place behind "Ölmann" was kept as well as
    // the text.
    s.send("-Bau");
    EXPECT_TRUE(s.wait_for_text(8, 9, "Ölmann-Bau ")) << s.screen().dump();
}

}  // namespace
}  // namespace velmora::e2e
