// velmora's main screen on terminals with eight colours, where bright
// backgrounds become dark ones.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/velmora_screens.h"
#include "tests/support/terminal/pc_colors.h"
#include "tests/support/terminal/vterm_golden.h"

namespace velmora::e2e {
namespace {

class EightColours : public ::testing::TestWithParam<const char*> {};

TEST_P(EightColours, TheMainScreenShowsEveryFrameAndTheBackgroundPattern) {
    TempFolder dir;
    SessionOptions o = at_time(program_in(dir, velmora_program()), "2026-03-07 10:00:00");
    o.term = GetParam();
    PtySession s(o);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return main_screen_up(v) && cursor_at(v, 8, 9) && v.text(20, 37, 10) == "07.03.2026";
    })) << s.screen().dump();

    GoldenScreen golden = parse_golden(read_fixture("main_screen_eight_colours.txt"));
    if (std::string_view(GetParam()) == "linux") {
        // The Linux console's bold brown is the VGA's yellow: the windows'
        // yellow stands out from its grey as on the VGA.
        golden.legend['W'] = 0x7E;
    }
    const std::vector<std::string> diffs = golden_differences(s.screen(), golden);
    std::string listed;
    for (const std::string& d : diffs) listed += d + "\n";
    EXPECT_TRUE(diffs.empty()) << listed << s.screen().dump();

    // No glyph in the colour of its own background.
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
            if (s.screen().char_at(row, col) == U' ') continue;
            const int attr = pc_attribute(s.screen(), row, col);
            ASSERT_NE(attr & 0x0F, attr >> 4) << "(" << row << ", " << col << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Frame, EightColours, ::testing::Values("xterm", "screen", "linux"));

}  // namespace
}  // namespace velmora::e2e
