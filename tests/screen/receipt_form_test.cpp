// The form editor on the ten fields of the receipt form, as the receipt
// program lays them out.
#include <gtest/gtest.h>

#include "tests/screen/screen_fixture.h"

namespace velmora {
namespace {

using test::ScreenTest;
using test::text_at;

// Parentheses matter here: braces would pick the initializer list and give a string of two
// characters.
const std::string wide(38, 'l');

class ReceiptFormTest : public ScreenTest {
protected:
    void SetUp() override {
        toolkit.fill_area(1, 1, 25, 80, 0xB0, 0xF7);
        toolkit.open_window(7, 6, 16, 70, 0x7E, 1, 2);
        // Both strips differ in colour from the window's 0x7E, so the tests can tell which colour
        // a field goes back to. The second leaves columns 64 to 66 blank, and the two-digit field
        // 6 lies in 65 and 66.
        toolkit.print_attr(9, 53, std::string(15, ' '), 0x74);
        toolkit.print_attr(14, 62, "DM   % MwSt", 0x74);
        toolkit.set_exit_keys({{0, keys::f3}, {0, keys::f4}});
    }

    // The keys are queued before the call, since edit_form reads until one ends it. It changes
    // field in place. The final check catches a form that ended before the script did.
    void edit(std::string_view script, std::int16_t start) {
        add_keys(script);
        field = start;
        toolkit.edit_form(10, field, rows, cols, masks, values, 0x1F);
        EXPECT_EQ(presenter.keys_left(), 0u);
    }

    // These four lists run in parallel, and fields count from 1: field 5 is entry 4 of each list,
    // at row 15, column 53. Their length must match the 10 passed in edit().
    std::vector<std::int16_t> rows{8, 9, 10, 9, 15, 14, 16, 18, 20, 20};
    std::vector<std::int16_t> cols{9, 9, 9, 53, 53, 65, 9, 9, 9, 37};
    std::vector<std::string> masks{wide, wide,       wide, "LLLLLLLLLLLLLLL",
                                   "#####.##",       "##", wide,
                                   wide, "lllllllllllllllllllllllll", "@@.@@.@@@@"};
    std::vector<std::string> values{"Morvex", "SOFTWARE", "LINDHAFEN", "Q U I T T U N G",
                                    "",       "15",       "",          "",
                                    "Lindhafen", "07.03.1995"};
    std::int16_t field = 5;
};

TEST_F(ReceiptFormTest, TypingAnAmountIntoTheEmptyField) {
    edit("125{F3}", 5);
    // The mask has five places before the point, so 125 moves right behind two blanks; decimals
    // not typed stay blank.
    EXPECT_EQ(values[4], "  125.  ");
    EXPECT_EQ(field, 5);
    EXPECT_EQ(toolkit.last_key(), 61);
    EXPECT_EQ(text_at(console.cells(), 15, 53, 8), "  125.  ");
    EXPECT_EQ(console.at(15, 53).attr, 0x7E);
}

TEST_F(ReceiptFormTest, LettersAreNotTakenByTheAmount) {
    edit("1x2y,5z{F3}", 5);
    // x, y and z are dropped and the comma acts as the point. The single decimal 5 is filled up to
    // 50.
    EXPECT_EQ(values[4], "   12.50");
}

TEST_F(ReceiptFormTest, TheTitleTakesCapitals) {
    // CtrlY empties the old title first. The bytes are code page 437, where 0x84 is the small and
    // 0x8E the capital umlaut, so capitals must work beyond ASCII.
    edit("{CtrlY}\x84rger{F4}", 4);  // ärger
    EXPECT_EQ(values[3], "\x8ERGER          ");
    EXPECT_EQ(text_at(console.cells(), 9, 53, 5), "\x8ERGER");
    EXPECT_EQ(console.at(9, 53).attr, 0x74);
    EXPECT_EQ(toolkit.last_key(), 62);
}

TEST_F(ReceiptFormTest, TheDateIsFilledWithZeros) {
    edit("8.3.1996{Esc}", 10);
    EXPECT_EQ(values[9], "08.03.1996");
    // Put back because the first edit changed it.
    values[9] = "07.03.1995";
    // Without typed points the digits run on across the groups. The year gets only 199 and is
    // filled from the left to 0199; nothing of the old 1995 remains.
    edit("0803199{Esc}", 10);
    EXPECT_EQ(values[9], "08.03.0199");
}

TEST_F(ReceiptFormTest, AClickOnThePointLeadsToThePfennigs) {
    // The amount starts in column 53 with five places, which puts its point in column 58. This
    // click is read before the script, so the 5 lands in the first decimal place.
    presenter.add_keys({Key::click(15, 58)});
    edit("5{F3}", 1);
    EXPECT_EQ(field, 5);
    EXPECT_EQ(values[4], "     .50");
    EXPECT_EQ(values[0], "Morvex" + std::string(32, ' '));
}

TEST_F(ReceiptFormTest, EnterRunsThroughTheFieldsInListOrder) {
    struct Case {
        std::int16_t start;
        std::string_view keys;
        std::int16_t ends_in;
    };
    // Enter and Up wrap around at the ends of the list, while PgUp and PgDn go to the first and
    // last field. Field 5 leads to 6 although 6 lies one row higher.
    for (const Case& c : std::vector<Case>{{5, "{Enter}", 6},
                                           {6, "{Enter}", 7},
                                           {10, "{Enter}", 1},
                                           {1, "{Up}", 10},
                                           {5, "{PgUp}", 1},
                                           {5, "{PgDn}", 10}}) {
        SCOPED_TRACE(c.keys);
        edit(std::string(c.keys) + "{Esc}", c.start);
        EXPECT_EQ(field, c.ends_in);
    }
}

TEST_F(ReceiptFormTest, FieldColoursAfterEditing) {
    edit("{Down}{Down}{Down}{Down}{Down}{Down}{Esc}", 5);  // 5 to 10, then 1
    EXPECT_EQ(field, 1);
    EXPECT_EQ(console.at(14, 65), (Cell{'1', 0x74}));
    EXPECT_EQ(console.at(14, 66), (Cell{'5', 0x74}));
    EXPECT_EQ(console.at(15, 53), (Cell{' ', 0x7E}));
    EXPECT_EQ(console.at(15, 58), (Cell{'.', 0x7E}));
    EXPECT_EQ(console.at(20, 37), (Cell{'0', 0x7E}));
    EXPECT_EQ(console.at(8, 9), (Cell{'M', 0x7E}));
    // Passing through the empty amount is enough to give it its point, just as other visited
    // fields are padded to the width of their mask.
    EXPECT_EQ(values[4], "     .  ");
    EXPECT_EQ(values[0], "Morvex" + std::string(32, ' '));
    EXPECT_EQ(values[8], "Lindhafen" + std::string(16, ' '));
    EXPECT_EQ(values[1], "SOFTWARE");  // not entered
}

}  // namespace
}  // namespace velmora
