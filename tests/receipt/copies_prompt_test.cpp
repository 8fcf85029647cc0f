#include <gtest/gtest.h>

#include <string>

#include "common/cp437.h"
#include "receipt/copies_prompt.h"
#include "tests/support/cell_text.h"
#include "tests/support/console/memory_presenter.h"

namespace velmora {
namespace {

constexpr std::uint8_t box = 0x4E;
constexpr std::uint8_t input = 0x4F;

class CopiesPrompt : public ::testing::Test {
protected:
    // Members are built in the order they are declared, and the console is built from the
    // presenter, the toolkit from the console.
    MemoryPresenter presenter;
    Console console{presenter};
    Toolkit toolkit{console};

    void SetUp() override {
        toolkit.init_screen();
        // Something to see whether the box covers it and the rest is left.
        toolkit.fill_area({1, 1, 25, 80}, 0xB0, 0xF7);
    }

    std::string read(std::initializer_list<Key> keys) {
        presenter.add_keys(keys);
        return read_copies_input(toolkit);
    }
};

Key ch(char c) { return Key::character(static_cast<std::uint8_t>(c)); }
const Key enter = Key::character(keys::enter);

TEST_F(CopiesPrompt, DrawsTheBoxAndItsTexts) {
    read({enter});
    EXPECT_EQ(console.at(18, 44), (Cell{0xDA, box}));  // ┌
    EXPECT_EQ(console.at(18, 70), (Cell{0xBF, box}));  // ┐
    EXPECT_EQ(console.at(23, 44), (Cell{0xC0, box}));  // └
    EXPECT_EQ(console.at(23, 70), (Cell{0xD9, box}));  // ┘
    EXPECT_EQ(console.at(20, 60), (Cell{' ', box}));   // interior cleared
    EXPECT_EQ(console.at(24, 46).attr, 0x07);          // shadow below
    EXPECT_EQ(console.at(19, 71).attr, 0x07);          // shadow right
    EXPECT_EQ(cp437_to_utf8(test::text_at(console.cells(), 19, 46, 19)), "Wieviele Quittungen");
    EXPECT_EQ(cp437_to_utf8(test::text_at(console.cells(), 21, 46, 15)), "wünschen Sie? >");
    EXPECT_EQ(console.at(19, 46).attr, box);
    EXPECT_EQ(console.at(21, 60).attr, box);
    EXPECT_EQ(console.at(17, 44), (Cell{0xB0, 0xF7}));
}

TEST_F(CopiesPrompt, ShowsTypedCharactersAtRow21Column62WithTheCursorBehind) {
    presenter.add_keys({ch('1'), ch('2')});
    presenter.add_keys({enter});
    EXPECT_EQ(read_copies_input(toolkit), "12");
    EXPECT_EQ(console.at(21, 62), (Cell{'1', input}));
    EXPECT_EQ(console.at(21, 63), (Cell{'2', input}));
    // While it waited for Enter the cursor stood behind the input.
    EXPECT_EQ(presenter.last_cursor(), (Cursor{21, 64, true}));
    // The prompt hides the cursor on its way out, but the one last presented is still the visible
    // one of the wait.
    EXPECT_FALSE(console.cursor().visible);
}

TEST_F(CopiesPrompt, ShowsTheCursorAtTheInputBeforeAnyKey) {
    presenter.add_keys({enter});
    read_copies_input(toolkit);
    EXPECT_EQ(presenter.last_cursor(), (Cursor{21, 62, true}));
}

TEST_F(CopiesPrompt, BackspaceAndLeftDeleteTheLastCharacter) {
    const Key backspace = Key::character(keys::backspace);
    const Key left = Key::scan(keys::left);
    EXPECT_EQ(read({ch('1'), ch('2'), ch('3'), backspace, enter}), "12");
    // A deleted place keeps the input colour and loses only its character: the 3 stood in column
    // 64, third from column 62.
    EXPECT_EQ(console.at(21, 64), (Cell{' ', input}));
    EXPECT_EQ(read({ch('4'), ch('5'), left, enter}), "4");
    EXPECT_EQ(console.at(21, 63), (Cell{' ', input}));
    // Backspace and Left do nothing on an empty input, so the 7 becomes its first character.
    EXPECT_EQ(read({backspace, left, ch('7'), enter}), "7");
}

TEST_F(CopiesPrompt, EscClearsTheWholeInput) {
    EXPECT_EQ(read({ch('9'), ch('9'), ch('9'), Key::character(keys::esc), ch('3'), enter}), "3");
    EXPECT_EQ(console.at(21, 62), (Cell{'3', input}));
    EXPECT_EQ(console.at(21, 63), (Cell{' ', input}));
    EXPECT_EQ(console.at(21, 64), (Cell{' ', input}));
}

TEST_F(CopiesPrompt, TakesNoOtherKeys) {
    // F2, Tab, Ctrl-Z, DEL, Right, a click: none is taken or shown.
    EXPECT_EQ(
        read({Key::scan(keys::f2), Key::character(9), Key::character(26), Key::character(0x7F),
              Key::scan(keys::right), Key::click(21, 62), ch('2'), enter}),
        "2");
    // Column 63 was never typed into, so it still has the box colour; a deleted character would
    // have left the input colour.
    EXPECT_EQ(console.at(21, 63), (Cell{' ', box}));
}

TEST_F(CopiesPrompt, RunsOnPastColumn80IntoTheNextRow) {
    for (int i = 0; i < 20; ++i) presenter.add_keys({ch(static_cast<char>('a' + i))});
    presenter.add_keys({enter});
    EXPECT_EQ(read_copies_input(toolkit), "abcdefghijklmnopqrst");
    // The input starts in column 62, so the 9th character lands in column 70, the 19th in column
    // 80 and the 20th in column 1 of row 22.
    EXPECT_EQ(console.at(21, 70), (Cell{'i', input}));  // over the frame
    EXPECT_EQ(console.at(21, 80), (Cell{'s', input}));
    EXPECT_EQ(console.at(22, 1), (Cell{'t', input}));
    EXPECT_EQ(presenter.last_cursor(), (Cursor{22, 2, true}));
}

TEST_F(CopiesPrompt, Takes255CharactersAndNeverScrolls) {
    for (int i = 0; i < 300; ++i) presenter.add_keys({ch(static_cast<char>('0' + i % 10))});
    presenter.add_keys({enter});
    const std::string typed = read_copies_input(toolkit);
    // Characters 256 to 300 are dropped and Enter still ends the input. The last one taken has
    // index 254, so it is a 4.
    ASSERT_EQ(typed.size(), 255u);
    EXPECT_EQ(typed.substr(0, 12), "012345678901");
    // 19 cells in row 21, 80 in each of rows 22 and 23, the last 76 in row 24.
    EXPECT_EQ(console.at(24, 76), (Cell{'4', input}));
    EXPECT_EQ(console.at(24, 77), (Cell{0xB0, 0xF7}));
    EXPECT_EQ(presenter.last_cursor(), (Cursor{24, 77, true}));
    EXPECT_EQ(console.at(25, 1), (Cell{0xB0, 0xF7}));
    EXPECT_EQ(console.at(1, 1), (Cell{0xB0, 0xF7}));
    EXPECT_EQ(console.at(17, 80), (Cell{0xB0, 0xF7}));
}

struct CountCase {
    std::string input;
    std::uint64_t copies;
};

// Reading stops at the first character that cannot belong to the number, so "3 4" gives 3, while
// "1e1" is read with its exponent as 10. The fraction is cut, not rounded, and a negative number
// or a text without one gives 0.
TEST(CopyCount, IsTheWholePartOfTheNumberTyped) {
    const CountCase cases[] = {
        {"2", 2},    {"  3", 3}, {"12abc", 12}, {"", 0},     {"abc", 0}, {"0", 0},
        {"2.9", 2},  {"0.9", 0}, {"-1", 0},     {"-0.5", 0}, {" -3", 0}, {"+4", 4},
        {"1e1", 10}, {"007", 7}, {".5", 0},     {"3 4", 3},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE("input \"" + c.input + "\"");
        EXPECT_EQ(copy_count(c.input), c.copies);
    }
}

}  // namespace
}  // namespace velmora
