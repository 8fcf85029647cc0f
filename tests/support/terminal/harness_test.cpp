// The harness itself, on small shell scripts whose output is known.
#include <gtest/gtest.h>

#include <signal.h>

#include "tests/support/temp_folder.h"
#include "tests/support/terminal/pc_colors.h"
#include "tests/support/terminal/pty_session.h"

namespace velmora::harness {
namespace {

using test::TempFolder;

// The scripts mostly end in a long sleep so that the program outlives the checks; the session's
// destructor kills whatever still runs.
SessionOptions shell(std::string script) {
    SessionOptions o;
    o.program = "/bin/sh";
    o.args = {"-c", std::move(script)};
    return o;
}

// A script that reads n bytes in raw mode and prints them in hex.
SessionOptions hex_echo(int n, std::string before = "") {
    // ready comes after stty, so a test that waits for it sends its bytes only once raw mode is
    // on. opost is turned back on so that a newline still returns to column 1. head ends after
    // exactly n bytes, which puts the hex on row 2 and done on row 3.
    return shell(before + "stty raw -echo opost; echo ready; head -c " + std::to_string(n) +
                 " | od -An -tx1 | tr -d ' \\n'; echo; echo done; sleep 5");
}

TEST(PtySession, ReadsTextAndPositionsIntoTheScreen) {
    PtySession s(shell("printf 'AB\\033[3;5Hxyz\\033[25;80HZ'; sleep 5"));
    // Z goes to the last cell and is written last, so once it shows, the earlier text has been
    // read as well.
    ASSERT_TRUE(s.wait_for_text(25, 80, "Z")) << s.screen().dump();
    EXPECT_EQ(s.screen().text(1, 1, 2), "AB");
    EXPECT_EQ(s.screen().text(3, 5, 3), "xyz");
    EXPECT_EQ(s.screen().char_at(3, 4), U' ');
    EXPECT_EQ(s.screen().rows(), 25);
    EXPECT_EQ(s.screen().cols(), 80);
}

TEST(PtySession, ShowsUtf8AsCharacters) {
    // Nine bytes make four characters, of two, three, three and one byte. The dot lands in column
    // 4 only if each character before it takes a single cell.
    PtySession s(shell("printf '\\303\\244\\342\\206\\220\\342\\226\\221.'; sleep 5"));
    ASSERT_TRUE(s.wait_for_text(1, 4, ".")) << s.screen().dump();
    EXPECT_EQ(s.screen().char_at(1, 1), U'ä');
    EXPECT_EQ(s.screen().char_at(1, 2), U'←');
    EXPECT_EQ(s.screen().text(1, 1, 3), "ä←░");
}

TEST(PtySession, RunsUnderTheGivenLocaleTermAndSize) {
    SessionOptions o = shell("echo \"$TERM $LANG $EXTRA $(stty size)\"; pwd; sleep 5");
    // Declared before the session and so destroyed after it: the program has ended by the time its
    // working folder is removed.
    TempFolder dir;
    o.env["EXTRA"] = "x1";
    o.working_dir = dir.path().string();
    o.rows = 30;
    o.cols = 100;
    PtySession s(o);
    // TERM and LANG are not set here, so this also pins the defaults of SessionOptions. stty
    // prints rows before columns.
    ASSERT_TRUE(s.wait_for_text(1, 1, "xterm-256color C.UTF-8 x1 30 100")) << s.screen().dump();
    ASSERT_TRUE(s.wait_for_text(2, 1, dir.path().string())) << s.screen().dump();
}

// The raw indexes and the attribute are kept apart because bold changes only the latter: 1;33;44
// leaves the foreground index at 3, while the attribute is 0x1E, with the bright foreground 14.
struct ColorCase {
    const char* sgr;
    int fg_index;
    int bg_index;
    int attribute;  // PC: background * 16 + foreground
    friend void PrintTo(const ColorCase& c, std::ostream* os) { *os << "SGR " << c.sgr; }
};

class TerminalColors : public ::testing::TestWithParam<ColorCase> {};

TEST_P(TerminalColors, MapBackToPcAttributes) {
    const ColorCase& c = GetParam();
    // The dot is written after a colour reset. It tells that X has arrived and also serves as the
    // cell with default colours, which has no attribute.
    PtySession s(shell(std::string("printf '\\033[") + c.sgr + "mX\\033[0m.'; sleep 5"));
    ASSERT_TRUE(s.wait_for_text(1, 2, ".")) << s.screen().dump();
    EXPECT_EQ(s.screen().fg(1, 1).index, c.fg_index);
    EXPECT_EQ(s.screen().bg(1, 1).index, c.bg_index);
    EXPECT_EQ(pc_attribute(s.screen(), 1, 1), c.attribute);
    EXPECT_TRUE(s.screen().fg(1, 2).is_default);
    EXPECT_EQ(pc_attribute(s.screen(), 1, 2), -1);
}

// Worked example for the last case: entry 203 is 0xFF5F5F, nearest to PC 12, and 127 is 0xAF00AF,
// nearest to PC 5, so the attribute is 5 * 16 + 12 = 0x5C.
INSTANTIATE_TEST_SUITE_P(Harness, TerminalColors,
                         ::testing::Values(
                             // ANSI order: red 1, blue 4; PC order: blue 1, red 4.
                             ColorCase{"31;44", 1, 4, 0x14}, ColorCase{"34;41", 4, 1, 0x41},
                             ColorCase{"33;46", 3, 6, 0x36}, ColorCase{"97;47", 15, 7, 0x7F},
                             ColorCase{"93;104", 11, 12, 0x9E}, ColorCase{"30;107", 0, 15, 0xF0},
                             // Bold makes a dark foreground bright, as xterm shows it.
                             ColorCase{"1;37;47", 7, 7, 0x7F}, ColorCase{"1;33;44", 3, 4, 0x1E},
                             ColorCase{"1;97;40", 15, 0, 0x0F},
                             // The 256-colour entries nearest the VGA palette.
                             ColorCase{"38;5;124;48;5;19", 124, 19, 0x14},
                             ColorCase{"38;5;227;48;5;248", 227, 248, 0x7E},
                             ColorCase{"38;5;231;48;5;130", 231, 130, 0x6F},
                             ColorCase{"38;5;240;48;5;16", 240, 16, 0x08},
                             ColorCase{"38;5;83;48;5;37", 83, 37, 0x3A},
                             ColorCase{"38;5;203;48;5;127", 203, 127, 0x5C}));

TEST(PcColors, EveryAnsiColourMapsToItsPcColour) {
    // ANSI index -> PC number, written out.
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    // Red 1 and blue 4 trade places, as do yellow 3 and cyan 6; 0, 2, 5 and 7 stay, and the bright
    // half repeats this with 8 added.
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pc_color({false, i}), expected[i]);
    }
    // A TermColor left at its initial values names no palette colour.
    EXPECT_EQ(pc_color({}), -1);
}

TEST(PcColors, ThePresentersVgaEntriesMapBack) {
    // The fixed 256-colour entries the terminal presenter draws PC colours
    // 0 to 15 with in its default mode.
    const int vga_entries[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                 240, 63, 83, 87, 203, 207, 227, 231};
    // The match need not be exact: entry 130 is 0xAF5F00, and the nearest VGA colour is 0xAA5500,
    // PC colour 6.
    for (int pc = 0; pc < 16; ++pc) {
        SCOPED_TRACE(pc);
        EXPECT_EQ(pc_color({false, vga_entries[pc]}), pc);
    }
}

TEST(PtySession, ReportsCursorPositionAndVisibility) {
    PtySession s(shell("printf '\\033[5;7H\\033[?25l'; echo; printf '\\033[5;7H'; sleep 5"));
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) {
        return !v.cursor().visible && v.cursor().row == 5 && v.cursor().col == 7;
    })) << s.screen().dump();
    PtySession t(shell("printf '\\033[?25l\\033[?25h\\033[2;3H'; sleep 5"));
    // The cursor move is the last output, so seeing row 2 means that the hide and the show before
    // it have both been processed.
    ASSERT_TRUE(t.wait_for([](const VtermScreen& v) { return v.cursor().row == 2; }));
    EXPECT_TRUE(t.screen().cursor().visible);
    EXPECT_EQ(t.screen().cursor().col, 3);
}

TEST(PtySession, TracksTheAlternateScreen) {
    // The alternate screen is left only once it has been seen.
    PtySession s(
        shell("printf 'main'; printf '\\033[?1049halt'; read seen; "
              "printf '\\033[?1049l'; sleep 5"));
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return v.alt_screen(); }));
    s.send("\n");
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return !v.alt_screen(); }));
    EXPECT_EQ(s.screen().text(1, 1, 4), "main");
}

TEST(PtySession, ReturnsExitCodeOrSignal) {
    PtySession s(shell("exit 3"));
    auto st = s.wait_exit();
    ASSERT_TRUE(st);
    EXPECT_TRUE(st->exited);
    EXPECT_EQ(st->code, 3);

    // $$ is the shell itself, so it dies of the signal instead of returning a code. The session
    // starts programs with SIGTERM at its default action, so this holds whatever the test runner
    // ignores.
    PtySession k(shell("kill -TERM $$"));
    st = k.wait_exit();
    ASSERT_TRUE(st);
    EXPECT_FALSE(st->exited);
    EXPECT_EQ(st->signal, SIGTERM);
}

TEST(PtySession, WaitExitTimesOutOnARunningProgram) {
    PtySession s(shell("sleep 5"));
    // Running out of time must leave the program alone: it still runs afterwards, and only the
    // signal below ends it.
    EXPECT_FALSE(s.wait_exit(200ms));
    EXPECT_TRUE(s.running());
    s.send_signal(SIGTERM);
    auto st = s.wait_exit();
    ASSERT_TRUE(st);
    EXPECT_EQ(st->signal, SIGTERM);
}

TEST(PtySession, WaitSettledWaitsForTheRestOfTheOutput) {
    PtySession s(shell("printf 'first'; sleep 0.05; printf '\\033[2;1Hsecond'; sleep 5"));
    // The second text follows after 50 ms, less than the 150 ms of quiet that settling asks for,
    // so the wait goes on until it is on the screen.
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return v.text(1, 1, 5) == "first"; }));
    EXPECT_EQ(s.screen().text(2, 1, 6), "second");
    PtySession t(shell("printf 'first'; sleep 0.05; printf '\\033[Hgone!'; sleep 5"));
    // The condition holds at first, but gone! overwrites the same five cells during the quiet
    // period. It is tested again at the end, so the result is false.
    EXPECT_FALSE(t.wait_settled([](const VtermScreen& v) { return v.text(1, 1, 5) == "first"; }));
}

TEST(PtySession, WaitForGivesUpAtItsTimeout) {
    PtySession s(shell("echo something; sleep 5"));
    // The shell is still asleep, so this wait ends by its timeout and not by the program's end.
    // What it read meanwhile stays on the screen for the next check.
    EXPECT_FALSE(s.wait_for_text(1, 1, "nothing", 300ms));
    EXPECT_TRUE(s.wait_for_text(1, 1, "something"));
}

TEST(PtySession, CapturesStandardErrorApart) {
    SessionOptions o = shell("echo on-screen; echo 'Fehler: kaputt' >&2; exit 1");
    o.capture_stderr = true;
    PtySession s(o);
    auto st = s.wait_exit();
    ASSERT_TRUE(st);
    EXPECT_EQ(st->code, 1);
    // The newline stays a bare \n because a pipe has no line discipline; through the terminal it
    // would arrive as \r\n.
    EXPECT_EQ(s.stderr_text(), "Fehler: kaputt\n");
    EXPECT_EQ(s.screen().text(1, 1, 9), "on-screen");
    // A blank second row shows that the message went to the pipe alone.
    EXPECT_EQ(s.screen().text(2, 1, 6), "      ");
}

TEST(PtySession, SeesTheTerminalModesTheProgramLeaves) {
    PtySession s(shell("stty -echo -icanon; exit 0"));
    EXPECT_TRUE(s.initial_modes().c_lflag & ECHO);
    EXPECT_TRUE(s.initial_modes().c_lflag & ICANON);
    ASSERT_TRUE(s.wait_exit());
    // Read after the exit: the session holds its own descriptor of the slave, so the modes outlast
    // the program.
    termios now = s.terminal_modes();
    EXPECT_FALSE(now.c_lflag & ECHO);
    EXPECT_FALSE(now.c_lflag & ICANON);

    // The counterpart: a program that changes the modes and restores them must be seen as leaving
    // echo and line input on.
    PtySession r(shell("stty raw -echo; stty sane; exit 0"));
    ASSERT_TRUE(r.wait_exit());
    EXPECT_TRUE(r.terminal_modes().c_lflag & ECHO);
    EXPECT_TRUE(r.terminal_modes().c_lflag & ICANON);
}

TEST(PtySession, ResizeSetsThePtySizeAndSignalsTheProgram) {
    // A shell runs a trap only after its foreground command has ended. A hundred sleeps of 0.05 s
    // keep it alive for about five seconds and still let the trap run soon after the signal.
    PtySession s(
        shell("trap 'echo; stty size' WINCH; echo ready; "
              "i=0; while [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done"));
    ASSERT_TRUE(s.wait_for_text(1, 1, "ready"));
    s.resize(30, 100);
    // resize() changes the screen object directly, so its size can be checked without a wait.
    EXPECT_EQ(s.screen().rows(), 30);
    EXPECT_EQ(s.screen().cols(), 100);
    // ready and its newline leave the cursor on row 2; the trap's empty echo moves it down, so the
    // size appears on row 3.
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return v.text(3, 1, 6) == "30 100"; }))
        << s.screen().dump();
}

// hex holds two lower-case digits per byte without spaces, just as the script prints them.
struct KeyCase {
    Key key;
    const char* hex;
    friend void PrintTo(const KeyCase& k, std::ostream* os) { *os << "key sending " << k.hex; }
};

class KeyEncoding : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyEncoding, SendsWhatXtermSends) {
    const KeyCase& c = GetParam();
    // Two digits are one byte: 1b5b313b3544 makes head wait for 6 bytes. If the key sent fewer,
    // done would not appear and the wait below would fail.
    const int len = static_cast<int>(std::string(c.hex).size() / 2);
    PtySession s(hex_echo(len));
    ASSERT_TRUE(s.wait_for_text(1, 1, "ready"));
    s.press(c.key);
    ASSERT_TRUE(s.wait_for_text(3, 1, "done")) << s.screen().dump();
    EXPECT_EQ(s.screen().text(2, 1, len * 2), c.hex);
}

INSTANTIATE_TEST_SUITE_P(
    Harness, KeyEncoding,
    ::testing::Values(KeyCase{Key::f3, "1b4f52"}, KeyCase{Key::f4, "1b4f53"},
                      KeyCase{Key::f10, "1b5b32317e"}, KeyCase{Key::up, "1b5b41"},
                      KeyCase{Key::left, "1b5b44"}, KeyCase{Key::home, "1b5b48"},
                      KeyCase{Key::end, "1b5b46"}, KeyCase{Key::page_up, "1b5b357e"},
                      KeyCase{Key::page_down, "1b5b367e"}, KeyCase{Key::ctrl_left, "1b5b313b3544"},
                      KeyCase{Key::enter, "0d"}, KeyCase{Key::escape, "1b"},
                      KeyCase{Key::backspace, "7f"}));

TEST(VtermScreen, TheSequenceConstantsAreWhatPressSends) {
    const std::pair<Key, std::string_view> normal[] = {
        {Key::f3, seq::f3},
        {Key::f4, seq::f4},
        {Key::f10, seq::f10},
        {Key::up, seq::up},
        {Key::down, seq::down},
        {Key::left, seq::left},
        {Key::right, seq::right},
        {Key::home, seq::home},
        {Key::end, seq::end},
        {Key::page_up, seq::page_up},
        {Key::page_down, seq::page_down},
        {Key::ctrl_left, seq::ctrl_left},
        {Key::ctrl_right, seq::ctrl_right},
        {Key::enter, seq::enter},
        {Key::escape, seq::escape},
        {Key::backspace, seq::backspace},
    };
    // No program is needed here: the screen hands the bytes for a key to the reply sink, which
    // collects them.
    VtermScreen v(25, 80);
    std::string sent;
    v.set_reply_sink([&](std::string_view b) { sent += b; });
    for (const auto& [key, bytes] : normal) {
        // Leaves out the ESC that starts the longer sequences. One-byte sequences give an empty
        // trace, as substr accepts a position equal to the length.
        SCOPED_TRACE(bytes.substr(1));
        // The sink appends, so the bytes of the previous key have to go first.
        sent.clear();
        v.press(key);
        EXPECT_EQ(sent, bytes);
    }
    v.feed("\x1b[?1h");  // keypad mode
    for (const auto& [key, bytes] :
         {std::pair{Key::up, seq::up_keypad}, std::pair{Key::down, seq::down_keypad}}) {
        sent.clear();
        v.press(key);
        EXPECT_EQ(sent, bytes);
    }
}

TEST(PtySession, CursorKeysFollowTheKeypadMode) {
    // Application cursor keys, as ncurses turns on with keypad().
    PtySession s(hex_echo(3, "printf '\\033[?1h'; "));
    // The mode sequence is printed before ready, so the screen has already taken it in when the
    // key is pressed.
    ASSERT_TRUE(s.wait_for_text(1, 1, "ready"));
    s.press(Key::up);
    ASSERT_TRUE(s.wait_for_text(3, 1, "done")) << s.screen().dump();
    EXPECT_EQ(s.screen().text(2, 1, 6), "1b4f41");
}

TEST(PtySession, SendsTypedTextAsUtf8) {
    PtySession s(hex_echo(3));
    ASSERT_TRUE(s.wait_for_text(1, 1, "ready"));
    // Two bytes for the umlaut and one for Z. Z is no hex digit, so the escape before it ends
    // where it should.
    s.send("\xC3\xA4Z");  // äZ
    ASSERT_TRUE(s.wait_for_text(3, 1, "done")) << s.screen().dump();
    EXPECT_EQ(s.screen().text(2, 1, 6), "c3a45a");
}

TEST(PtySession, ClickIsReportedInTheProgramsMouseProtocol) {
    // ncurses turns on button reports (1000) with SGR encoding (1006).
    PtySession s(hex_echo(20, "printf '\\033[?1000h\\033[?1006h'; "));
    ASSERT_TRUE(s.wait_for_text(1, 1, "ready"));
    ASSERT_TRUE(s.screen().mouse_on());
    // The arguments are row, then column, but the report has the column first: 10;3. Press and
    // release take 10 bytes each, hence the 20 that the script reads.
    s.click(3, 10);
    ASSERT_TRUE(s.wait_for_text(3, 1, "done")) << s.screen().dump();
    // ESC [ < 0 ; 1 0 ; 3 M  ESC [ < 0 ; 1 0 ; 3 m
    EXPECT_EQ(s.screen().text(2, 1, 40), "1b5b3c303b31303b334d1b5b3c303b31303b336d");
}

TEST(VtermScreen, TakesMouseModesSetTogetherAsNcursesSendsThem) {
    for (const char* seq : {"\x1b[?1006;1000h", "\x1b[?1000;1006h", "\x1b[?1006;1000h"}) {
        SCOPED_TRACE(seq + 1);
        VtermScreen v(25, 80);
        std::string sent;
        v.set_reply_sink([&](std::string_view b) { sent += b; });
        std::string_view all(seq);
        // Also when the sequence comes in two reads.
        v.feed(all.substr(0, 5));
        // The first five bytes end after ESC [ ? 1 0, in the middle of the first mode number, so
        // the parser has to carry a half-read parameter over to this call.
        v.feed(all.substr(5));
        ASSERT_TRUE(v.mouse_on());
        v.mouse_click(3, 10);
        EXPECT_EQ(sent, "\x1b[<0;10;3M\x1b[<0;10;3m");
        // Both modes are also reset in one sequence, and mouse reporting must be off after it.
        v.feed("\x1b[?1006;1000l");
        EXPECT_FALSE(v.mouse_on());
    }
}

// What the screen shows, cell by cell, with colours.
std::string cells(const VtermScreen& v) {
    std::string out;
    for (int r = 1; r <= v.rows(); ++r) {
        // A row's text is followed by one attribute per cell, -1 where a default colour shows, so
        // two screens can be compared as plain strings.
        out += v.text(r);
        for (int c = 1; c <= v.cols(); ++c) out += std::to_string(pc_attribute(v, r, c)) + ",";
    }
    return out;
}

TEST(VtermScreen, AStreamSplitAnywhereShowsTheSame) {
    // Reads from the pty end anywhere: inside a UTF-8 character, inside an
    // escape sequence, right after the mouse modes.
    std::string stream = "\x1b[?1049h\x1b[?1006;1000h\x1b[H\x1b[2J\x1b[37m\x1b[107m";
    // Eighty characters of three bytes each fill the first row to its last column and give many
    // places to split inside a character.
    for (int i = 0; i < 80; ++i) stream += "░";
    stream += "\x1b[2;1H\x1b[93m\x1b[47m┌──┐\x1b[38;5;124;48;5;19mÄß\x1b(B\x1b[m\x1b[3;5Hend";
    VtermScreen whole(25, 80);
    whole.feed(stream);
    // The unsplit screen is the reference for all splits, so it is checked against known values
    // first.
    ASSERT_EQ(whole.text(2, 1, 6), "┌──┐Äß");
    ASSERT_EQ(pc_attribute(whole, 2, 5), 0x14);
    // k runs from 1 to size - 1, so neither part is empty.
    for (size_t k = 1; k < stream.size(); ++k) {
        SCOPED_TRACE(k);
        VtermScreen v(25, 80);
        v.feed(std::string_view(stream).substr(0, k));
        v.feed(std::string_view(stream).substr(k));
        // An assertion, so the test stops at the first split that differs and the trace names its
        // k.
        ASSERT_EQ(cells(v), cells(whole));
        ASSERT_TRUE(v.mouse_on());
        ASSERT_TRUE(v.alt_screen());
    }
}

TEST(VtermScreen, HoldsAnUnfinishedCharacterUntilItsRestComes) {
    VtermScreen v(25, 80);
    // These are two of the three bytes of the shade character. The cell must stay blank, without a
    // replacement character, until the third arrives.
    v.feed("A\xE2\x96");
    EXPECT_EQ(v.text(1, 1, 2), "A ");
    // The literal is in two pieces because B is a hex digit and would otherwise be read as part of
    // the \x91 escape.
    v.feed(
        "\x91"
        "B");
    EXPECT_EQ(v.text(1, 1, 3), "A░B");
}

TEST(PtySession, ClickSendsNothingWithoutMouseMode) {
    PtySession s(hex_echo(1));
    ASSERT_TRUE(s.wait_for_text(1, 1, "ready"));
    EXPECT_FALSE(s.screen().mouse_on());
    s.click(3, 10);
    // The script reads a single byte. Had the click sent a report, that byte would be 1b and not
    // the 78 of x.
    s.send("x");
    ASSERT_TRUE(s.wait_for_text(3, 1, "done")) << s.screen().dump();
    EXPECT_EQ(s.screen().text(2, 1, 2), "78");
}

TEST(TempFolder, HoldsFilesAndIsRemoved) {
    std::filesystem::path where;
    {
        // The inner block ends the folder's life before the last check, which uses the path copied
        // out of it.
        TempFolder dir;
        where = dir.path();
        // The explicit length keeps the zero byte; a plain literal would end after x. The \r\n
        // checks that line ends are stored unchanged.
        dir.write("a.bin", std::string("x\0\r\n", 4));
        EXPECT_EQ(dir.read("a.bin"), std::string("x\0\r\n", 4));
        EXPECT_TRUE(dir.exists("a.bin"));
        EXPECT_FALSE(dir.exists("b.bin"));
    }
    EXPECT_FALSE(std::filesystem::exists(where));
}

}  // namespace
}  // namespace velmora::harness
