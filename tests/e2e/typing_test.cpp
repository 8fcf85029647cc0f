// The form typed into as people type, in a real terminal on 26.12.2026:
// amounts and dates give what was meant, a refused key rings the bell, and
// the cursor tells insert from overwrite.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/velmora_screens.h"
#include "tests/support/terminal/pc_colors.h"

namespace velmora::e2e {
namespace {

const std::string settings =
    "Morvex GmbH\r\nLindenweg 2\r\n41733 Lindhafen\r\nQ U I T T U N G\r\nLindhafen\r\n";

// Also fills dir with the settings file, so it has to run before the program starts; the fixture
// calls it in the initialiser of its session.
SessionOptions on_boxing_day(TempFolder& dir) {
    dir.write("quittung.dat", settings);
    SessionOptions o = at_time(program_in(dir, velmora_program()), "2026-12-26 10:00:00");
    o.env["VELMORA_PRINTER"] = "receipts.prn";
    return o;
}

// Each test gets a folder and a running program of its own, and SetUp holds back the first key
// until the amount field is being edited.
class Typing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
            << s.screen().dump();
    }

    // Waits until field n is edited and the program waits for a key.
    void wait_editing(int n) {
        ASSERT_TRUE(s.wait_settled([n](const VtermScreen& v) { return editing(v, n); }))
            << "field " << n << "\n"
            << s.screen().dump();
    }

    // Declared before the session, whose initialiser writes into it; members are destroyed in
    // reverse order, so the session goes while the folder still exists.
    TempFolder dir;
    PtySession s{on_boxing_day(dir)};
};

struct Typed {
    std::string_view keys;
    std::string_view held;
};

// The rows run in one session, and each amount replaces the one before it with its pfennigs: after
// 0.50, typing 125 leaves the pfennigs blank. In 1.234,56 the dot groups thousands and the comma
// is the decimal sign; in 1.234 the three digits behind the dot make it a thousands dot too,
// whereas 125.5 means 50 pfennigs.
TEST_F(Typing, AmountsGiveWhatWasMeant) {
    for (const Typed& t : std::vector<Typed>{{"99999.99", "99999.99"},
                                             {"12345,67", "12345.67"},
                                             {"125.5", "  125.50"},
                                             {"1.234,56", " 1234.56"},
                                             {"1.234", " 1234.  "},
                                             {"0,5", "    0.50"},
                                             {"125", "  125.  "}}) {
        SCOPED_TRACE(t.keys);
        s.send(t.keys);
        s.press(Key::enter);
        wait_editing(6);
        EXPECT_EQ(s.screen().text(15, 53, 8), t.held);
        // Leaving the field and coming back makes the next key the first one in it, which is what
        // starts a new number.
        s.press(Key::up);
        wait_editing(5);
    }
    s.send("7.2");  // the old number goes, the pfennigs are typed anew
    s.press(Key::enter);
    wait_editing(6);
    EXPECT_EQ(s.screen().text(15, 53, 8), "    7.20");
    s.press(Key::up);
    wait_editing(5);
    s.send(".75");  // only the pfennigs
    s.press(Key::enter);
    wait_editing(6);
    EXPECT_EQ(s.screen().text(15, 53, 8), "    7.75");
}

// The order of the rows matters, because what is not typed is taken from the date already held:
// 7.3. gives 1995 since the row before left that year. Two-digit years are filled up, 95 to 1995
// and 05 to 2005, and eight digits need no dots.
TEST_F(Typing, DatesGiveWhatWasMeant) {
    // "25" first: the month and the year of today's date stay.
    for (const Typed& t : std::vector<Typed>{{"25", "25.12.2026"},
                                             {"24.12.2026", "24.12.2026"},
                                             {"7.3.1995", "07.03.1995"},
                                             {"7.3.", "07.03.1995"},
                                             {"7.3.95", "07.03.1995"},
                                             {"1.1.05", "01.01.2005"},
                                             {"07031995", "07.03.1995"}}) {
        SCOPED_TRACE(t.keys);
        s.press(Key::page_down);
        wait_editing(10);
        s.send(t.keys);
        s.press(Key::enter);
        wait_editing(1);
        EXPECT_EQ(s.screen().text(20, 37, 10), t.held);
    }
}

TEST_F(Typing, TheDayTypedAloneIsPrintedAndWrittenWithThisMonthAndYear) {
    s.send("125");
    s.press(Key::page_down);
    wait_editing(10);
    s.send("25");
    print_one_copy(s);
    EXPECT_TRUE(dir.read("quittung.adr").starts_with("25.12.2026")) << dir.read("quittung.adr");
    EXPECT_NE(dir.read("receipts.prn").find("25.12.2026"), std::string::npos);
}

TEST_F(Typing, ARefusedKeyRingsTheBellOnce) {
    const int before = s.screen().bells();
    s.send("1x");
    ASSERT_TRUE(s.wait_for([&](const VtermScreen& v) { return v.bells() == before + 1; }))
        << "no bell for a letter in the amount";
    // The digit after the refused letter shows that the field still takes keys and that x left no
    // trace; by then a second ring would have been counted.
    s.send("2");
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return v.text(15, 53, 2) == "12"; }))
        << s.screen().dump();
    EXPECT_EQ(s.screen().bells(), before + 1);
}

// Typed or pasted, under a UTF-8 locale and under LANG=C alike; without
// UTF-8 the terminal shows a stand-in for the umlauts.
struct Locale {
    std::string lang;
    std::string payer_shown;
    friend void PrintTo(const Locale& l, std::ostream* os) { *os << l.lang; }
};

class TypographicCharacters : public ::testing::TestWithParam<Locale> {};

// The cursor in the field at (row, col), which shows in the edit colour.
bool editing_at(const VtermScreen& s, int row, int col) {
    // editing() would also compare the title line, which holds the non-ASCII ■; this check keeps
    // to the cursor and the colour, which do not depend on the locale's characters.
    return s.cursor().visible && s.cursor().row == row && pc_attribute(s, row, col) == 0x1F;
}

TEST_P(TypographicCharacters, TakeTheCodePagesFormAndOnesItLacksRingTheBell) {
    TempFolder dir;
    SessionOptions o = on_boxing_day(dir);
    // Set before the session starts, which is why this test builds its own session and does not
    // use the Typing fixture.
    o.lang = GetParam().lang;
    PtySession s(o);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing_at(v, 15, 53); }))
        << s.screen().dump();
    s.press(Key::enter, 2);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing_at(v, 16, 9); }))
        << s.screen().dump();
    // é and Ä exist in code page 437 and stay; the dash, the quotes and the ellipsis become their
    // ASCII forms, the ellipsis as three dots.
    s.send("Caf\u00E9 \u2013 \u00C4rger \u201EKuchen\u201C \u2018B\u2019 \u2026");
    // The text fills 29 cells; the blank behind it makes sure that nothing more was put in.
    const std::string shown = GetParam().payer_shown + " ";
    ASSERT_TRUE(s.wait_settled([&](const VtermScreen& v) { return v.text(16, 9, 30) == shown; }))
        << s.screen().dump();
    s.press(Key::down);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing_at(v, 18, 9); }))
        << s.screen().dump();
    const int before = s.screen().bells();
    // The smiley would be Ctrl-A, the CJK character has no glyph at all.
    s.send("Preis 5 \u20AC\u263A\u4E2D\u2014 bar");
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.text(18, 9, 17) == "Preis 5 EUR- bar ";
    })) << s.screen().dump();
    // One ring for the smiley and one for the CJK character. The euro sign, turned into EUR, and
    // the long dash, turned into a hyphen, are accepted without a ring.
    EXPECT_EQ(s.screen().bells(), before + 2);
    s.press(Key::escape);
    ASSERT_TRUE(s.wait_exit());
}

INSTANTIATE_TEST_SUITE_P(Typing, TypographicCharacters,
                         ::testing::Values(Locale{"C.UTF-8",
                                                  "Caf\u00E9 - \u00C4rger \"Kuchen\" 'B' ..."},
                                           Locale{"C", "Caf? - ?rger \"Kuchen\" 'B' ..."}),
                         [](const auto& param_info) {
                             // Test names may hold letters, digits and underscores, so C.UTF-8
                             // with its dot and hyphen cannot be used as it is.
                             return param_info.param.lang == "C" ? std::string("C")
                                                                 : std::string("Utf8");
                         });

TEST_F(Typing, TheCursorIsABarInInsertModeAndABlockInOverwriteMode) {
    EXPECT_EQ(s.screen().cursor().look, CursorLook::bar);
    s.press(Key::insert);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.cursor().look == CursorLook::block;
    })) << "no block after Ins";
    s.press(Key::enter);  // the mode stays in the next field
    wait_editing(6);
    EXPECT_EQ(s.screen().cursor().look, CursorLook::block);
    s.press(Key::insert);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.cursor().look == CursorLook::bar;
    })) << "no bar after Ins";
    // Esc is pressed with the bar still showing, so the shape has to be put back on the way out
    // for the last check to hold.
    s.press(Key::escape);
    ASSERT_TRUE(s.wait_exit());
    expect_terminal_handed_back(s);
}

}  // namespace
}  // namespace velmora::e2e
