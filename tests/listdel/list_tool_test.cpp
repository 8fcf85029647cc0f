// The list tool checked against what the list screen, the keys and the
// command line promise: whole screens after page steps, keys that must not
// end the tool, F4 before F10, the shared launch token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/launch_token.h"
#include "listdel/command_tail.h"
#include "tests/listdel/list_test_support.h"

namespace velmora {
namespace {

using test::padded;
using test::row_attrs;
using test::row_text;
using namespace test::list_keys;

constexpr char current_attr = '\x7A';  // light green on light grey
constexpr char line_attr = '\x17';     // light grey on blue
constexpr char marked_attr = '\x40';   // black on red

// --- Whole list screens after page steps ----------------------------------

struct PageCase {
    const char* name;
    int lines;
    std::vector<Key> keys;
    int current;  // the line on row 2, 0 for none
};

TEST(ListTool, RowsTwoTo24ShowTheCurrentLineAndThe22AfterIt) {
    const std::vector<PageCase> cases = {
        {"30 lines, PgDn", 30, {page_down}, 21},
        {"30 lines, PgDn twice", 30, {page_down, page_down}, 30},
        {"30 lines, PgDn three times", 30, {page_down, page_down, page_down}, 30},
        {"30 lines, End, PgUp", 30, {end, page_up}, 10},
        {"30 lines, End, PgUp twice", 30, {end, page_up, page_up}, 1},
        {"30 lines, PgUp on the first line", 30, {page_up}, 1},
        {"21 lines, PgDn", 21, {page_down}, 21},
        {"21 lines, End, Up", 21, {end, up}, 20},
        {"3 lines, PgDn", 3, {page_down}, 3},
        {"3 lines, End, Home", 3, {end, home}, 1},
        {"empty, PgDn, End, Down", 0, {page_down, end, down}, 0},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder folder;
        test::write_bytes(folder / "quittung.adr", test::numbered_lines(c.lines));
        MemoryPresenter presenter;
        for (const Key& key : c.keys) presenter.add_keys({key});
        ASSERT_FALSE(test::run_tool(presenter, folder / "quittung.adr"));
        const ScreenBuffer& cells = presenter.last_presented();
        for (int row = 2; row <= 24; ++row) {
            SCOPED_TRACE(row);
            const int line = c.current == 0 ? 0 : c.current + row - 2;
            const bool shown = line != 0 && line <= c.lines;
            EXPECT_EQ(row_text(cells, row), padded(shown ? "Zeile " + std::to_string(line) : ""));
            EXPECT_EQ(row_attrs(cells, row), std::string(80, row == 2 ? current_attr : line_attr));
        }
    }
}

// --- Keys that are not in the keys table ----------------------------------

TEST(ListTool, NoOtherKeyEndsTheToolOrChangesTheList) {
    const std::string bytes = "eins\r\nzwei\r\ndrei\r\n";
    // Esc, Tab, Backspace, Ctrl-C and Ctrl-Z as characters; letters of the
    // confirmation's answers; F1, F2, F3, F5 to F9, Ins and Del.
    const std::vector<Key> others = {
        Key::character(keys::esc), Key::character(9),       Key::character(keys::backspace),
        Key::character(3),         Key::character(26),      Key::character('j'),
        Key::character('J'),       Key::character('n'),     Key::scan(keys::f1),
        Key::scan(keys::f2),       Key::scan(keys::f3),     Key::scan(keys::f5),
        Key::scan(keys::f6),       Key::scan(keys::f7),     Key::scan(keys::f8),
        Key::scan(keys::f9),       Key::scan(keys::insert), Key::scan(keys::del),
    };
    const test::TempFolder folder;
    test::write_bytes(folder / "quittung.adr", bytes);
    MemoryPresenter presenter;
    for (const Key& key : others) presenter.add_keys({key});
    EXPECT_FALSE(test::run_tool(presenter, folder / "quittung.adr"));
    EXPECT_EQ(test::read_bytes(folder / "quittung.adr"), bytes);
    const ScreenBuffer& cells = presenter.last_presented();
    EXPECT_EQ(row_text(cells, 2), padded("eins"));
    EXPECT_EQ(row_attrs(cells, 2), std::string(80, current_attr));
    EXPECT_EQ(row_text(cells, 4), padded("drei"));
    EXPECT_EQ(row_attrs(cells, 4), std::string(80, line_attr));
}

// --- F4, then F10 ---------------------------------------------------------

TEST(ListTool, F4ThenF10StillAsksAndAnyOtherAnswerKeepsWhatF4Wrote) {
    const test::TempFolder folder;
    const auto file = folder / "quittung.adr";
    test::write_bytes(file, "eins\r\nzwei\r\ndrei\r\n");
    MemoryPresenter presenter;
    presenter.add_keys({down, enter, f4, f10});
    EXPECT_FALSE(test::run_tool(presenter, file));
    EXPECT_EQ(test::read_bytes(file), "eins\r\ndrei\r\n");
    // The mark outlived F4, so F10 asks; on row 13 from column 12.
    EXPECT_EQ(row_text(presenter.last_presented(), 13).substr(11, 54),
              "\xBA                        L\x94schen (J/N)? _            \xBA");

    test::write_bytes(file, "eins\r\nzwei\r\ndrei\r\n");
    MemoryPresenter answered;
    answered.add_keys({down, enter, f4, f10, Key::character('N')});
    EXPECT_TRUE(test::run_tool(answered, file));
    EXPECT_EQ(test::read_bytes(file), "eins\r\ndrei\r\n");
}

TEST(ListTool, F4TwiceWritesTheSameFileFromTheListAsRead) {
    const test::TempFolder folder;
    const auto file = folder / "quittung.adr";
    test::write_bytes(file, "eins\r\nzwei\r\ndrei");
    MemoryPresenter presenter;
    presenter.add_keys({enter, f4, f4, f10, Key::character('j')});
    EXPECT_TRUE(test::run_tool(presenter, file));
    EXPECT_EQ(test::read_bytes(file), "zwei\r\ndrei\r\n");
    EXPECT_EQ(row_attrs(presenter.last_presented(), 2), std::string(80, '\x07'));
}

TEST(ListTool, DmAndEuroEntriesAreShownAndDeletedAlike) {
    // A shop that switched to euro keeps its DM entries in the same list.
    const std::string dm_entry =
        "07.03.1995    Erika Mustermann" + std::string(22, ' ') + "      125.50 DM";
    const std::string euro_entry =
        "07.03.2026    Erika Mustermann" + std::string(22, ' ') + "      125.50 EUR";
    const std::string later_dm = "08.03.1995    Max" + std::string(35, ' ') + "       10.00 DM";
    const test::TempFolder folder;
    const auto file = folder / "quittung.adr";
    test::write_bytes(file, dm_entry + "\r\n" + euro_entry + "\r\n" + later_dm + "\r\n");

    MemoryPresenter shown;
    EXPECT_FALSE(test::run_tool(shown, file));
    EXPECT_EQ(row_text(shown.last_presented(), 2), padded(dm_entry));
    EXPECT_EQ(row_text(shown.last_presented(), 3), padded(euro_entry));
    EXPECT_EQ(row_text(shown.last_presented(), 4), padded(later_dm));

    MemoryPresenter deleting;
    deleting.add_keys({down, enter, f10, Key::character('j')});
    EXPECT_TRUE(test::run_tool(deleting, file));
    EXPECT_EQ(test::read_bytes(file), dm_entry + "\r\n" + later_dm + "\r\n");

    MemoryPresenter deleting_dm;
    deleting_dm.add_keys({enter, f10, Key::character('j')});
    test::write_bytes(file, dm_entry + "\r\n" + euro_entry + "\r\n");
    EXPECT_TRUE(test::run_tool(deleting_dm, file));
    EXPECT_EQ(test::read_bytes(file), euro_entry + "\r\n");
}

TEST(ListTool, AMarkedLineOnRow24IsBlackOnRed) {
    const test::TempFolder folder;
    test::write_bytes(folder / "quittung.adr", test::numbered_lines(30));
    MemoryPresenter presenter;
    std::vector<Key> keys(22, down);
    keys.push_back(enter);
    keys.push_back(home);
    for (const Key& key : keys) presenter.add_keys({key});
    ASSERT_FALSE(test::run_tool(presenter, folder / "quittung.adr"));
    EXPECT_EQ(row_text(presenter.last_presented(), 24), padded("Zeile 23"));
    EXPECT_EQ(row_attrs(presenter.last_presented(), 24), std::string(80, marked_attr));
    EXPECT_EQ(row_attrs(presenter.last_presented(), 23), std::string(80, line_attr));
}

// The receipt program appends through a link to the payer list (say, one
// kept in a shared folder); the tool's rewrite must land in the same file.
TEST(ListTool, ALinkedListIsRewrittenWhereTheLinkPoints) {
    const test::TempFolder folder;
    std::filesystem::create_directory(folder / "shared");
    test::write_bytes(folder / "shared" / "quittung.adr", "eins\r\nzwei\r\ndrei\r\n");
    std::filesystem::create_symlink("shared/quittung.adr", folder / "quittung.adr");
    MemoryPresenter presenter;
    presenter.add_keys({enter, f10, Key::character('j')});
    EXPECT_TRUE(test::run_tool(presenter, folder / "quittung.adr"));
    EXPECT_EQ(test::read_bytes(folder / "shared" / "quittung.adr"), "zwei\r\ndrei\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "quittung.adr"));
}

// --- The command line between the two programs -----------------------------

TEST(ListTool, TheLaunchTokenIsThreeCharactersWithoutSmallLetters) {
    ASSERT_EQ(launch_token.size(), 3u);
    for (const char ch : launch_token) {
        EXPECT_FALSE(ch >= 'a' && ch <= 'z') << "launch token " << launch_token;
    }
}

TEST(ListTool, TheReceiptProgramsArgumentsNameThePayerList) {
    // "zeilex quittung.adr" and the launch token, the tail read as the tool reads it.
    const std::string token(launch_token);
    EXPECT_EQ(command_tail({"quittung.adr", token}), "quittung.adr " + token);
    EXPECT_EQ(list_file_name(command_tail({"quittung.adr", token})),
              std::optional<std::string>("quittung.adr"));
}

}  // namespace
}  // namespace velmora
