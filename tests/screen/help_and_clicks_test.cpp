// What edit_form offers besides editing: F1 and its help window, and click
// areas that stand for keys.
#include <gtest/gtest.h>

#include "tests/screen/screen_fixture.h"

namespace velmora {
namespace {

using test::key_script;
using test::text_at;

constexpr std::uint8_t edit_attr = 0x1F;
constexpr std::uint8_t help_attr = 0x7E;

using test::ShotPresenter;
using Shot = ShotPresenter::Shot;

// Two fields on a patterned ground.
class HelpAndClicks : public ::testing::Test {
protected:
    void SetUp() override { toolkit.fill_area({1, 1, 25, 80}, 0xB0, 0xF7); }

    void add_keys(std::string_view script) {
        for (const Key& key : key_script(script)) presenter.add_keys({key});
    }
    // The field where editing ended is written back, so a second call starts there unless the test
    // sets field again.
    void edit() {
        end = toolkit.edit_form(form, field, options);
        field = end.field;
    }

    // Members are built in the order declared, so the presenter exists before the console that
    // takes it, and the console before the toolkit.
    ShotPresenter presenter;
    Console console{presenter};
    Toolkit toolkit{console};

    std::vector<FormField> form{{5, 10, "llllll", ""}, {6, 10, "lllll", "zwei"}};
    FormOptions options{.edit_attr = edit_attr,
                        .exit_keys = {Key::scan(keys::f3)},
                        .cursor_hook = [this](bool on) { console.show_cursor(on); }};
    int field = 1;
    FormEnd end{};
};

TEST_F(HelpAndClicks, F1ShowsTheHelpAndAnyKeyClosesItWithTheFormAsBefore) {
    options.help = {{"Tasten", "", "F3 drucken"}, help_attr};
    add_keys("ab{Left}");
    presenter.add_keys({Key::scan(keys::f1)});
    // Read as the help window shows: the key closes it and is not typed.
    add_keys("xc{Esc}");
    edit();
    const std::vector<Shot>& shots = presenter.shots;
    // One shot is taken before each key is handed over: a, b, Left, F1, x, c, Esc. So index 3 is
    // the screen before F1, 4 the open help, 5 the form after x closed it.
    ASSERT_EQ(shots.size(), 7u);

    // The window: centred, framed, its lines two columns in.
    const Shot& help = shots.at(4);
    // Three lines and two borders make 5 rows, 11 to 15, with 10 free above and below. The longest
    // line has 10 characters; a blank and a border on both sides make 14 columns, 34 to 47.
    EXPECT_EQ(help.cells.at(11, 34), (Cell{0xDA, help_attr}));  // ┌
    EXPECT_EQ(help.cells.at(15, 47), (Cell{0xD9, help_attr}));  // ┘
    EXPECT_EQ(text_at(help.cells, 12, 35, 12), " Tasten     ");
    EXPECT_EQ(text_at(help.cells, 14, 35, 12), " F3 drucken ");
    EXPECT_EQ(help.cells.at(14, 36).attr, help_attr);
    EXPECT_EQ(help.cells.at(16, 40).attr, 0x07);  // shadow
    EXPECT_FALSE(help.cursor.visible);

    // Closed: every cell as before, the cursor back in its place.
    const Shot& before = shots.at(3);
    const Shot& after = shots.at(5);
    for (int row = 1; row <= screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
            ASSERT_EQ(after.cells.at(row, col), before.cells.at(row, col)) << row << ", " << col;
        }
    }
    EXPECT_EQ(after.cursor, before.cursor);
    // a and b fill columns 10 and 11, and Left takes the cursor from 12 back to 11. The c then
    // goes in before the b.
    EXPECT_EQ(after.cursor, (Cursor{5, 11, true, CursorShape::bar}));
    EXPECT_EQ(form[0].value, "acb   ") << "editing went on where it was";
    EXPECT_EQ(field, 1);
    EXPECT_EQ(end.key, Key::character(keys::esc));
}

TEST_F(HelpAndClicks, WithoutHelpLinesF1DoesNothing) {
    // Had F1 opened a window, b would have closed it and the value would hold only the a.
    add_keys("a");
    presenter.add_keys({Key::scan(keys::f1)});
    add_keys("b{Esc}");
    edit();
    EXPECT_EQ(form[0].value, "ab    ");
    EXPECT_EQ(presenter.keys_left(), 0u);
}

TEST_F(HelpAndClicks, AClickOnAnAreaActsAsItsKey) {
    // An area is a row, its first and last column, both included, and the key it stands for.
    options.click_areas = {{25, 8, 19, Key::scan(keys::f3)},
                           {25, 40, 49, Key::character(keys::esc)},
                           {24, 1, 3, Key::scan(keys::down)}};
    struct ClickCase {
        Key click;
        Key ends_with;
        int field;
    };
    const ClickCase cases[] = {
        {Key::click(25, 8), Key::scan(keys::f3), 1},
        {Key::click(25, 19), Key::scan(keys::f3), 1},
        {Key::click(25, 45), Key::character(keys::esc), 1},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.click.row << ", " << c.click.col);
        // Needed in every round because edit() overwrites field.
        field = 1;
        add_keys("q");
        presenter.add_keys({c.click});
        edit();
        EXPECT_EQ(end.key, c.ends_with);
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(presenter.keys_left(), 0u);
    }
    // An area whose key moves: to the next field.
    field = 1;
    // Down moves on without ending the form, so Esc has to follow.
    presenter.add_keys({Key::click(24, 2)});
    add_keys("{Esc}");
    edit();
    EXPECT_EQ(field, 2);
}

TEST_F(HelpAndClicks, ClicksBesideTheAreasDoNothing) {
    options.click_areas = {{25, 8, 19, Key::scan(keys::f3)}};
    // One column left of the area, one column right of it, and the row above. A hit would count as
    // F3, end the form early and leave keys unread.
    presenter.add_keys({Key::click(25, 7), Key::click(25, 20), Key::click(24, 10)});
    add_keys("{Esc}");
    edit();
    EXPECT_EQ(end.key, Key::character(keys::esc));
    EXPECT_EQ(presenter.keys_left(), 0u);
}

}  // namespace
}  // namespace velmora
