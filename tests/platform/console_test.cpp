#include "platform/console/console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/console/memory_presenter.h"

namespace velmora {
namespace {

class ConsoleTest : public ::testing::Test {
protected:
    // Every cell that differs from a fresh screen, as "row,col=ch/attr".
    std::string changed_cells() const {
        // Cells are listed row by row from the left, with the attribute in decimal: 'A' in 0x1F at
        // the top left gives "1,1=A/31 ". Each entry ends with a space, so expected strings do
        // too.
        std::string out;
        const Cell fresh;
        for (int row = 1; row <= screen_rows; ++row) {
            for (int col = 1; col <= screen_cols; ++col) {
                const Cell& cell = console.at(row, col);
                if (cell != fresh) {
                    out += std::to_string(row) + "," + std::to_string(col) + "=" +
                           static_cast<char>(cell.ch) + "/" + std::to_string(cell.attr) + " ";
                }
            }
        }
        return out;
    }

    // Declared before the console that is built on it, the presenter is created first and
    // destroyed last.
    MemoryPresenter presenter;
    Console console{presenter};
};

TEST_F(ConsoleTest, StartsBlankInLightGreyOnBlack) {
    EXPECT_EQ(changed_cells(), "");
    EXPECT_EQ(console.at(1, 1), (Cell{' ', 0x07}));
    EXPECT_EQ(console.at(25, 80), (Cell{' ', 0x07}));
}

TEST_F(ConsoleTest, PutSetsCharacterAndAttribute) {
    console.put(1, 1, 'A', 0x1F);
    console.put(25, 80, 'Z', 0x4F);
    EXPECT_EQ(changed_cells(), "1,1=A/31 25,80=Z/79 ");
}

struct Position {
    int row;
    int col;
};

TEST_F(ConsoleTest, PutOutsideTheScreenIsDropped) {
    // The values lie just past each edge, in a corner and far outside. A position such as row 1,
    // column 81 must not spill into row 2.
    const Position outside[] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}, {0, 0}, {-5, 40}, {12, 200}};
    for (const Position& p : outside) {
        SCOPED_TRACE(::testing::Message() << "row " << p.row << " col " << p.col);
        console.put(p.row, p.col, 'X', 0x1F);
        console.put_char(p.row, p.col, 'Y');
        EXPECT_EQ(changed_cells(), "");
    }
}

TEST_F(ConsoleTest, WriteStopsAtTheRightEdgeWithoutWrapping) {
    // A, B and C fill columns 78 to 80; D and E are dropped and do not go on in row 2.
    console.write(1, 78, "ABCDE", 0x1F);
    EXPECT_EQ(changed_cells(), "1,78=A/31 1,79=B/31 1,80=C/31 ");
}

TEST_F(ConsoleTest, WriteOnTheLastRowDoesNotScroll) {
    console.write(25, 79, "xyz", 0x4F);
    EXPECT_EQ(changed_cells(), "25,79=x/79 25,80=y/79 ");
}

TEST_F(ConsoleTest, WriteStartingLeftOfTheScreenShowsOnlyTheVisiblePart) {
    // A falls on column -1 and B on column 0, so C is the first character to show, in column 1.
    console.write(5, -1, "ABCD", 0x70);
    EXPECT_EQ(changed_cells(), "5,1=C/112 5,2=D/112 ");
}

TEST_F(ConsoleTest, WriteOnARowOffTheScreenIsDropped) {
    console.write(0, 1, "ABC", 0x70);
    console.write(26, 1, "ABC", 0x70);
    console.write_keep(26, 1, "ABC");
    EXPECT_EQ(changed_cells(), "");
}

TEST_F(ConsoleTest, WriteStoresCodePageBytesUnchanged) {
    console.write(2, 3, "\x84\xE1\xFE", 0x7E);  // äß■
    EXPECT_EQ(console.at(2, 3).ch, 0x84);
    EXPECT_EQ(console.at(2, 4).ch, 0xE1);
    EXPECT_EQ(console.at(2, 5).ch, 0xFE);
    EXPECT_EQ(console.at(2, 5).attr, 0x7E);
}

TEST_F(ConsoleTest, WriteKeepAndPutCharLeaveTheAttributes) {
    console.put(3, 3, 'a', 0x1F);
    console.put(3, 4, 'b', 0x74);
    // The new characters take the colours already there: 31 and 116 from the two puts, and 7 in
    // column 5, which still has its starting attribute.
    console.write_keep(3, 3, "xyz");
    console.put_char(3, 10, 'q');
    EXPECT_EQ(changed_cells(), "3,3=x/31 3,4=y/116 3,5=z/7 3,10=q/7 ");
}

TEST_F(ConsoleTest, WriteKeepStopsAtTheRightEdge) {
    console.write_keep(10, 79, "1234");
    EXPECT_EQ(changed_cells(), "10,79=1/7 10,80=2/7 ");
}

TEST_F(ConsoleTest, ClearBlanksEveryCellInTheAttribute) {
    // The text checks that clear replaces characters as well as attributes.
    console.write(7, 7, "text", 0x1F);
    console.clear(0x4F);
    for (int row = 1; row <= screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
            ASSERT_EQ(console.at(row, col), (Cell{' ', 0x4F})) << row << "," << col;
        }
    }
}

TEST_F(ConsoleTest, ReadKeyShowsTheScreenFirst) {
    presenter.add_keys({Key::scan(keys::f3)});
    console.write(4, 2, "Hi", 0x1F);
    console.move_cursor(4, 3);
    // The cursor's place and visibility must be set before read_key, which passes them on together
    // with the cells.
    console.show_cursor(true);

    EXPECT_EQ(console.read_key(), Key::scan(keys::f3));
    EXPECT_EQ(presenter.last_presented().at(4, 2), (Cell{'H', 0x1F}));
    EXPECT_EQ(presenter.last_presented().at(4, 3), (Cell{'i', 0x1F}));
    EXPECT_EQ(presenter.last_cursor(), (Cursor{4, 3, true}));
}

TEST_F(ConsoleTest, KeyWaitingShowsTheScreenFirst) {
    console.write(1, 1, "A", 0x07);
    // The screen is shown even when the answer is that no key waits, so a loop that only polls
    // still updates it.
    EXPECT_FALSE(console.key_waiting());
    EXPECT_EQ(presenter.last_presented().at(1, 1).ch, 'A');

    presenter.add_keys({Key::character('x')});
    EXPECT_TRUE(console.key_waiting());
    // key_waiting leaves the key in the queue, so read_key still gets it.
    EXPECT_EQ(console.read_key(), Key::character('x'));
}

TEST_F(ConsoleTest, PauseShowsTheScreenThenWaits) {
    console.write(1, 1, "B", 0x07);
    console.pause(std::chrono::milliseconds(2000));
    EXPECT_EQ(presenter.last_presented().at(1, 1).ch, 'B');
    // ASSERT stops the test here if nothing was recorded; the next line would otherwise index an
    // empty list.
    ASSERT_EQ(presenter.pauses().size(), 1u);
    EXPECT_EQ(presenter.pauses()[0], std::chrono::milliseconds(2000));
}

TEST_F(ConsoleTest, FlushShowsWithoutReadingAKey) {
    presenter.add_keys({Key::character('k')});
    console.write(2, 2, "C", 0x07);
    console.flush();
    EXPECT_EQ(presenter.last_presented().at(2, 2).ch, 'C');
    // The queued key is still there, so flush did not consume it.
    EXPECT_EQ(presenter.keys_left(), 1u);
}

// A paste answers no question: read_key drops it with one bell and waits on.
TEST_F(ConsoleTest, AKeyReadDropsAPasteWithOneBell) {
    presenter.add_paste("j\r");
    presenter.add_keys({Key::character('n')});
    EXPECT_EQ(console.read_key(), Key::character('n'));
    EXPECT_EQ(presenter.bells(), 1);
}

TEST_F(ConsoleTest, AKeyWaitingIsNoPaste) {
    presenter.add_paste("\x1b");
    EXPECT_FALSE(console.key_waiting()) << "a pasted Esc would stop a print";
    EXPECT_EQ(presenter.bells(), 1);
    EXPECT_EQ(presenter.keys_left(), 0u);
}

// A typed character spelled in several comes as its keys where keys are
// read, and whole where a field takes it.
TEST_F(ConsoleTest, ATypedTextComesAsItsKeysOrWhole) {
    presenter.add_spelled("EUR");
    presenter.add_spelled("...");
    EXPECT_TRUE(console.key_waiting());
    EXPECT_EQ(console.read_key(), Key::character('E'));
    EXPECT_EQ(console.read_input(), Input(Key::character('U')));
    EXPECT_EQ(console.read_key(), Key::character('R'));
    EXPECT_EQ(console.read_input(), Input(ArrivedText{"...", false}));
    EXPECT_EQ(presenter.bells(), 0);
}

TEST_F(ConsoleTest, SuspendAndResumeReachThePresenter) {
    console.suspend();
    console.resume();
    EXPECT_EQ(presenter.suspends(), 1);
    EXPECT_EQ(presenter.resumes(), 1);
}

}  // namespace
}  // namespace velmora
