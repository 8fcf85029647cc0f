// The notice box of a run without a file.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "listdel/list_tool.h"
#include "tests/listdel/list_test_support.h"

namespace velmora {
namespace {

using test::row_attrs;
using test::row_text;

// Keeps the screen as it was shown while the program paused.
class PauseRecorder : public MemoryPresenter {
public:
    // The screen is copied before the base class records the pause. A copy is needed because
    // show_notice clears the screen afterwards, and last_presented would then return the blank
    // one.
    void pause(std::chrono::milliseconds duration) override {
        at_pause.push_back(last_presented());
        MemoryPresenter::pause(duration);
    }
    std::vector<ScreenBuffer> at_pause;
};

// ┌───┐, │...│, └───┘ with "FINGER WEG !!!", 37 columns from column 28.
const std::vector<std::string> notice_box = {
    "\xDA" + std::string(35, '\xC4') + "\xBF",     "\xB3  ZEILEX \xFE LISTENPROGRAMM VELMORA  \xB3",
    "\xB3                                   \xB3", "\xB3     FINGER WEG !!!                \xB3",
    "\xB3                                   \xB3", "\xB3                                   \xB3",
    "\xB3                                   \xB3", "\xB3     Morvex-SOFTWARE               \xB3",
    "\xB3     Postfach 17 33                \xB3", "\xB3     41733 LINDHAFEN/W.            \xB3",
    "\xC0" + std::string(35, '\xC4') + "\xD9",
};

TEST(Notice, BoxIsDrawnOverTheScreenForTwoSecondsThenTheScreenIsCleared) {
    PauseRecorder presenter;
    // This key is never meant to be used; it must still be queued at the end.
    presenter.add_keys({Key::character('x')});
    Console console(presenter);
    // Whatever the screen showed before.
    for (int row = 1; row <= screen_rows; ++row) {
        // Each row gets its own letter, 'B' on row 1 up to 'Z' on row 25, so a row that moved
        // would be noticed.
        console.write(row, 1, std::string(80, static_cast<char>('A' + row)), 0x1E);
    }
    show_notice(console);

    ASSERT_EQ(presenter.pauses(), (std::vector<std::chrono::milliseconds>{notice_time}));
    EXPECT_EQ(notice_time, std::chrono::seconds(2));
    // Exactly one pause must have been recorded before its screen can be taken by index.
    ASSERT_EQ(presenter.at_pause.size(), 1u);
    const ScreenBuffer& shown = presenter.at_pause[0];
    for (int row = 1; row <= screen_rows; ++row) {
        SCOPED_TRACE(row);
        const std::string before(80, static_cast<char>('A' + row));
        // The eleven strings of notice_box cover rows 9 to 19, with row - 9 as the index. Rows
        // outside keep both text and colours.
        if (row < 9 || row > 19) {
            EXPECT_EQ(row_text(shown, row), before);
            EXPECT_EQ(row_attrs(shown, row), std::string(80, '\x1E'));
            continue;
        }
        // Offset 27 and length 37 are columns 28 to 64.
        EXPECT_EQ(row_text(shown, row).substr(27, 37),
                  notice_box[static_cast<std::size_t>(row - 9)]);
        EXPECT_EQ(row_attrs(shown, row).substr(27, 37), std::string(37, '\x5F'));
        EXPECT_EQ(row_text(shown, row).substr(0, 27), before.substr(0, 27));
        EXPECT_EQ(row_text(shown, row).substr(64), before.substr(64));
        // Columns 65 to 80 are 16 cells, still in the old attribute.
        EXPECT_EQ(row_attrs(shown, row).substr(64), std::string(16, '\x1E'));
    }

    // Afterwards light grey on black, and no key was read.
    for (int row = 1; row <= screen_rows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(row_text(presenter.last_presented(), row), std::string(80, ' '));
        EXPECT_EQ(row_attrs(presenter.last_presented(), row), std::string(80, '\x07'));
    }
    EXPECT_EQ(presenter.keys_left(), 1u);
}

}  // namespace
}  // namespace velmora
