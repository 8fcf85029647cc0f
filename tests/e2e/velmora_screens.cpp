#include "tests/e2e/velmora_screens.h"

#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"
#include "tests/support/terminal/pc_colors.h"

namespace velmora::e2e {

const Field fields[11] = {
    {},
    {8, 9, 38, 0x7E},
    {9, 9, 38, 0x7E},
    {10, 9, 38, 0x7E},
    {9, 53, 15, 0x74},
    {15, 53, 8, 0x7E},
    {14, 65, 2, 0x74},
    {16, 9, 38, 0x7E},
    {18, 9, 38, 0x7E},
    {20, 9, 25, 0x7E},
    {20, 37, 10, 0x7E},
};

bool main_screen_up(const VtermScreen& s) {
    return s.rows() >= 25 && s.cols() >= 80 && s.text(3, 9, 51) == title_line &&
           s.text(25, 8, 12) == "<F3> DRUCKEN";
}

bool cursor_at(const VtermScreen& s, int row, int col) {
    return s.cursor().visible && s.cursor().row == row && s.cursor().col == col;
}

// A cursor one cell behind the field still counts: the amount spans columns 53 to 60 and allows
// 61. Both ends must show the edit colour.
bool editing(const VtermScreen& s, int n) {
    const Field& f = fields[n];
    const CursorState c = s.cursor();
    return main_screen_up(s) && c.visible && c.row == f.row && c.col >= f.col &&
           c.col <= f.col + f.width && pc_attribute(s, f.row, f.col) == 0x1F &&
           pc_attribute(s, f.row, f.col + f.width - 1) == 0x1F;
}

bool copies_prompt_up(const VtermScreen& s) { return s.text(19, 46, 19) == "Wieviele Quittungen"; }

void print_one_copy(PtySession& s) {
    s.press(Key::f3);
    ASSERT_TRUE(s.wait_settled(copies_prompt_up)) << s.screen().dump();
    s.send("1");
    s.press(Key::enter);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
}

// "Lindenstraße 12" in code page 437: ß is 0xE1.
const std::string receipt_fixture_settings =
    "Morvex GmbH & Co. KG\r\nLindenstra\xE1"
    "e 12\r\n41733 Lindhafen\r\nQ U I T T U N G\r\n"
    "Lindhafen\r\n";

void type_receipt(PtySession& s) {
    s.send("125.50");
    s.press(Key::enter, 2);  // through the rate to the payer
    s.send("Müller & Söhne, \"Bau\"");
    s.press(Key::enter);
    s.send("Gerüst für Haus Nr. 5");
    // The purpose is typed last, so once it shows, the keys before it have been taken too.
    ASSERT_TRUE(s.wait_for_text(18, 9, "Gerüst für Haus Nr. 5")) << s.screen().dump();
}

void expect_receipt_on_form(const VtermScreen& s) {
    EXPECT_EQ(s.text(15, 53, 8), "  125.50");
    // The text has 21 characters; the 22nd cell must be blank, so leftovers behind it are noticed.
    EXPECT_EQ(s.text(16, 9, 22), "Müller & Söhne, \"Bau\" ");
    EXPECT_EQ(s.text(18, 9, 22), "Gerüst für Haus Nr. 5 ");
}

void expect_esc_ends(PtySession& s) {
    s.press(Key::escape);
    const auto status = s.wait_exit();
    ASSERT_TRUE(status) << s.screen().dump();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
}

CursorLook last_cursor_shape_sent(std::string_view output) {
    // Searched from the end, as the last sequence decides. A blank and q in plain text has no ESC
    // [ before it and is passed over. ESC [ 5 q gives n = 5, a bar; without digits n is 0, a
    // block.
    for (std::size_t end = output.rfind(" q"); end != std::string_view::npos && end > 0;
         end = output.rfind(" q", end - 1)) {
        std::size_t start = end;
        while (start > 0 && output[start - 1] >= '0' && output[start - 1] <= '9') --start;
        if (start < 2 || output.substr(start - 2, 2) != "\x1b[") continue;
        const int n = start == end ? 0 : std::stoi(std::string(output.substr(start, end - start)));
        return n >= 5 ? CursorLook::bar : n >= 3 ? CursorLook::underline : CursorLook::block;
    }
    return CursorLook::block;
}

void expect_terminal_handed_back(PtySession& s) {
    const termios before = s.initial_modes();
    const termios after = s.terminal_modes();
    const tcflag_t local = ECHO | ICANON | ISIG | IEXTEN;
    EXPECT_EQ(after.c_lflag & local, before.c_lflag & local);
    EXPECT_EQ(after.c_iflag & (ICRNL | IXON), before.c_iflag & (ICRNL | IXON));
    EXPECT_EQ(after.c_oflag & (OPOST | ONLCR), before.c_oflag & (OPOST | ONLCR));
    EXPECT_FALSE(s.screen().alt_screen()) << "the alternate screen was not left";
    EXPECT_TRUE(s.screen().cursor().visible) << "the cursor was left hidden";
    EXPECT_NE(last_cursor_shape_sent(s.output()), CursorLook::bar)
        << "the insert mode's bar was left";
    EXPECT_EQ(flat_text(s.screen()).find("VELMORA"), std::string::npos)
        << "the program's screen is still showing:\n"
        << s.screen().dump();
}

}  // namespace velmora::e2e
