// Files that are no regular files, as settings or list: a message naming
// them, at once, never a wait for a FIFO's writer or a device.
#include "common/file_descriptor.h"
#include "common/file_error.h"
#include "common/text_line_file.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Makes `file` the kind of thing named; the kind's words in the message.
struct NotRegular {
    const char* name;
    std::function<void(const fs::path& file)> make;
    const char* kind;
};

void PrintTo(const NotRegular& c, std::ostream* os) { *os << c.name; }

const NotRegular not_regular[] = {
    {"Fifo", test::make_fifo, "FIFO"},
    {"Folder", [](const fs::path& f) { fs::create_directory(f); }, "ein Ordner"},
    {"DevNullThroughALink", [](const fs::path& f) { fs::create_symlink("/dev/null", f); },
     "ein Gerät"},
    {"Socket", test::make_socket, "ein Socket"},
};

class NotARegularFile : public testing::TestWithParam<NotRegular> {};

TEST_P(NotARegularFile, IsAMessageForEveryUse) {
    const test::TempFolder folder;
    const fs::path file = folder / "quittung.dat";
    GetParam().make(file);
    const std::function<void()> uses[] = {
        [&file] { read_text_lines(file, {80}); },
        [&file] { write_text_line_file(file, {"a"}); },
        [&file] { append_text_line(file, "a"); },
    };
    for (const auto& use : uses) {
        try {
            use();
            ADD_FAILURE() << "no FileError";
        } catch (const FileError& error) {
            EXPECT_EQ(error.file(), file);
            const std::string message = error.what();
            EXPECT_EQ(message.rfind(file.string() + ": keine gewöhnliche Datei, sondern ", 0), 0u)
                << message;
            EXPECT_NE(message.find(GetParam().kind), std::string::npos) << message;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, NotARegularFile, testing::ValuesIn(not_regular),
                         [](const testing::TestParamInfo<NotRegular>& param_info) {
                             return std::string(param_info.param.name);
                         });

// Five lines and a gigabyte behind them (a hole, so it costs no disk).
TEST(ReadTextLines, StopsAfterTheLinesAskedFor) {
    const test::TempFolder folder;
    const fs::path file = folder / "quittung.dat";
    const std::string five = "1\r\n2\r\n3\r\n4\r\n5\r\n";
    test::write_bytes(file, five + "x");
    fs::resize_file(file, std::uintmax_t{1} << 30);
    EXPECT_EQ(read_text_lines(file, std::vector<std::size_t>(5, 80)),
              (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST(ReadTextLines, StopsAtACtrlZ) {
    const test::TempFolder folder;
    const fs::path file = folder / "quittung.dat";
    test::write_bytes(file,
                      "1\r\n2\x1A"
                      "danach");
    EXPECT_EQ(read_text_lines(file, std::vector<std::size_t>(5, 80)),
              (std::vector<std::string>{"1", "2"}));
}

// Each line is cut to its width; the lines are those a reader of the file
// sees: an LF after a CR belongs to it, a lone LF is a byte of the line,
// bytes after the last CR are a last line.
TEST(ReadTextLines, KeepsOfEachLineOnlyItsWidth) {
    const test::TempFolder folder;
    const fs::path file = folder / "quittung.dat";
    test::write_bytes(file, "abcdef\r\n\nxy\r\r\n12345");
    EXPECT_EQ(read_text_lines(file, {3, 5, 4, 2, 9}),
              (std::vector<std::string>{"abc", "\nxy", "", "12"}));
    // Cut in the middle of a block boundary as well as at its start.
    test::write_bytes(
        file, std::string(block_size - 1, 'a') + "\r\n" + std::string(block_size + 5, 'b') + "\rc");
    EXPECT_EQ(read_text_lines(file, {2, 3, 1}), (std::vector<std::string>{"aa", "bbb", "c"}));
}

}  // namespace
}  // namespace velmora
