// A settings file far larger than the memory velmora may use: only its five
// lines are read, and of each only what its field shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/faults/faults_support.h"

namespace velmora::faults {
namespace {

namespace fs = std::filesystem;

// velmora with its address space limited to 512 MiB.
SessionOptions velmora_with_little_memory(const TempFolder& dir) {
    SessionOptions o = velmora_in(dir);
    o.args = {"--as=" + std::to_string(512u << 20), "--", o.program};
    o.program = prlimit_program();
    return o;
}

// A gigabyte behind the fifth line, as a hole that costs no disk: never read.
TEST(LargeSettings, OnlyTheFiveLinesAreRead) {
    TempFolder dir;
    dir.write("quittung.dat", default_settings + "x");
    fs::resize_file(dir / "quittung.dat", std::uintmax_t{1} << 30);
    PtySession s(velmora_with_little_memory(dir));
    ASSERT_TRUE(s.wait_for(editing_amount, 5s)) << s.screen().dump() << s.stderr_text();
    s.press(Key::escape);
    const auto status = s.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
}

// One line of a gigabyte, twice the memory velmora may use: read through
// keeping what the first field shows, then the file is found short.
TEST(LargeSettings, AFirstLineLargerThanTheMemoryCostsOnlyItsField) {
    TempFolder dir;
    dir.write("quittung.dat", "x");
    fs::resize_file(dir / "quittung.dat", std::uintmax_t{1} << 30);
    PtySession s(velmora_with_little_memory(dir));
    const auto status = s.wait_exit(20s);
    ASSERT_TRUE(status) << s.screen().dump();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 1);
    EXPECT_EQ(s.stderr_text(),
              "velmora: quittung.dat: Zeile 2 fehlt, die Einstellungsdatei braucht fünf "
              "Zeilen\n");
    expect_modes_restored(s);
}

}  // namespace
}  // namespace velmora::faults
