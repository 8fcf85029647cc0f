// What the list screen shows: rows, texts and colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/file_error.h"
#include "tests/listdel/list_test_support.h"

namespace velmora {
namespace {

using test::padded;
using test::row_attrs;
using test::row_text;

// " \/ MARKIEREN SIE HIER MIT DER EINGABETASTE, WENN SIE ZEILEN LÖSCHEN MÖCHTEN \/ "
const std::string header_row =
    " \\/ MARKIEREN SIE HIER MIT DER EINGABETASTE, WENN SIE ZEILEN L\x99SCHEN M\x99"
    "CHTEN \\/ ";
// "  ALLE ROT MARKIERTEN ZEILEN WERDEN AUS DER LISTE GELÖSCHT!        <F10>=Ende   "
const std::string status_row =
    "  ALLE ROT MARKIERTEN ZEILEN WERDEN AUS DER LISTE GEL\x99SCHT!        <F10>=Ende   ";

// One attribute byte for each column, to be compared with a whole row from row_attrs. The high hex
// digit is the background and the low one the letter, so 0x40 is black on red.
const std::string header_attrs(80, '\x3E');
const std::string status_attrs(80, '\x31');
const std::string current_attrs(80, '\x7A');
const std::string line_attrs(80, '\x17');
const std::string marked_attrs(80, '\x40');

class ListScreen : public testing::Test {
protected:
    // The screen as the tool shows it after loading, waiting for the first key.
    const ScreenBuffer& shown(const std::string& bytes) {
        // The file is written before the tool starts, and no keys are queued, so the tool stops at
        // its first wait for a key.
        test::write_bytes(folder_ / "quittung.adr", bytes);
        EXPECT_FALSE(test::run_tool(presenter_, folder_ / "quittung.adr"));
        return presenter_.last_presented();
    }

    // Rows 1 and 25 are the same whatever the list holds, so the tests can share this check.
    void expect_frame(const ScreenBuffer& cells) {
        EXPECT_EQ(row_text(cells, 1), header_row);
        EXPECT_EQ(row_attrs(cells, 1), header_attrs);
        EXPECT_EQ(row_text(cells, 25), status_row);
        EXPECT_EQ(row_attrs(cells, 25), status_attrs);
    }

    test::TempFolder folder_;
    MemoryPresenter presenter_;
};

TEST_F(ListScreen, EmptyFileShowsTheFrameAnd23BlankRows) {
    const ScreenBuffer& cells = shown("");
    expect_frame(cells);
    EXPECT_EQ(row_text(cells, 2), std::string(80, ' '));
    // Row 2 has the colours of the current line although there is no line to be current.
    EXPECT_EQ(row_attrs(cells, 2), current_attrs);
    for (int row = 3; row <= 24; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(row_text(cells, row), std::string(80, ' '));
        EXPECT_EQ(row_attrs(cells, row), line_attrs);
    }
}

TEST_F(ListScreen, ThreeLinesFillRowsTwoToFour) {
    const ScreenBuffer& cells = shown("eins\r\nzwei\r\ndrei\r\n");
    expect_frame(cells);
    EXPECT_EQ(row_text(cells, 2), padded("eins"));
    EXPECT_EQ(row_attrs(cells, 2), current_attrs);
    EXPECT_EQ(row_text(cells, 3), padded("zwei"));
    EXPECT_EQ(row_attrs(cells, 3), line_attrs);
    EXPECT_EQ(row_text(cells, 4), padded("drei"));
    EXPECT_EQ(row_attrs(cells, 4), line_attrs);
    // Rows past the end of the list are blank but keep the line colours, so the background reaches
    // down to the status row.
    for (int row = 5; row <= 24; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(row_text(cells, row), std::string(80, ' '));
        EXPECT_EQ(row_attrs(cells, row), line_attrs);
    }
}

TEST_F(ListScreen, ThirtyLinesShowTheFirst23) {
    const ScreenBuffer& cells = shown(test::numbered_lines(30));
    expect_frame(cells);
    EXPECT_EQ(row_attrs(cells, 2), current_attrs);
    for (int row = 2; row <= 24; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(row_text(cells, row), padded("Zeile " + std::to_string(row - 1)));
        // Row 2 is left out because it has the colours of the current line, checked before the
        // loop.
        if (row > 2) {
            EXPECT_EQ(row_attrs(cells, row), line_attrs);
        }
    }
}

TEST_F(ListScreen, FrameShowsBeforeTheFileIsRead) {
    // A file that cannot be read ends the tool after the empty list showed.
    EXPECT_THROW(test::run_tool(presenter_, folder_ / "fehlt.adr"), FileError);
    // run_tool catches only the end of the key script, so the FileError comes through it. The
    // presenter belongs to the fixture and still has the screen shown before the error.
    expect_frame(presenter_.last_presented());
    EXPECT_EQ(row_attrs(presenter_.last_presented(), 2), current_attrs);
}

TEST_F(ListScreen, LongLineIsCutTo80Columns) {
    const std::string line = std::string(80, 'a') + "REST";
    const ScreenBuffer& cells = shown(line + "\r\nzwei\r\n");
    EXPECT_EQ(row_text(cells, 2), std::string(80, 'a'));
    // "REST" is dropped and does not wrap: the second line of the file still starts on row 3.
    EXPECT_EQ(row_text(cells, 3), padded("zwei"));
}

TEST_F(ListScreen, ControlBytesAreCellsOfTheirOwn) {
    // An ESC sequence in the file shows as its bytes, ESC as the 0x1B glyph.
    const ScreenBuffer& cells = shown("a\x1B[2J\x07\x08\tb\r\n");
    // Nine bytes fill nine cells. The tab is not widened and the backspace does not step back, so
    // "b" stands in column 9.
    EXPECT_EQ(row_text(cells, 2), padded("a\x1B[2J\x07\x08\tb"));
    EXPECT_EQ(cells.at(2, 2).ch, 0x1B);
    EXPECT_EQ(cells.at(2, 2).attr, 0x7A);
}

TEST_F(ListScreen, LastCellOfRow25IsWrittenAndNothingScrolls) {
    const ScreenBuffer& cells = shown("eins\r\n");
    EXPECT_EQ(cells.at(25, 80), (Cell{' ', 0x31}));
    // A scroll by one row would have moved "eins" up to row 1 and pushed the header off the
    // screen.
    EXPECT_EQ(row_text(cells, 1), header_row);
    EXPECT_EQ(row_text(cells, 2), padded("eins"));
}

// Keeps every screen presented.
class RecordingPresenter : public MemoryPresenter {
public:
    void present(const ScreenBuffer& cells, const Cursor& cursor) override {
        // Stores a copy, so that later drawing cannot change a screen already recorded. The call
        // to the base class keeps last_presented and the key script working as usual.
        screens.push_back(cells);
        MemoryPresenter::present(cells, cursor);
    }
    std::vector<ScreenBuffer> screens;
};

TEST(ListBeginning, LongFileShowsItsFirstScreenBeforeTheRestIsRead) {
    const test::TempFolder folder;
    test::write_bytes(folder / "liste", test::numbered_lines(20000));  // about 250 KB
    RecordingPresenter presenter;
    EXPECT_FALSE(test::run_tool(presenter, folder / "liste"));
    // The empty list, the beginning, the whole list: the last two look the same.
    ASSERT_EQ(presenter.screens.size(), 3u);
    EXPECT_EQ(row_text(presenter.screens[0], 2), std::string(80, ' '));
    // The second screen is already full down to row 24, although the rest of the file has yet to
    // be read.
    EXPECT_EQ(row_text(presenter.screens[1], 24), padded("Zeile 23"));
    // Texts and colours are compared on all rows, so reading the rest changes nothing that the
    // user sees.
    for (int row = 1; row <= screen_rows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(row_text(presenter.screens[1], row), row_text(presenter.screens[2], row));
        EXPECT_EQ(row_attrs(presenter.screens[1], row), row_attrs(presenter.screens[2], row));
    }
}

TEST(ListBeginning, NoLineIsShownBeforeItIsReadWhole) {
    // 23 lines of 4000 bytes do not fit in the beginning read first.
    const test::TempFolder folder;
    std::string bytes;
    for (int i = 1; i <= 30; ++i) {
        bytes += std::to_string(i) + std::string(4000, 'x') + "\r\n";
    }
    test::write_bytes(folder / "liste", bytes);
    RecordingPresenter presenter;
    EXPECT_FALSE(test::run_tool(presenter, folder / "liste"));
    // Just the empty list and the whole list: no screen with a part of the lines comes between
    // them.
    ASSERT_EQ(presenter.screens.size(), 2u);
    EXPECT_EQ(row_text(presenter.screens[0], 24), std::string(80, ' '));
    // The number takes two columns, which leaves 78 of the 80 for the "x" letters.
    EXPECT_EQ(row_text(presenter.screens[1], 24), "23" + std::string(78, 'x'));
}

}  // namespace
}  // namespace velmora
