// The mouse on velmora's menu line and in zeilex, and F1's window, as a
// user meets them in a terminal.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/velmora_screens.h"
#include "tests/support/terminal/pc_colors.h"

namespace velmora::e2e {
namespace {

// Looks for a part of the top and of the bottom row, so neither blanks nor the rest of the wording
// matter, but both rows must be there.
bool list_shown(const VtermScreen& s) {
    return s.text(1).find("MARKIEREN SIE HIER") != std::string::npos &&
           s.text(25).find("<F10>=Ende") != std::string::npos;
}

TEST(Mouse, ClicksOnTheMenuLinePrintListAndEnd) {
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    dir.write("quittung.adr", "Zeile 1\r\nZeile 2\r\nZeile 3\r\n");
    SessionOptions o = program_in(dir, velmora_program());
    o.env["VELMORA_PRINTER"] = "receipts.prn";
    PtySession s(o);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    type_receipt(s);

    // Clicks take the row first, then the column. Row 25 is the menu line.
    s.click(25, 12);  // <F3> DRUCKEN
    ASSERT_TRUE(s.wait_for(copies_prompt_up)) << s.screen().dump();
    s.send("1");
    s.press(Key::enter);
    // Waits until the prompt has gone as well, so that the print file is read after the copy is
    // written.
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return editing(v, 5) && !copies_prompt_up(v);
    })) << s.screen().dump();
    EXPECT_NE(dir.read("receipts.prn").find("ENDBETRAG     125.50 DM"), std::string::npos);

    s.click(25, 30);  // <F4> LISTE
    ASSERT_TRUE(s.wait_settled(list_shown)) << s.screen().dump();
    EXPECT_EQ(s.screen().text(2, 1, 7), "Zeile 1");
    // In zeilex: a click on a line makes it the current one, on F10 ends.
    s.click(4, 20);
    // The third line stood in row 4. Once it is current it moves up to row 2, where the bar is.
    ASSERT_TRUE(s.wait_for_text(2, 1, "Zeile 3")) << s.screen().dump();
    EXPECT_EQ(pc_attribute(s.screen(), 2, 1), 0x7A);
    // The same row 25 now belongs to zeilex, and column 70 lies on its <F10>=Ende. Nothing is
    // marked, so no question comes.
    s.click(25, 70);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    // rfind with position 0 tests how the file begins: the three lines must still lead it, and
    // whatever follows them is left open.
    EXPECT_EQ(dir.read("quittung.adr").rfind("Zeile 1\r\nZeile 2\r\nZeile 3\r\n", 0), 0u);

    s.click(25, 45);  // <ESC> ENDE
    auto st = s.wait_exit();
    ASSERT_TRUE(st) << s.screen().dump();
    EXPECT_EQ(st->code, 0);
}

TEST(Help, F1ShowsTheKeysAndAnyKeyGivesTheFormBackAsItWas) {
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    PtySession s(program_in(dir, velmora_program()));
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    s.send("12");
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return cursor_at(v, 15, 55); }))
        << s.screen().dump();
    const std::string form = s.screen().dump();

    s.press(Key::f1);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.text(3, 5, 18) == "Tasten im Formular";
    })) << s.screen().dump();
    EXPECT_FALSE(s.screen().cursor().visible);
    EXPECT_EQ(pc_attribute(s.screen(), 3, 5), 0x7E);
    EXPECT_EQ(s.screen().text(2, 3, 1), "┌");
    const std::string shown = flat_text(s.screen());
    for (const char* text : {"Bild ↑ erstes Feld", "Strg+Y Feld leeren", "Tag → Monat → Jahr",
                             "125.5 ist 125.50", "Weiter mit einer beliebigen Taste.",
                             "Währung DM; umstellen mit --currency EUR oder in velmora.conf"}) {
        EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << s.screen().dump();
    }

    s.send("x");
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    EXPECT_EQ(s.screen().dump(), form) << "the form as before F1";
    s.send("3");
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return cursor_at(v, 15, 56); }))
        << s.screen().dump();
    s.press(Key::enter);
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 6); }))
        << s.screen().dump();
    EXPECT_EQ(s.screen().text(15, 53, 8), "  123.  ") << "editing went on in the amount";
    expect_esc_ends(s);
}

}  // namespace
}  // namespace velmora::e2e
