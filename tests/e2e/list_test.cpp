// The list command and the list tool zeilex in a real terminal.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "common/launch_token.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/velmora_screens.h"
#include "tests/support/terminal/pc_colors.h"

namespace velmora::e2e {
namespace {

// A raw string, because the arrows are made with backslashes. It is compared with the whole of row
// 1, so the blanks at both ends count.
constexpr std::string_view header =
    R"( \/ MARKIEREN SIE HIER MIT DER EINGABETASTE, WENN SIE ZEILEN LÖSCHEN MÖCHTEN \/ )";
constexpr std::string_view status =
    "  ALLE ROT MARKIERTEN ZEILEN WERDEN AUS DER LISTE GELÖSCHT!        <F10>=Ende   ";

// Top and bottom row must both match in full, so a screen that is drawn in part does not pass.
bool list_shown(const VtermScreen& s) { return s.text(1) == header && s.text(25) == status; }

// Checks a whole row of 80 columns: the text, the blanks behind it, and the attribute at both
// ends, as the colour must reach across the row. The text may have at most 80 characters, because
// the number of blanks is converted to an unsigned size.
bool row_is(const VtermScreen& s, int row, std::string_view text, int attr) {
    std::string padded(text);
    // text is UTF-8: pad by characters, not bytes
    int chars = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. "Dörr" has five
    // bytes but counts as four.
    for (unsigned char c : padded) chars += (c & 0xC0) != 0x80;
    padded += std::string(static_cast<size_t>(80 - chars), ' ');
    return s.text(row) == padded && pc_attribute(s, row, 1) == attr &&
           pc_attribute(s, row, 80) == attr;
}

// With the first line current, lines[i] stands in screen row i + 2. The ö in the last one makes a
// wrong code page show, both on the screen and in the file.
const std::string lines[4] = {
    "01.03.2026    Anna Alt                                    12.00 DM",
    "02.03.2026    Bernd Bauer                                 20.50 DM",
    "03.03.2026    Carla Christ                               100.00 DM",
    "04.03.2026    Dieter Dörr                                  7.25 DM",
};

// The lines as the file holds them, in code page 437.
std::string file_line(const std::string& line) { return fixture_bytes(line) + "\r\n"; }

// Serves as the file's content before a test and as the expected content after it, so "unchanged"
// means equal byte for byte.
std::string payer_list() {
    std::string out;
    for (const std::string& l : lines) out += file_line(l);
    return out;
}

// Watches every screen state on the way for the tool's list.
struct ListWatch {
    bool seen = false;
    // Returns false whatever it sees, so that a wait does not end on it and goes on handing over
    // screens. What was found stays in seen, even when later screens no longer show it.
    bool operator()(const VtermScreen& s) {
        seen = seen || s.text(1).find("MARKIEREN SIE HIER") != std::string::npos;
        return false;
    }
};

TEST(List, F4MarkTwoLinesF10AndJRemovesThemAndTheFormIsBack) {
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    dir.write("quittung.adr", payer_list());
    PtySession s(program_in(dir, velmora_program()));
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    // Fills the form so that expect_receipt_on_form can tell, once the list tool has ended,
    // whether the entries survived.
    type_receipt(s);

    s.press(Key::f4);
    // Row 5 holds the last of the four lines, so when it is there the rows checked below are drawn
    // too.
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return list_shown(v) && row_is(v, 5, lines[3], 0x17);
    })) << s.screen().dump();
    // The current line has attribute 0x7A and the others 0x17. At the start the first line is
    // current.
    EXPECT_TRUE(row_is(s.screen(), 2, lines[0], 0x7A)) << s.screen().dump();
    EXPECT_TRUE(row_is(s.screen(), 3, lines[1], 0x17));
    // The rows behind the end of the list are blank but keep the list's colour, down to row 24
    // above the status line.
    EXPECT_TRUE(row_is(s.screen(), 6, "", 0x17));
    EXPECT_TRUE(row_is(s.screen(), 24, "", 0x17));
    EXPECT_EQ(pc_attribute(s.screen(), 1, 1), 0x3E);
    EXPECT_EQ(pc_attribute(s.screen(), 25, 1), 0x31);
    EXPECT_NE(last_cursor_shape_sent(s.output()), CursorLook::bar)
        << "zeilex got the form's cursor";

    // Mark line 1, move on to line 3 and mark it.
    s.press(Key::enter);
    // Marking turns the current line from 0x7A to 0x40.
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return row_is(v, 2, lines[0], 0x40); }))
        << s.screen().dump();
    // The current line stays in row 2 and the list moves under it: after two steps down, lines[2]
    // stands where lines[0] was.
    s.press(Key::down, 2);
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return row_is(v, 2, lines[2], 0x7A); }))
        << s.screen().dump();
    s.press(Key::enter);
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return row_is(v, 2, lines[2], 0x40); }))
        << s.screen().dump();

    s.press(Key::f10);
    ASSERT_TRUE(s.wait_for_text(13, 12, "║                        Löschen (J/N)? _            ║"))
        << s.screen().dump();
    EXPECT_EQ(s.screen().text(11, 12, 54),
              "║   Alle rot markierten Zeilen werden aus der        ║");
    EXPECT_EQ(pc_attribute(s.screen(), 13, 40), 0x31);
    // The question is still open here, so the file must hold all four lines.
    EXPECT_EQ(dir.read("quittung.adr"), payer_list()) << "written before the answer";

    s.send("j");
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    // lines[0] and lines[2] were marked, so the second and the fourth remain, in their old order.
    EXPECT_EQ(readable_bytes(dir.read("quittung.adr")),
              readable_bytes(file_line(lines[1]) + file_line(lines[3])));
    expect_receipt_on_form(s.screen());
    EXPECT_TRUE(s.screen().alt_screen());
    EXPECT_EQ(s.screen().cursor().look, CursorLook::bar) << "insert mode, shown again";

    s.press(Key::escape);
    auto st = s.wait_exit();
    ASSERT_TRUE(st);
    EXPECT_EQ(st->code, 0);
    expect_terminal_handed_back(s);
}

TEST(List, F4WithoutAPayerListStartsNothing) {
    TempFolder dir;
    PtySession s(program_in(dir, velmora_program()));
    // The first start edits the first issuer line; after the list command
    // the rebuilt screen edits the amount.
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 1); }))
        << s.screen().dump();
    ListWatch watch;
    s.press(Key::f4);
    // watch must stand first. It returns false and so never ends the wait itself, but behind the
    // || it would be skipped for a screen on which field 5 is already being edited. The capture by
    // reference keeps what it has seen.
    ASSERT_TRUE(s.wait_for([&](const VtermScreen& v) { return watch(v) || editing(v, 5); }))
        << s.screen().dump();
    ASSERT_TRUE(s.settle());
    // One more look at the settled screen. std::ref passes this very object; a copy would keep its
    // seen to itself. The result is ignored because it can't be true.
    s.wait_for(std::ref(watch), 0ms);
    EXPECT_FALSE(watch.seen) << "the list tool was shown";
    EXPECT_TRUE(editing(s.screen(), 5)) << s.screen().dump();
    EXPECT_FALSE(dir.exists("quittung.adr"));
    // Searches the raw output as well, which also holds text that was overwritten again between
    // two looks at the screen.
    EXPECT_FALSE(s.output().find("MARKIEREN") != std::string::npos);
}

TEST(List, AZeilexInTheCurrentFolderIsNotRunBeforeTheOneBesideVelmora) {
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    dir.write("quittung.adr", payer_list());
    dir.write("zeilex", "#!/bin/sh\ntouch planted-ran\n");
    // Without the execute permission the script could not start at all, and the check would prove
    // nothing.
    std::filesystem::permissions(dir / "zeilex", std::filesystem::perms::owner_all);
    SessionOptions o = program_in(dir, velmora_program());
    // The current folder comes first, so a plain search along PATH would find the script before
    // any other zeilex.
    o.env["PATH"] = ".:/usr/bin:/bin";
    PtySession s(o);
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    s.press(Key::f4);
    ASSERT_TRUE(s.wait_for(list_shown)) << s.screen().dump();
    s.press(Key::f10);  // nothing marked: ends at once
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    EXPECT_FALSE(dir.exists("planted-ran"));
    EXPECT_EQ(dir.read("quittung.adr"), payer_list());
}

TEST(List, WithoutAZeilexTheCurrentFolderIsNotTriedAndAMessageShows) {
    TempFolder dir;
    TempFolder alone;  // velmora without its zeilex beside it
    std::filesystem::copy_file(velmora_program(), alone / "velmora");
    dir.write("quittung.dat", default_settings);
    dir.write("quittung.adr", payer_list());
    dir.write("zeilex", "#!/bin/sh\ntouch planted-ran\n");
    std::filesystem::permissions(dir / "zeilex", std::filesystem::perms::owner_all);
    SessionOptions o = program_in(dir, (alone / "velmora").string());
    // Nor on the PATH, also on a machine that has the package installed.
    o.env["PATH"] = alone.path().string();
    PtySession s(o);
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    type_receipt(s);
    s.press(Key::f4);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return flat_text(v).find("zeilex") != std::string::npos;
    })) << s.screen().dump();
    EXPECT_FALSE(dir.exists("planted-ran"));

    s.send("x");  // the message stays until a key
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return editing(v, 5) && flat_text(v).find("zeilex") == std::string::npos;
    })) << s.screen().dump();
    expect_receipt_on_form(s.screen());
    EXPECT_EQ(dir.read("quittung.adr"), payer_list());
    EXPECT_FALSE(dir.exists("planted-ran"));
}

TEST(Zeilex, WithoutArgumentsShowsTheNoticeOverTheScreenForAboutTwoSeconds) {
    TempFolder dir;
    // The shell prints a line for the notice to cover and then, through exec, becomes zeilex, so
    // the exit status below is that of zeilex. The path comes in by the environment and needs no
    // quoting of its own.
    SessionOptions o =
        program_in(dir, "/bin/sh", {"-c", "printf 'Vorher auf dem Schirm\\n'; exec \"$ZEILEX\""});
    o.env["ZEILEX"] = zeilex_program();
    PtySession s(o);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.text(12, 28, 37) == "│     FINGER WEG !!!                │";
    })) << s.screen().dump();
    const VtermScreen& v = s.screen();
    EXPECT_EQ(v.text(9, 28, 37), "┌───────────────────────────────────┐");
    EXPECT_EQ(v.text(11, 28, 37), "│                                   │");
    EXPECT_EQ(v.text(19, 28, 37), "└───────────────────────────────────┘");
    // The rows between the top edge in 9 and the bottom edge in 19. The frame is 37 columns wide
    // from column 28, which puts its right side in column 64.
    for (int row = 10; row <= 18; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(v.text(row, 28, 1), "│");
        EXPECT_EQ(v.text(row, 64, 1), "│");
    }
    for (auto [row, col] : {std::pair{9, 28}, {12, 40}, {19, 64}}) {
        EXPECT_EQ(pc_attribute(v, row, col), 0x5F) << "(" << row << ", " << col << ")";
    }
    EXPECT_EQ(v.text(1, 1, 21), "Vorher auf dem Schirm") << "the screen was cleared first\n"
                                                         << v.dump();

    // It stays, reads no key and ends by itself.
    s.send("x");
    // The x must not end it within the first second. The next wait adds four more, which makes the
    // five seconds named in its message.
    EXPECT_FALSE(s.wait_exit(1s)) << "ended before its time";
    auto st = s.wait_exit(4s);
    ASSERT_TRUE(st) << "still running after 5 seconds\n" << s.screen().dump();
    EXPECT_EQ(st->code, 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "a file was touched";
    EXPECT_EQ(flat_text(s.screen()), "") << "the screen was not cleared\n" << s.screen().dump();
    EXPECT_FALSE(s.screen().alt_screen());
    EXPECT_TRUE(s.screen().cursor().visible);
    // The terminal must echo typed characters again after the end.
    EXPECT_TRUE(s.terminal_modes().c_lflag & ECHO);
}

TEST(Zeilex, ControlBytesInALineShowAsGlyphsAndDoNotActOnTheTerminal) {
    TempFolder dir;
    // ESC [2J would clear the screen, ESC [31m turn red, BEL ring, BS step back.
    const std::string file =
        "A\x1b[2J\x1b[31mB\r\nGlocke\x07\x08"
        "Ende\r\nZeile drei\r\n";
    // The literal above is split behind \x08 because a hex escape takes every hex digit that
    // follows, and the E of "Ende" is one.
    dir.write("liste.txt", file);
    PtySession s(program_in(dir, zeilex_program(), {"liste.txt", std::string(launch_token)}));
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) {
        return list_shown(v) && row_is(v, 4, "Zeile drei", 0x17);
    })) << s.screen().dump();
    // Each control byte takes one column as a glyph: ESC shows as ←, BEL as • and BS as ◘. The
    // rest of each sequence stands there as plain text.
    EXPECT_TRUE(row_is(s.screen(), 2, "A←[2J←[31mB", 0x7A)) << s.screen().dump();
    EXPECT_TRUE(row_is(s.screen(), 3, "Glocke•◘Ende", 0x17)) << s.screen().dump();
    // The B is the 11th character of the row. Had ESC [31m worked, its colour would differ from
    // the bar's.
    EXPECT_EQ(pc_attribute(s.screen(), 2, 11), 0x7A) << "the B after ESC [31m";

    s.press(Key::f10);
    auto st = s.wait_exit();
    ASSERT_TRUE(st) << s.screen().dump();
    EXPECT_EQ(st->code, 0);
    // The glyphs are for display alone: the control bytes are still in the file as they were.
    EXPECT_EQ(dir.read("liste.txt"), file);
    EXPECT_FALSE(s.screen().alt_screen());
}

}  // namespace
}  // namespace velmora::e2e
