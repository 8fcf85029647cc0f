// The form editor as a whole: fields on screen, moving between them, the
// keys that end it, colours and the cursor.
#include <gtest/gtest.h>

#include <array>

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
        toolkit.fill_area({1, 1, 25, 80}, '.', 0x70);
        toolkit.print_attr(5, 10, "     ", 0x7E);
        toolkit.print_attr(6, 10, "     ", 0x74);
        toolkit.print_attr(7, 10, "     ", 0x7E);
    }

    // Types the script, then Esc.
    void edit(std::string_view script, int start = 1) {
        add_keys(script);
        presenter.add_keys({Key::character(keys::esc)});
        field = start;
        run();
        EXPECT_EQ(presenter.keys_left(), 0u) << script;
    }

    // Edits the form from `field` with the keys added.
    void run() {
        end = toolkit.edit_form(form, field, options);
        field = end.field;
    }

    std::string& value(std::size_t i) { return form[i].value; }
    void set_values(const std::array<std::string, 3>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) value(i) = values[i];
    }

    std::vector<FormField> form{
        {5, 10, "lllll", "one"}, {6, 10, "lllll", "two"}, {7, 10, "#####", "3"}};
    FormOptions options{.edit_attr = edit_attr};
    int field = 1;
    FormEnd end{};
};

// Three fields of a mask each in rows 5, 6 and 7 from column 10.
std::vector<FormField> three_fields(std::string_view mask,
                                    const std::array<std::string, 3>& values) {
    std::vector<FormField> form;
    for (int i = 0; i < 3; ++i) {
        form.push_back({5 + i, 10, std::string(mask), values[static_cast<std::size_t>(i)]});
    }
    return form;
}

struct NavigationCase {
    int start;
    std::string_view keys;  // Esc follows
    int ends_in;
};

// The field the form ends in after the case's keys from its start, then
// `typed` and Esc; every key is taken.
int field_after(std::vector<FormField>& form, const NavigationCase& c,
                std::string_view typed = "") {
    MemoryPresenter presenter;
    Console console{presenter};
    Toolkit toolkit{console};
    for (const Key& key : key_script(std::string(c.keys) + std::string(typed))) {
        presenter.add_keys({key});
    }
    presenter.add_keys({Key::character(keys::esc)});
    const FormEnd end = toolkit.edit_form(form, c.start, {.edit_attr = edit_attr});
    EXPECT_EQ(end.key, Key::character(keys::esc));
    EXPECT_EQ(presenter.keys_left(), 0u);
    return end.field;
}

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
        std::vector<FormField> form = three_fields("ll", {"a", "b", "c"});
        EXPECT_EQ(field_after(form, c), c.ends_in);
    }
}

// Four fields, the second and the fourth locked: moving and clicking pass
// them by, and none of them takes a key.
TEST(Navigation, PassesLockedFieldsBy) {
    const std::vector<NavigationCase> cases{
        {1, "{Down}", 3},
        {1, "{Enter}", 3},
        {3, "{Down}", 1},
        {3, "{Up}", 1},
        {1, "{Up}", 3},
        {3, "{PgUp}", 1},
        {1, "{PgDn}", 3},
        // A start in a locked field begins with the next one.
        {2, "", 3},
        {4, "", 1},
    };
    for (const NavigationCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start " << c.start << ", keys " << c.keys);
        std::vector<FormField> form{{5, 10, "ll", "a"},
                                    {6, 10, "ll", "b", true},
                                    {7, 10, "ll", "c"},
                                    {8, 10, "ll", "d", true}};
        EXPECT_EQ(field_after(form, c, "x"), c.ends_in);
        EXPECT_EQ(form[1].value, "b");
        EXPECT_EQ(form[3].value, "d");
    }
}

TEST(Navigation, AClickOnALockedFieldStaysWhereItWas) {
    MemoryPresenter presenter;
    Console console{presenter};
    Toolkit toolkit{console};
    presenter.add_keys({Key::click(6, 10), Key::character(keys::esc)});
    std::vector<FormField> form{{5, 10, "ll", "a"}, {6, 10, "ll", "b", true}};
    EXPECT_EQ(toolkit.edit_form(form, 1, {.edit_attr = edit_attr}).field, 1);
}

struct ExitCase {
    std::vector<Key> exit_keys;
    Key key;
};

TEST(ExitKeys, EndTheFormWithTheFieldBeingEdited) {
    const std::vector<Key> f3_f4{Key::scan(keys::f3), Key::scan(keys::f4)};
    const std::vector<ExitCase> cases{
        {f3_f4, Key::scan(keys::f3)},
        {f3_f4, Key::scan(keys::f4)},
        {f3_f4, Key::character(keys::esc)},
        {{}, Key::character(keys::esc)},
        {{Key::character('*')}, Key::character('*')},
        {{Key::scan(68)}, Key::scan(68)},  // F10
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key code " << int(c.key.code));
        MemoryPresenter presenter;
        Console console{presenter};
        Toolkit toolkit{console};
        presenter.add_keys({Key::scan(keys::down), Key::character('x'), c.key});
        std::vector<FormField> form = three_fields("lll", {"a", "b", "c"});
        const FormEnd end =
            toolkit.edit_form(form, 1, {.edit_attr = edit_attr, .exit_keys = c.exit_keys});
        EXPECT_EQ(end.field, 2);
        EXPECT_EQ(end.key, c.key);
        // The field just edited keeps what was typed, at full width.
        EXPECT_EQ(form[1].value, "x  ");
        EXPECT_EQ(presenter.keys_left(), 0u);
    }
}

TEST(ExitKeys, OtherKeysDoNotEndTheForm) {
    MemoryPresenter presenter;
    Console console{presenter};
    Toolkit toolkit{console};
    // "=" and ">" have the codes of F3 and F4 but are characters; F5 is not listed.
    presenter.add_keys({Key::character('='), Key::character('>'), Key::scan(keys::f5),
                        Key::character(keys::enter), Key::scan(keys::f4)});
    std::vector<FormField> form{{5, 10, "llll", ""}, {6, 10, "llll", ""}};
    const FormEnd end = toolkit.edit_form(
        form, 1, {.edit_attr = edit_attr, .exit_keys = {Key::scan(keys::f3), Key::scan(keys::f4)}});
    EXPECT_EQ(form[0].value, "=>  ");
    EXPECT_EQ(end.field, 2);
    EXPECT_EQ(end.key, Key::scan(keys::f4));
}

TEST_F(FormTest, EveryValueIsWrittenInPlaceFirst) {
    set_values({"one", "ab", "12345678"});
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
    EXPECT_EQ(value(1), "ab");
    EXPECT_EQ(value(2), "12345678");
}

TEST_F(FormTest, FieldsPassedThroughTakeTheFullWidth) {
    set_values({"one", "ab", "12345678"});
    edit("{Down}{Down}{Down}");
    EXPECT_EQ(value(0), "one  ");
    EXPECT_EQ(value(1), "ab   ");
    EXPECT_EQ(value(2), "12345");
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
            (Cell{static_cast<std::uint8_t>(value(1)[static_cast<std::size_t>(i)]), ground[i]}));
    }
    EXPECT_EQ(value(1), "xy   ");
}

TEST_F(FormTest, CursorHookAndCursorPosition) {
    std::vector<bool> calls;
    options.cursor_hook = [&](bool on) {
        calls.push_back(on);
        console.show_cursor(on);
    };
    add_keys("ab");
    presenter.add_keys({Key::scan(keys::down)});
    add_keys("{Right}{Esc}");
    run();

    EXPECT_EQ(calls, (std::vector<bool>{true, false, true, false}));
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
    options.exit_keys = {Key::scan(keys::f3)};
    presenter.add_keys({Key::scan(keys::f3)});
    run();
    EXPECT_EQ(presenter.last_cursor().row, 5);
    EXPECT_EQ(presenter.last_cursor().col, 12);
    EXPECT_EQ(value(0), "ab   ");
}

TEST_F(FormTest, EndOnAFullFieldPutsTheCursorJustBehindIt) {
    value(0) = "abcde";
    add_keys("{End}");
    options.exit_keys = {Key::scan(keys::f3)};
    presenter.add_keys({Key::scan(keys::f3)});
    run();
    EXPECT_EQ(presenter.last_cursor().row, 5);
    EXPECT_EQ(presenter.last_cursor().col, 15);
    EXPECT_EQ(value(0), "abcde");
}

TEST_F(FormTest, InsertModeStaysAcrossFields) {
    edit("{Ins}{Down}{Home}X{Down}{Down}{Home}Y");
    EXPECT_EQ(value(1), "Xwo  ");
    EXPECT_EQ(value(0), "Yne  ");
}

TEST_F(FormTest, InsertModeIsOnAgainAtTheNextEdit) {
    edit("{Ins}");
    edit("{Home}X");
    EXPECT_EQ(value(0), "Xone ");
}

TEST_F(FormTest, ClickGoesToTheFieldClickedAndPutsTheCursorThere) {
    presenter.add_keys({Key::click(6, 12)});
    add_keys("X{Esc}");
    run();
    EXPECT_EQ(field, 2);
    EXPECT_EQ(value(1), "twXo ");
    EXPECT_EQ(value(0), "one  ");
}

TEST_F(FormTest, AClickBehindTheTextPutsTheCursorRightAfterIt) {
    value(1) = "";
    presenter.add_keys({Key::click(6, 12)});  // the third cell of the empty field 2
    add_keys("Mei{Up}");
    presenter.add_keys({Key::click(5, 14)});  // behind "one"
    add_keys("X{Esc}");
    run();
    EXPECT_EQ(value(1), "Mei  ");
    EXPECT_EQ(value(0), "oneX ");
}

TEST_F(FormTest, ClickInTheFieldBeingEditedMovesTheCursor) {
    std::vector<bool> calls;
    options.cursor_hook = [&](bool on) { calls.push_back(on); };
    presenter.add_keys({Key::click(5, 13)});
    add_keys("X{Esc}");
    run();
    EXPECT_EQ(field, 1);
    EXPECT_EQ(value(0), "oneX ");
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST_F(FormTest, ClicksOutsideTheFieldsAreIgnored) {
    presenter.add_keys(
        {Key::click(6, 9), Key::click(6, 15), Key::click(4, 10), Key::click(25, 80)});
    add_keys("X{Esc}");
    run();
    EXPECT_EQ(field, 1);
    EXPECT_EQ(value(0), "X    ");  // still the field as entered: typing replaces it
    EXPECT_EQ(value(1), "two");
}

TEST_F(FormTest, TheEndNamesTheKeyAsCharacterOrScanCode) {
    options.exit_keys = {Key::scan(keys::f3), Key::character(0x84)};
    presenter.add_keys({Key::scan(keys::f3)});
    run();
    EXPECT_EQ(end.key, Key::scan(keys::f3));
    presenter.add_keys({Key::character(keys::enter), Key::character(0x84)});
    run();
    EXPECT_EQ(end.key, Key::character(0x84));
    EXPECT_EQ(field, 2);
}

TEST(EditForm, AFormWithoutFieldsReturnsAtOnce) {
    MemoryPresenter presenter;
    Console console{presenter};
    Toolkit toolkit{console};
    // No key to read: reading one would throw.
    const FormEnd end = toolkit.edit_form({}, 1, {.edit_attr = edit_attr});
    EXPECT_EQ(end.key, Key::character(keys::esc));
    EXPECT_EQ(end.field, 0);
    // A form of one field wraps to itself.
    std::vector<FormField> one{{5, 10, "ll", "a"}};
    presenter.add_keys({Key::scan(keys::down), Key::character(keys::esc)});
    EXPECT_EQ(toolkit.edit_form(one, 1, {.edit_attr = edit_attr}).field, 1);
    EXPECT_EQ(one[0].value, "a ");
}

}  // namespace
}  // namespace velmora
