// write_list when the file changed after the tool read it: lines the
// receipt program added are kept, any other change is read again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text_line_file.h"
#include "listdel/list_write.h"
#include "tests/listdel/list_test_support.h"

namespace velmora {
namespace {

std::vector<std::string> lines_of(const LineList& list) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < list.size(); ++i) lines.emplace_back(list.line(i));
    return lines;
}

class ListMerge : public testing::Test {
protected:
    ListState loaded(const std::string& bytes) {
        test::write_bytes(file_, bytes);
        ListState state{file_, {}, 0};
        load_list(state);
        return state;
    }
    std::string file_bytes() const { return test::read_bytes(file_); }

    test::TempFolder folder_;
    std::filesystem::path file_ = folder_ / "quittung.adr";
};

TEST_F(ListMerge, LinesAppendedSinceTheReadAreKeptAndShown) {
    ListState state = loaded("eins\r\nzwei\r\n");
    append_text_line(file_, "neu 1");
    append_text_line(file_, "neu 2");
    state.list.flip_mark(0);
    EXPECT_EQ(write_list(state), ListWrite::written);
    EXPECT_EQ(file_bytes(), "zwei\r\nneu 1\r\nneu 2\r\n");
    EXPECT_EQ(lines_of(state.list), (std::vector<std::string>{"eins", "zwei", "neu 1", "neu 2"}));
    EXPECT_TRUE(state.list.marked(0));
}

// After F4 the file holds fewer lines than the list: what is added after
// that write is found behind what the write left.
TEST_F(ListMerge, AppendsBetweenTwoWritesAreKeptAndAMarkTakenBackStillReturnsItsLine) {
    ListState state = loaded("eins\r\nzwei\r\ndrei\r\n");
    state.list.flip_mark(1);
    ASSERT_EQ(write_list(state), ListWrite::written);
    append_text_line(file_, "neu");
    state.list.flip_mark(1);
    state.list.flip_mark(0);
    EXPECT_EQ(write_list(state), ListWrite::written);
    EXPECT_EQ(file_bytes(), "zwei\r\ndrei\r\nneu\r\n");
}

TEST_F(ListMerge, ALastLineWithoutCrLfAndBytesAfterTheCtrlZSurviveTheMerge) {
    ListState state = loaded(
        "eins\r\nzwei\x1A"
        "danach");
    append_text_line(file_, "neu");
    ASSERT_EQ(file_bytes(),
              "eins\r\nzwei\r\nneu\r\n\x1A"
              "danach");
    state.list.flip_mark(0);
    EXPECT_EQ(write_list(state), ListWrite::written);
    EXPECT_EQ(file_bytes(),
              "zwei\r\nneu\r\n\x1A"
              "danach");
}

TEST_F(ListMerge, AnEmptyListTakesTheAppendedLines) {
    ListState state = loaded("");
    append_text_line(file_, "neu");
    EXPECT_EQ(write_list(state), ListWrite::written);
    EXPECT_EQ(file_bytes(), "neu\r\n");
    EXPECT_EQ(lines_of(state.list), std::vector<std::string>{"neu"});
}

// Another tool removed a line meanwhile: nothing is written, the list is
// the file as it is now, and the marks stay on their lines.
TEST_F(ListMerge, AnyOtherChangeWritesNothingAndReadsTheListAgainWithItsMarks) {
    ListState state = loaded("eins\r\nzwei\r\ndrei\r\nvier\r\n");
    state.list.flip_mark(2);  // drei
    const std::string changed = "zwei\r\ndrei\r\nvier\r\nneu\r\n";
    ListState other = loaded(changed);
    (void)other;
    EXPECT_EQ(write_list(state), ListWrite::read_again);
    EXPECT_EQ(file_bytes(), changed);
    EXPECT_EQ(lines_of(state.list), (std::vector<std::string>{"zwei", "drei", "vier", "neu"}));
    EXPECT_FALSE(state.list.marked(0));
    EXPECT_TRUE(state.list.marked(1));
    EXPECT_FALSE(state.list.marked(2));
    // The next write goes from the list read again.
    EXPECT_EQ(write_list(state), ListWrite::written);
    EXPECT_EQ(file_bytes(), "zwei\r\nvier\r\nneu\r\n");
}

TEST_F(ListMerge, ALineChangedInPlaceIsAnOtherChange) {
    ListState state = loaded("eins\r\nzwei\r\n");
    test::write_bytes(file_, "eins\r\nZWEI\r\nneu\r\n");
    state.list.flip_mark(0);
    EXPECT_EQ(write_list(state), ListWrite::read_again);
    EXPECT_EQ(file_bytes(), "eins\r\nZWEI\r\nneu\r\n");
    EXPECT_TRUE(state.list.marked(0));
}

}  // namespace
}  // namespace velmora
