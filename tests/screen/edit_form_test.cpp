// The form editor as a whole: fields on screen, moving between them, the
// keys that end it, colours and the cursor.
#include <gtest/gtest.h>

#include "tests/screen/screen_fixture.h"

namespace velmora {
namespace {

using test::key_script;
using test::ScreenTest;
using test::text_at;

constexpr std::uint8_t edit_attr = 0x1F;

// Three fields in rows 5, 6 and 7, each on a ground of its own colour.
class FormTest : public ScreenTest {
protected:
    void SetUp() override {
        toolkit.fill_area(1, 1, 25, 80, '.', 0x70);
        toolkit.print_attr(5, 10, "     ", 0x7E);
        toolkit.print_attr(6, 10, "     ", 0x74);
        toolkit.print_attr(7, 10, "     ", 0x7E);
    }

    // Types the script, then Esc.
    void edit(std::string_view script, std::int16_t start = 1) {
        add_keys(script);
        presenter.add_keys({Key::character(keys::esc)});
        field = start;
        toolkit.edit_form(3, field, rows, cols, masks, values, edit_attr);
        EXPECT_EQ(presenter.keys_left(), 0u) << script;
    }

    std::vector<std::int16_t> rows{5, 6, 7};
    std::vector<std::int16_t> cols{10, 10, 10};
    std::vector<std::string> masks{"lllll", "lllll", "#####"};
    std::vector<std::string> values{"one", "two", "3"};
    std::int16_t field = 1;
};

struct NavigationCase {
    std::int16_t start;
    std::string_view keys;  // Esc follows
    std::int16_t ends_in;
};

TEST(Navigation, MovesBetweenFieldsAndWraps) {
    const std::vector<NavigationCase> cases{
        {1, "{Down}", 2},
        {1, "{Enter}", 2},
        {2, "{Down}{Down}", 1},
        {3, "{Down}", 1},
        {3, "{Enter}", 1},
        {2, "{Up}", 1},
        {1, "{Up}", 3},
        {1, "{Up}{Up}", 2},
        {2, "{PgUp}", 1},
        {1, "{PgDn}", 3},
        {3, "{PgUp}{PgDn}{PgUp}", 1},
        {2, "{F2}{Tab}{F5}", 2},
        {2, "{Left}{Right}{Home}{End}", 2},
        {0, "", 1},  // a start outside the form begins with the first field
        {9, "{Down}", 2},
    };
    for (const NavigationCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start " << c.start << ", keys " << c.keys);
        MemoryPresenter presenter;
        Console console{presenter};
        Toolkit toolkit{console};
        for (const Key& key : key_script(c.keys)) presenter.add_keys({key});
        presenter.add_keys({Key::character(keys::esc)});
        std::vector<std::string> values{"a", "b", "c"};
        std::int16_t field = c.start;
        toolkit.edit_form(3, field, {5, 6, 7}, {10, 10, 10}, {"ll", "ll", "ll"}, values, edit_attr);
        EXPECT_EQ(field, c.ends_in);
        EXPECT_EQ(toolkit.last_key(), keys::esc);
        EXPECT_EQ(presenter.keys_left(), 0u);
    }
}

struct ExitCase {
    std::vector<ExitKey> exit_keys;
    Key key;
    int last_key;
};

TEST(ExitKeys, EndTheFormWithTheFieldBeingEdited) {
    const std::vector<ExitKey> f3_f4{{0, keys::f3}, {0, keys::f4}};
    const std::vector<ExitCase> cases{
        {f3_f4, Key::scan(keys::f3), 61},       {f3_f4, Key::scan(keys::f4), 62},
        {f3_f4, Key::character(keys::esc), 27}, {{}, Key::character(keys::esc), 27},
        {{{'*', 0}}, Key::character('*'), 42},  {{{0, 68}}, Key::scan(68), 68},  // F10
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key code " << int(c.key.code));
        MemoryPresenter presenter;
        Console console{presenter};
        Toolkit toolkit{console};
        toolkit.set_exit_keys(c.exit_keys);
        presenter.add_keys({Key::scan(keys::down), Key::character('x'), c.key});
        std::vector<std::string> values{"a", "b", "c"};
        std::int16_t field = 1;
        toolkit.edit_form(3, field, {5, 6, 7}, {10, 10, 10}, {"lll", "lll", "lll"}, values,
                          edit_attr);
        EXPECT_EQ(field, 2);
        EXPECT_EQ(toolkit.last_key(), c.last_key);
        // The field just edited keeps what was typed, at full width.
        EXPECT_EQ(values[1], "x  ");
        EXPECT_EQ(presenter.keys_left(), 0u);
    }
}

TEST(ExitKeys, OtherKeysDoNotEndTheForm) {
    MemoryPresenter presenter;
    Console console{presenter};
    Toolkit toolkit{console};
    toolkit.set_exit_keys({{0, keys::f3}, {0, keys::f4}});
    // "=" and ">" have the codes of F3 and F4 but are characters; F5 is not listed.
    presenter.add_keys({Key::character('='), Key::character('>'), Key::scan(keys::f5),
                        Key::character(keys::enter), Key::scan(keys::f4)});
    std::vector<std::string> values{"", ""};
    std::int16_t field = 1;
    toolkit.edit_form(2, field, {5, 6}, {10, 10}, {"llll", "llll"}, values, edit_attr);
    EXPECT_EQ(values[0], "=>  ");
    EXPECT_EQ(field, 2);
    EXPECT_EQ(toolkit.last_key(), 62);
}

TEST_F(FormTest, EveryValueIsWrittenInPlaceFirst) {
    values = {"one", "ab", "12345678"};
    toolkit.print_attr(6, 10, "-----", 0x74);
    edit("");
    const ScreenBuffer& first = presenter.last_presented();  // as the first key was read
    // Field 1 is being edited: full width in the edit colour.
    EXPECT_EQ(text_at(first, 5, 10, 5), "one  ");
    EXPECT_EQ(first.at(5, 10).attr, edit_attr);
    // The others keep their colours; cells past a short text keep what they showed.
    EXPECT_EQ(text_at(first, 6, 9, 7), ".ab---.");
    EXPECT_EQ(first.at(6, 10).attr, 0x74);
    // A text longer than its mask shows what fits.
    EXPECT_EQ(text_at(first, 7, 9, 7), ".12345.");
    EXPECT_EQ(first.at(7, 15), (Cell{'.', 0x70}));
    // Fields not entered keep their texts unchanged.
    EXPECT_EQ(values[1], "ab");
    EXPECT_EQ(values[2], "12345678");
}

TEST_F(FormTest, FieldsPassedThroughTakeTheFullWidth) {
    values = {"one", "ab", "12345678"};
    edit("{Down}{Down}{Down}");
    EXPECT_EQ(values[0], "one  ");
    EXPECT_EQ(values[1], "ab   ");
    EXPECT_EQ(values[2], "12345");
    EXPECT_EQ(field, 1);
}

TEST_F(FormTest, TheFieldShowsInTheEditColourAndRegainsItsOwn) {
    // A ground of mixed colours.
    const std::uint8_t ground[5] = {0x71, 0x72, 0x73, 0x74, 0x75};
    for (int i = 0; i < 5; ++i) toolkit.print_attr(6, 10 + i, " ", ground[i]);
    edit("{Down}xy", 1);
    const ScreenBuffer& editing = presenter.last_presented();  // as Esc was read
    for (int col = 10; col <= 14; ++col) EXPECT_EQ(editing.at(6, col).attr, edit_attr) << col;
    EXPECT_EQ(text_at(editing, 6, 10, 5), "xy   ");
    EXPECT_EQ(editing.at(6, 9), (Cell{'.', 0x70}));
    EXPECT_EQ(editing.at(6, 15), (Cell{'.', 0x70}));
    // Field 1, left before, is back in its colour.
    for (int col = 10; col <= 14; ++col) EXPECT_EQ(editing.at(5, col).attr, 0x7E) << col;

    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(
            console.at(6, 10 + i),
            (Cell{static_cast<std::uint8_t>(values[1][static_cast<std::size_t>(i)]), ground[i]}));
    }
    EXPECT_EQ(values[1], "xy   ");
}

TEST_F(FormTest, CursorHookAndCursorPosition) {
    std::vector<std::int16_t> calls;
    toolkit.set_cursor_hook([&](std::int16_t on) {
        calls.push_back(on);
        console.show_cursor(on != 0);
    });
    add_keys("ab");
    presenter.add_keys({Key::scan(keys::down)});
    add_keys("{Right}{Esc}");
    toolkit.edit_form(3, field, rows, cols, masks, values, edit_attr);

    EXPECT_EQ(calls, (std::vector<std::int16_t>{1, 0, 1, 0}));
    // As Esc was read: in field 2 after one Right, a bar in insert mode.
    EXPECT_EQ(presenter.last_cursor(), (Cursor{6, 11, true, CursorShape::bar}));
    EXPECT_FALSE(console.cursor().visible);
}

TEST_F(FormTest, TheCursorIsABarInInsertModeAndABlockInOverwriteMode) {
    struct Case {
        std::string_view keys;  // Esc follows
        CursorShape shape;      // as Esc was read
    };
    for (const Case& c : std::vector<Case>{{"", CursorShape::bar},
                                           {"{Ins}", CursorShape::block},
                                           {"{Ins}{Down}x", CursorShape::block},
                                           {"{Ins}{Ins}", CursorShape::bar}}) {
        SCOPED_TRACE(c.keys);
        edit(c.keys);
        EXPECT_EQ(presenter.last_cursor().shape, c.shape);
        EXPECT_EQ(console.cursor().shape, CursorShape::normal) << "after editing";
    }
}

TEST_F(FormTest, CursorFollowsTyping) {
    add_keys("ab");
    toolkit.set_exit_keys({{0, keys::f3}});
    presenter.add_keys({Key::scan(keys::f3)});
    toolkit.edit_form(3, field, rows, cols, masks, values, edit_attr);
    EXPECT_EQ(presenter.last_cursor().row, 5);
    EXPECT_EQ(presenter.last_cursor().col, 12);
    EXPECT_EQ(values[0], "ab   ");
}

TEST_F(FormTest, EndOnAFullFieldPutsTheCursorJustBehindIt) {
    values[0] = "abcde";
    add_keys("{End}");
    toolkit.set_exit_keys({{0, keys::f3}});
    presenter.add_keys({Key::scan(keys::f3)});
    toolkit.edit_form(3, field, rows, cols, masks, values, edit_attr);
    EXPECT_EQ(presenter.last_cursor().row, 5);
    EXPECT_EQ(presenter.last_cursor().col, 15);
    EXPECT_EQ(values[0], "abcde");
}

TEST_F(FormTest, InsertModeStaysAcrossFields) {
    edit("{Ins}{Down}{Home}X{Down}{Down}{Home}Y");
    EXPECT_EQ(values[1], "Xwo  ");
    EXPECT_EQ(values[0], "Yne  ");
}

TEST_F(FormTest, InsertModeIsOnAgainAtTheNextEdit) {
    edit("{Ins}");
    edit("{Home}X");
    EXPECT_EQ(values[0], "Xone ");
}

TEST_F(FormTest, ClickGoesToTheFieldClickedAndPutsTheCursorThere) {
    presenter.add_keys({Key::click(6, 12)});
    add_keys("X{Esc}");
    toolkit.edit_form(3, field, rows, cols, masks, values, edit_attr);
    EXPECT_EQ(field, 2);
    EXPECT_EQ(values[1], "twXo ");
    EXPECT_EQ(values[0], "one  ");
}

TEST_F(FormTest, AClickBehindTheTextPutsTheCursorRightAfterIt) {
    values[1] = "";
    presenter.add_keys({Key::click(6, 12)});  // the third cell of the empty field 2
    add_keys("Mei{Up}");
    presenter.add_keys({Key::click(5, 14)});  // behind "one"
    add_keys("X{Esc}");
    toolkit.edit_form(3, field, rows, cols, masks, values, edit_attr);
    EXPECT_EQ(values[1], "Mei  ");
    EXPECT_EQ(values[0], "oneX ");
}

TEST_F(FormTest, ClickInTheFieldBeingEditedMovesTheCursor) {
    std::vector<std::int16_t> calls;
    toolkit.set_cursor_hook([&](std::int16_t on) { calls.push_back(on); });
    presenter.add_keys({Key::click(5, 13)});
    add_keys("X{Esc}");
    toolkit.edit_form(3, field, rows, cols, masks, values, edit_attr);
    EXPECT_EQ(field, 1);
    EXPECT_EQ(values[0], "oneX ");
    EXPECT_EQ(calls, (std::vector<std::int16_t>{1, 0}));
}

TEST_F(FormTest, ClicksOutsideTheFieldsAreIgnored) {
    presenter.add_keys(
        {Key::click(6, 9), Key::click(6, 15), Key::click(4, 10), Key::click(25, 80)});
    add_keys("X{Esc}");
    toolkit.edit_form(3, field, rows, cols, masks, values, edit_attr);
    EXPECT_EQ(field, 1);
    EXPECT_EQ(values[0], "X    ");  // still the field as entered: typing replaces it
    EXPECT_EQ(values[1], "two");
}

TEST_F(FormTest, LastKeyIsTheCharacterOrTheScanCode) {
    toolkit.set_exit_keys({{0, keys::f3}, {0x84, 0}});
    presenter.add_keys({Key::scan(keys::f3)});
    toolkit.edit_form(3, field, rows, cols, masks, values, edit_attr);
    EXPECT_EQ(toolkit.last_key(), 61);
    presenter.add_keys({Key::character(keys::enter), Key::character(0x84)});
    toolkit.edit_form(3, field, rows, cols, masks, values, edit_attr);
    EXPECT_EQ(toolkit.last_key(), 0x84);
    EXPECT_EQ(field, 2);
}

TEST(EditForm, AFormWithoutFieldsReturnsAtOnce) {
    MemoryPresenter presenter;
    Console console{presenter};
    Toolkit toolkit{console};
    std::vector<std::string> values;
    std::int16_t field = 1;
    toolkit.edit_form(0, field, {}, {}, {}, values, edit_attr);
    EXPECT_EQ(field, 1);
    // Lists shorter than the count limit it.
    std::vector<std::string> one{"a"};
    presenter.add_keys({Key::scan(keys::down), Key::character(keys::esc)});
    toolkit.edit_form(5, field, {5}, {10}, {"ll"}, one, edit_attr);
    EXPECT_EQ(field, 1);
    EXPECT_EQ(one[0], "a ");
}

}  // namespace
}  // namespace velmora
