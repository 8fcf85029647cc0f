#include "listdel/line_list.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/file_error.h"
#include "common/file_lock.h"
#include "tests/listdel/list_test_support.h"

namespace velmora {
namespace {

std::vector<std::string> lines_of(const LineList& list) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < list.size(); ++i) {
        lines.emplace_back(list.line(i));
    }
    return lines;
}

// The named file's lines, read as zeilex reads them: opened and locked.
LineList read_named_list(const std::filesystem::path& file) {
    const LockedFile fd = open_locked_file(file, O_RDONLY, 0, FileAccess::read);
    return read_line_list(fd.get(), file);
}

LineList list_of(std::string_view bytes) {
    // The bytes are copied by their length and not up to a NUL, so a case may hold a NUL inside a
    // line.
    ByteBlock block(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.data());
    return LineList(std::move(block));
}

struct SplitCase {
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(LineList, SplitsAsATextLineFileIsRead) {
    // In "a\r\r\n" the first CR ends "a" and the second, together with the LF, ends an empty line.
    // The literals around \x1A are split because a following "c" or "a" would be read as another
    // hex digit. The last case gives its lengths, 10 bytes with CR LF and 8 without, because a
    // plain literal would stop at the NUL.
    const std::vector<SplitCase> cases = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        // The last line may end without CR LF.
        {"a\r\nb", {"a", "b"}},
        // A CR alone ends a line; an LF alone is part of one.
        {"a\rb\r", {"a", "b"}},
        {"a\nb\r\nc", {"a\nb", "c"}},
        {"a\r\r\n", {"a", ""}},
        // Ctrl-Z ends the file.
        {"a\r\nb\x1A"
         "c\r\n",
         {"a", "b"}},
        {"\x1A"
         "a\r\n",
         {}},
        {"a\r\n\x1A", {"a"}},
        // Every other byte is kept: ESC, NUL, CP437 letters.
        {std::string("\x1B[2Jx\0y\x84\r\n", 10), {std::string("\x1B[2Jx\0y\x84", 8)}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const LineList list = list_of(c.bytes);
        EXPECT_EQ(lines_of(list), c.lines);
        EXPECT_EQ(list.size(), c.lines.size());
    }
}

TEST(LineList, KeepsLongLinesWhole) {
    // Far longer than the 80 columns of a screen row: the cut belongs to the display, not to the
    // list.
    const std::string long_line(300, 'x');
    const LineList list = list_of(long_line + "\r\nkurz\r\n");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.line(0), long_line);
    EXPECT_EQ(list.line(1), "kurz");
}

TEST(LineList, MarksStartClearAndFlip) {
    LineList list = list_of("a\r\nb\r\nc\r\n");
    EXPECT_FALSE(list.any_marked());
    list.flip_mark(1);
    EXPECT_FALSE(list.marked(0));
    EXPECT_TRUE(list.marked(1));
    EXPECT_TRUE(list.any_marked());
    // Taking back the only mark has to clear any_marked as well as the line's own mark.
    list.flip_mark(1);
    EXPECT_FALSE(list.marked(1));
    EXPECT_FALSE(list.any_marked());
}

TEST(LineList, ReadsTheNamedFile) {
    const test::TempFolder folder;
    test::write_bytes(folder / "quittung.adr", "eins\r\nzwei\r\n");
    EXPECT_EQ(lines_of(read_named_list(folder / "quittung.adr")),
              (std::vector<std::string>{"eins", "zwei"}));
}

TEST(LineList, ReadsFilesThatGiveNoSize) {
    // /proc files report size 0 and still have content.
    const LineList list = read_named_list("/proc/self/status");
    // An assertion that stops the test, since line(0) needs at least one line.
    ASSERT_GT(list.size(), 0u);
    EXPECT_EQ(list.line(0).substr(0, 5), "Name:");
}

TEST(LineList, AFileThatCannotBeReadIsAFileErrorNamingIt) {
    const test::TempFolder folder;
    // On Linux a folder can be opened with O_RDONLY, so the second case depends on a check of the
    // file type and not on open failing.
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {folder / "fehlt.adr", "kann nicht gelesen werden"},
        {folder.path(), "keine gewöhnliche Datei, sondern ein Ordner"},
    };
    for (const auto& [file, cause] : cases) {
        SCOPED_TRACE(file.string());
        try {
            read_named_list(file);
            ADD_FAILURE() << "no FileError";
        } catch (const FileError& error) {
            EXPECT_EQ(error.file(), file);
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos);
            EXPECT_NE(std::string(error.what()).find(cause), std::string::npos) << error.what();
        }
    }
}

TEST(ByteBlock, GrowsKeepingItsBytes) {
    ByteBlock block(3);
    std::copy_n("abc", 3, block.data());
    block.resize(1 << 20);
    // A byte at the very end of the first megabyte shows that growing to five keeps the whole old
    // content, not just its beginning.
    block.data()[(1 << 20) - 1] = 'z';
    block.resize(5 << 20);
    ASSERT_EQ(block.size(), 5u << 20);
    EXPECT_EQ(std::string_view(block.data(), 3), "abc");
    EXPECT_EQ(block.data()[(1 << 20) - 1], 'z');
    block.resize(2);
    EXPECT_EQ(std::string_view(block.data(), block.size()), "ab");
}

TEST(ByteBlock, MovesItsBytes) {
    ByteBlock block(2);
    std::copy_n("xy", 2, block.data());
    ByteBlock moved(std::move(block));
    EXPECT_EQ(std::string_view(moved.data(), moved.size()), "xy");
    ByteBlock empty;
    empty.resize(1);
    empty.data()[0] = 'q';
    // The target already holds "xy", so this covers assignment over existing bytes, unlike the
    // move construction above.
    moved = std::move(empty);
    EXPECT_EQ(std::string_view(moved.data(), moved.size()), "q");
}

TEST(LineEnds, HoldsEndsBeyondFourGibibytes) {
    const std::uint64_t beyond = (std::uint64_t{1} << 32) + 7;
    LineEnds ends(beyond);
    ends.push_back(0);
    ends.push_back(0xFFFFFFFFu);
    ends.push_back(beyond);
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(ends[0], 0u);
    EXPECT_EQ(ends[1], 0xFFFFFFFFu);
    EXPECT_EQ(ends[2], beyond);
}

TEST(LineEnds, HoldsTheLargestEndBelowFourGibibytes) {
    LineEnds ends(0xFFFFFFFFu);
    ends.push_back(5);
    ends.push_back(0xFFFFFFFFu);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], 5u);
    EXPECT_EQ(ends[1], 0xFFFFFFFFu);
}

}  // namespace
}  // namespace velmora
