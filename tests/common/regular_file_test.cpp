// Files that are no regular files, as settings or list: a message naming
// them, at once, never a wait for a FIFO's writer or a device.
#include "common/file_error.h"
#include "common/text_line_file.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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
        [&file] { read_text_lines(file, 5); },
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
    const std::string bytes = read_text_lines(file, 5);
    EXPECT_EQ(bytes.substr(0, five.size()), five);
    EXPECT_LE(bytes.size(), 65536u);
}

TEST(ReadTextLines, StopsAtACtrlZ) {
    const test::TempFolder folder;
    const fs::path file = folder / "quittung.dat";
    test::write_bytes(file,
                      "1\r\n2\x1A"
                      "danach");
    EXPECT_EQ(read_text_lines(file, 5), "1\r\n2");
}

}  // namespace
}  // namespace velmora
