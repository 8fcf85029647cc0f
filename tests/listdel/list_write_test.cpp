// What F4 and F10 leave in the file.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "common/file_error.h"
#include "common/text_line_file.h"
#include "listdel/list_write.h"
#include "tests/listdel/list_test_support.h"

namespace velmora {
namespace {

using test::padded;
using test::row_attrs;
using test::row_text;
using namespace test::list_keys;

// GoogleTest builds a new fixture for each test, so a test starts with its own folder and no
// queued keys. A test that runs the tool more than once has to reset presenter_ itself.
class ListWrite : public testing::Test {
protected:
    // Runs the tool on a file with these bytes; true when it ended.
    bool run(const std::string& bytes, std::initializer_list<Key> keys) {
        // Both steps come before run_tool, which reads the list from disk and takes its keys from
        // the presenter's queue. A result of false means that the keys ran out while the tool
        // still waited for one.
        test::write_bytes(file_, bytes);
        presenter_.add_keys(keys);
        return test::run_tool(presenter_, file_);
    }
    std::string file_bytes() const { return test::read_bytes(file_); }

    void expect_cleared_screen() {
        for (int row = 1; row <= screen_rows; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(row_text(presenter_.last_presented(), row), std::string(80, ' '));
            EXPECT_EQ(row_attrs(presenter_.last_presented(), row), std::string(80, '\x07'));
        }
    }

    // Members are initialised in the order they are declared. file_ is built from folder_, so
    // folder_ has to stay above it.
    test::TempFolder folder_;
    std::filesystem::path file_ = folder_ / "quittung.adr";
    MemoryPresenter presenter_;
};

// Bytes that any rewrite would change: a lone CR, a lone LF, no CR LF at
// the end, bytes after a Ctrl-Z.
const std::string untidy =
    "eins\rzwei\nzwei\r\ndrei\x1A"
    "danach";

// No answer is queued after F10, so a result of true shows that the tool ended without asking.
TEST_F(ListWrite, F10WithNothingMarkedEndsAtOnceAndLeavesEveryByte) {
    EXPECT_TRUE(run(untidy, {down, f10}));
    EXPECT_EQ(file_bytes(), untidy);
    expect_cleared_screen();
}

// Enter finds no line to mark in an empty list, so F10 has nothing to confirm.
TEST_F(ListWrite, EmptyFileEndsAtOnceOnF10) {
    EXPECT_TRUE(run("", {enter, f10}));
    EXPECT_EQ(file_bytes(), "");
    expect_cleared_screen();
}

TEST_F(ListWrite, F10WithMarksAsksInTheConfirmationBox) {
    // The keys end at F10, which leaves the tool waiting in the box; hence false.
    EXPECT_FALSE(run(test::numbered_lines(30), {enter, f10}));
    const ScreenBuffer& cells = presenter_.last_presented();
    // ╔══...══╗, ║ ... ║, ╚══...══╝ from column 12 on rows 10 to 14.
    const std::vector<std::string> box = {
        std::string("\xC9") + std::string(52, '\xCD') + "\xBB",
        "\xBA   Alle rot markierten Zeilen werden aus der        \xBA",
        "\xBA   Liste gel\x94scht.                                  \xBA",
        "\xBA                        L\x94schen (J/N)? _            \xBA",
        std::string("\xC8") + std::string(52, '\xCD') + "\xBC",
    };
    for (int i = 0; i < 5; ++i) {
        const int row = 10 + i;
        SCOPED_TRACE(row);
        // substr counts from 0: offset 11 is column 12, and 54 characters reach column 65.
        EXPECT_EQ(row_text(cells, row).substr(11, 54), box[static_cast<std::size_t>(i)]);
        EXPECT_EQ(row_attrs(cells, row).substr(11, 54), std::string(54, '\x31'));
        // The list stays around the box.
        EXPECT_EQ(row_text(cells, row).substr(0, 11),
                  padded("Zeile " + std::to_string(row - 1)).substr(0, 11));
        // Offset 65 is column 66, so 80 - 65 = 15 cells remain to the right of the box.
        EXPECT_EQ(row_attrs(cells, row).substr(65), std::string(15, '\x17'));
    }
    EXPECT_FALSE(presenter_.last_cursor().visible);
    EXPECT_EQ(file_bytes(), test::numbered_lines(30));
}

TEST_F(ListWrite, AnswerJWritesTheUnmarkedLinesInOrder) {
    for (const char answer : {'J', 'j'}) {
        SCOPED_TRACE(answer);
        // A new presenter drops the screens and any unread keys of the previous round.
        presenter_ = MemoryPresenter();
        EXPECT_TRUE(run("eins\r\nzwei\r\ndrei\r\nvier\r\n",
                        {enter, down, down, enter, Key::scan(keys::f10), Key::character(answer)}));
        EXPECT_EQ(file_bytes(), "zwei\r\nvier\r\n");
        expect_cleared_screen();
    }
}

// Any of these answers ends the tool without a write. In the box F10 and F4 are answers like the
// others and not commands, and 'y' does not count as yes.
TEST_F(ListWrite, OtherAnswersLeaveTheFile) {
    const std::vector<Key> answers = {Key::character('N'),
                                      Key::character('n'),
                                      Key::character(keys::esc),
                                      Key::character(keys::enter),
                                      Key::character('y'),
                                      f10,
                                      f4,
                                      Key::click(13, 50)};
    for (const Key& answer : answers) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(answer.kind) << " code "
                                        << static_cast<int>(answer.code));
        presenter_ = MemoryPresenter();
        EXPECT_TRUE(run(untidy, {enter, f10, answer}));
        EXPECT_EQ(file_bytes(), untidy);
        expect_cleared_screen();
    }
}

TEST_F(ListWrite, F4WritesAtOnceAndTheListStaysWithItsMarks) {
    EXPECT_FALSE(run("eins\r\nzwei\r\ndrei\r\n", {down, enter, f4}));
    EXPECT_EQ(file_bytes(), "eins\r\ndrei\r\n");
    const ScreenBuffer& cells = presenter_.last_presented();
    EXPECT_EQ(row_text(cells, 2), padded("zwei"));
    // Row 2 is also the current line, so the marked colour wins over the current one.
    EXPECT_EQ(row_attrs(cells, 2), std::string(80, '\x40'));
    EXPECT_EQ(row_text(cells, 3), padded("drei"));
}

// F4 writes only "drei", as both other lines are marked. Unmarking "eins" brings it back because
// F10 writes from the list in memory, not from the shortened file.
TEST_F(ListWrite, F4ThenUnmarkThenF10AndJPutsTheLineBack) {
    EXPECT_TRUE(run("eins\r\nzwei\r\ndrei\r\n",
                    {enter, down, enter, f4, up, enter, f10, Key::character('J')}));
    EXPECT_EQ(file_bytes(), "eins\r\ndrei\r\n");
}

// With no mark left F10 writes nothing, so "eins" stays out of the file although it is unmarked in
// the list.
TEST_F(ListWrite, F4ThenUnmarkThenF10WithNothingMarkedKeepsWhatF4Wrote) {
    EXPECT_TRUE(run("eins\r\nzwei\r\n", {enter, f4, enter, f10}));
    EXPECT_EQ(file_bytes(), "zwei\r\n");
}

TEST_F(ListWrite, EveryLineEndsWithCrLfAndEmptyLinesStay) {
    EXPECT_TRUE(run("weg\r\n\r\nletzte", {enter, f10, Key::character('j')}));
    EXPECT_EQ(file_bytes(), "\r\nletzte\r\n");
}

// What follows the Ctrl-Z is no line of the list, but may be the user's.
TEST_F(ListWrite, LinesAreWrittenAsReadAndTheBytesAfterTheCtrlZStay) {
    // A lone CR ends a line and a lone LF does not: the list is "eins", "zwei\nzwei" and "drei".
    // Removing the first leaves the LF inside its line, and "drei" gets its CR LF ahead of the
    // Ctrl-Z.
    EXPECT_TRUE(run(untidy, {enter, f10, Key::character('j')}));
    // The literal is split after \x1A because the hex escape would otherwise take the "da" of
    // "danach" as further digits.
    EXPECT_EQ(file_bytes(),
              "zwei\nzwei\r\ndrei\r\n\x1A"
              "danach");
}

// The Ctrl-Z is kept only for the sake of bytes behind it.
TEST_F(ListWrite, ACtrlZWithNothingAfterItGoes) {
    EXPECT_TRUE(run("eins\r\nzwei\r\n\x1A", {enter, f10, Key::character('j')}));
    EXPECT_EQ(file_bytes(), "zwei\r\n");
}

TEST_F(ListWrite, LongLinesAndControlBytesAreWrittenBackWhole) {
    // 80 + 5 + 100 = 185 bytes, more than the 80 columns of a row. What the screen cuts off or
    // shows as a glyph must still reach the file.
    const std::string long_line = std::string(80, 'a') + "\x1B[31m" + std::string(100, 'b');
    EXPECT_TRUE(run("weg\r\n" + long_line + "\r\n", {enter, f10, Key::character('j')}));
    EXPECT_EQ(file_bytes(), long_line + "\r\n");
}

// Unlike F10, F4 writes even without marks, so the lone CR after "eins" becomes CR LF.
TEST_F(ListWrite, F4WithNothingMarkedWritesEveryLine) {
    EXPECT_FALSE(run(untidy, {f4}));
    EXPECT_EQ(file_bytes(),
              "eins\r\nzwei\nzwei\r\ndrei\r\n\x1A"
              "danach");
}

TEST_F(ListWrite, ManyLinesKeepTheirOrder) {
    // Marks every third line of 3000 and writes the rest: more than one block.
    std::string bytes;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        const std::string line = "Zeile " + std::to_string(i) + std::string(40, '.');
        bytes += line + "\r\n";
        if (i % 3 != 0) {
            expected += line + "\r\n";
        }
    }
    test::write_bytes(file_, bytes);
    for (int i = 0; i < 3000; ++i) {
        if (i % 3 == 0) {
            presenter_.add_keys({enter});
        }
        presenter_.add_keys({down});
    }
    presenter_.add_keys({f10, Key::character('j')});
    EXPECT_TRUE(test::run_tool(presenter_, file_));
    EXPECT_EQ(file_bytes(), expected);
}

// Long runs of lines that stand as they are written, copied from the file,
// between marked lines and lines that do not (no CR LF at the end, and in
// one case a lone CR here and there); then a second F4, written from the
// list in memory, as the file is no longer what the list was read from.
class LongList : public ListWrite, public testing::WithParamInterface<bool> {};

TEST_P(LongList, IsWrittenAsItsLinesSayWhereverTheBytesComeFrom) {
    const bool lone_crs = GetParam();
    const int count = 30000;
    const auto line_text = [](int i) {
        return "Zeile " + std::to_string(i) + (i % 7000 == 5 ? "\nmit LF" : "") +
               std::string(30, '.');
    };
    const auto lone_cr = [lone_crs](int i) { return lone_crs && i % 9000 == 3; };
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += line_text(i) + (lone_cr(i) ? "\r" : "\r\n");
    bytes += "letzte ohne Ende\x1A" + std::string(100000, 't');
    const auto expected = [&](const std::function<bool(int)>& marked) {
        std::string out;
        for (int i = 0; i < count; ++i) {
            if (!marked(i)) out += line_text(i) + "\r\n";
        }
        return out + "letzte ohne Ende\r\n\x1A" + std::string(100000, 't');
    };
    const auto first_marks = [](int i) { return i == 0 || i == 12345 || i == 12346; };
    const auto second_marks = [&](int i) { return first_marks(i) || i == 20000; };

    // Marks, F4, then either "n" at F10's question (the file as F4 left it)
    // or one more mark and "j".
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "F4, a mark, F10 and J" : "F4, F10 and N");
        test::write_bytes(file_, bytes);
        for (int i = 0; i <= 20000; ++i) {
            if (first_marks(i)) presenter_.add_keys({enter});
            presenter_.add_keys({i == 20000 ? f4 : down});
        }
        if (second) presenter_.add_keys({enter});
        presenter_.add_keys({f10, Key::character(second ? 'j' : 'n')});
        EXPECT_TRUE(test::run_tool(presenter_, file_));
        const std::string wanted = second ? expected(second_marks) : expected(first_marks);
        EXPECT_EQ(file_bytes().size(), wanted.size());
        EXPECT_TRUE(file_bytes() == wanted) << "other bytes written";
    }
}

INSTANTIATE_TEST_SUITE_P(LineEnds, LongList, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param_info) {
                             return param_info.param ? "SomeLoneCrs" : "CrLfButTheLast";
                         });

// The file-size limit makes every write beyond a few bytes fail, also for root.
class SmallFileSizeLimit {
public:
    SmallFileSizeLimit() {
        // By default SIGXFSZ kills the process. Once it is ignored, a write past the limit fails
        // with an error the tool can report.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        // Only the soft limit drops. The hard limit stays, so the destructor may raise the soft
        // one again without special rights.
        small.rlim_cur = 4;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SmallFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        // The handler comes back after the limit; in the other order a write in between could end
        // the process.
        std::signal(SIGXFSZ, old_handler_);
    }
    SmallFileSizeLimit(const SmallFileSizeLimit&) = delete;
    SmallFileSizeLimit& operator=(const SmallFileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*old_handler_)(int) = SIG_DFL;
};

TEST_F(ListWrite, FileThatCannotBeWrittenEndsTheToolAndStaysAsItWas) {
    const std::string before = test::numbered_lines(5);
    test::write_bytes(file_, before);
    presenter_.add_keys({enter, f10, Key::character('j'), f10});
    try {
        const SmallFileSizeLimit limit;
        test::run_tool(presenter_, file_);
        ADD_FAILURE() << "no FileError";
    } catch (const FileError& error) {
        EXPECT_EQ(error.file(), file_);
        EXPECT_NE(std::string(error.what()).find("geschrieben"), std::string::npos);
    }
    EXPECT_EQ(file_bytes(), before);
    EXPECT_EQ(test::file_names(folder_.path()).size(), 1u);
}

// The list made a second name of another file while zeilex shows it: F4
// refuses to write and leaves that file as it was. A list another
// terminal's rewrite put in its place is read again as usual.
TEST_F(ListWrite, AnotherFilePutInTheListsPlaceIsNotWritten) {
    const std::filesystem::path other = folder_ / "privat.adr";
    test::write_bytes(file_, "eins\r\nzwei\r\n");
    test::write_bytes(other, "geheim\r\n");
    ListState state{file_, {}, 0};
    load_list(state);
    std::filesystem::remove(file_);
    std::filesystem::create_hard_link(other, file_);
    state.list.flip_mark(0);
    EXPECT_THROW(write_list(state), FileError);
    EXPECT_EQ(test::read_bytes(other), "geheim\r\n");

    std::filesystem::remove(file_);
    test::write_bytes(file_, "eins\r\nzwei\r\n");
    load_list(state);
    write_text_line_file(file_, {"drei"});  // another terminal's rewrite
    EXPECT_EQ(write_list(state), velmora::ListWrite::read_again);
    EXPECT_EQ(file_bytes(), "drei\r\n");
}

}  // namespace
}  // namespace velmora
