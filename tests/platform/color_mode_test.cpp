/*
 * Runs color_mode_from_environment over values of VELMORA_COLORS: "ansi" selects ansi, while an
 * empty, unknown or unset value gives vga.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/terminal/color_mode.h"

namespace velmora {
namespace {

struct ColorSetting {
    const char* value;  // nullptr: not set
    ColorMode expected;
};

TEST(ColorModeFromEnvironment, AnsiOnlyWhenAskedFor) {
    const ColorSetting cases[] = {
        {"ansi", ColorMode::ansi}, {"vga", ColorMode::vga},   {"", ColorMode::vga},
        {"256", ColorMode::vga},   {nullptr, ColorMode::vga},
    };
    for (const ColorSetting& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value) {
            setenv("VELMORA_COLORS", c.value, 1);
        } else {
            unsetenv("VELMORA_COLORS");
        }
        EXPECT_EQ(color_mode_from_environment(), c.expected);
    }
    // The environment is shared by the whole process, so the variable is removed for tests that
    // run later.
    unsetenv("VELMORA_COLORS");
}

}  // namespace
}  // namespace velmora
