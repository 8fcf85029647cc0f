// A list with one very long line: deleting the other lines needs memory
// for the list about once, as the kept lines are written straight from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/faults/faults_support.h"

namespace velmora::faults {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t long_line = std::uintmax_t{128} << 20;

// zeilex with its address space limited to twice the list and a little.
SessionOptions zeilex_with_twice_the_list(const TempFolder& dir) {
    SessionOptions o = zeilex_in(dir);
    std::vector<std::string> args = {"--as=" + std::to_string(2 * long_line + (32u << 20)), "--",
                                     o.program};
    args.insert(args.end(), o.args.begin(), o.args.end());
    o.args = std::move(args);
    o.program = prlimit_program();
    return o;
}

// "Kunde 1", then a line of 128 MiB of zero bytes, as a hole that costs no
// disk. Line 1 is deleted.
TEST(LargeList, DeletingBesideALineOf128MiBNeedsNoMoreThanTwiceTheList) {
    TempFolder dir;
    const std::string first = "Kunde 1\r\n";
    dir.write("quittung.adr", first);
    fs::resize_file(dir / "quittung.adr", first.size() + long_line);
    std::ofstream(dir / "quittung.adr", std::ios::binary | std::ios::app) << "\r\n";

    PtySession s(zeilex_with_twice_the_list(dir));
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return list_tool_up(v) && v.text(2, 1, 7) == "Kunde 1";
    })) << s.screen().dump()
        << s.stderr_text();
    s.press(Key::enter);
    s.press(Key::f10);
    ASSERT_TRUE(s.wait_for(confirmation_up)) << s.screen().dump();
    s.send("j");
    const auto status = s.wait_exit(20s);
    ASSERT_TRUE(status) << s.screen().dump();
    EXPECT_EQ(status->code, 0) << s.stderr_text();

    ASSERT_EQ(fs::file_size(dir / "quittung.adr"), long_line + 2);
    std::ifstream in(dir / "quittung.adr", std::ios::binary);
    std::string block(1 << 20, '\0');
    std::uintmax_t zeros = 0;
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        zeros += static_cast<std::uintmax_t>(std::count(block.begin(), block.begin() + got, '\0'));
    }
    EXPECT_EQ(zeros, long_line) << "the long line is not kept whole";
    std::string end(2, ' ');
    in.clear();
    in.seekg(static_cast<std::streamoff>(long_line));
    in.read(end.data(), 2);
    EXPECT_EQ(end, "\r\n");
}

}  // namespace
}  // namespace velmora::faults
