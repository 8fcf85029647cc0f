#include "tests/support/console/memory_presenter.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(MemoryPresenter, GivesScriptedKeysInOrder) {
    MemoryPresenter presenter;
    presenter.add_keys({Key::scan(keys::f4), Key::click(9, 30)});
    presenter.add_keys({Key::character(keys::esc)});

    EXPECT_EQ(presenter.keys_left(), 3u);
    EXPECT_EQ(presenter.read_input(), Input(Key::scan(62)));
    EXPECT_EQ(presenter.read_input(), Input(Key::click(9, 30)));
    EXPECT_TRUE(presenter.key_waiting());
    EXPECT_EQ(presenter.read_input(), Input(Key::character(27)));
    EXPECT_FALSE(presenter.key_waiting());
    EXPECT_EQ(presenter.keys_left(), 0u);
}

TEST(MemoryPresenter, KeysAfterAWaitAreNotWaitingBeforeTheProgramWaits) {
    MemoryPresenter presenter;
    presenter.add_text("a");
    presenter.add_wait();
    presenter.add_text("bc");

    EXPECT_TRUE(presenter.key_waiting());
    EXPECT_EQ(presenter.read_input(), Input(Key::character('a')));
    EXPECT_FALSE(presenter.key_waiting()) << "b is typed only when the program waits";
    EXPECT_EQ(presenter.keys_left(), 2u);
    EXPECT_EQ(presenter.read_input(), Input(Key::character('b')));
    EXPECT_TRUE(presenter.key_waiting()) << "c came with b";
    EXPECT_EQ(presenter.read_input(), Input(Key::character('c')));
}

TEST(MemoryPresenter, TextBecomesOneCharacterKeyPerByte) {
    MemoryPresenter presenter;
    presenter.add_text(
        "Ma\x84"
        "e\r");  // Maäe, Enter
    const Key expected[] = {Key::character('M'), Key::character('a'), Key::character(0x84),
                            Key::character('e'), Key::character(13)};
    for (const Key& key : expected) {
        EXPECT_EQ(presenter.read_input(), Input(key));
    }
    EXPECT_EQ(presenter.keys_left(), 0u);
}

TEST(MemoryPresenter, ReadingPastTheScriptThrows) {
    MemoryPresenter presenter;
    presenter.add_text("a");
    presenter.read_input();
    EXPECT_THROW(presenter.read_input(), KeyScriptExhausted);
}

TEST(MemoryPresenter, KeepsTheLastPresentedScreenAndCursor) {
    MemoryPresenter presenter;
    ScreenBuffer cells;
    cells.at(25, 80) = Cell{'Z', 0x4F};
    presenter.present(cells, Cursor{12, 40, true});
    cells.at(25, 80) = Cell{'Y', 0x07};  // later changes are not shown until presented

    // The presenter has to hold its own copy of the cells: a reference to the buffer would show Y
    // here.
    EXPECT_EQ(presenter.last_presented().at(25, 80), (Cell{'Z', 0x4F}));
    EXPECT_EQ(presenter.last_cursor(), (Cursor{12, 40, true}));
}

TEST(MemoryPresenter, RecordsPausesSuspendsAndResumes) {
    MemoryPresenter presenter;
    presenter.pause(std::chrono::milliseconds(55));
    presenter.pause(std::chrono::milliseconds(2000));
    presenter.suspend();
    presenter.resume();
    presenter.suspend();

    // The size must hold before the two elements are read, hence ASSERT.
    ASSERT_EQ(presenter.pauses().size(), 2u);
    EXPECT_EQ(presenter.pauses()[0], std::chrono::milliseconds(55));
    EXPECT_EQ(presenter.pauses()[1], std::chrono::milliseconds(2000));
    EXPECT_EQ(presenter.suspends(), 2);
    EXPECT_EQ(presenter.resumes(), 1);
}

}  // namespace
}  // namespace velmora
