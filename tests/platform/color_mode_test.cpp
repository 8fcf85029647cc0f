#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "common/program_main.h"
#include "platform/terminal/color_mode.h"
#include "tests/support/configured.h"

namespace velmora {
namespace {

struct ColorSetting {
    const char* value;                  // nullptr: not set
    std::optional<ColorMode> expected;  // nothing: refused
};

TEST(ColorModeSetting, VgaUnlessAnsiIsAskedForAndNothingElse) {
    const ColorSetting cases[] = {
        {"ansi", ColorMode::ansi}, {"vga", ColorMode::vga}, {"", ColorMode::vga},
        {nullptr, ColorMode::vga}, {"256", std::nullopt},   {"ANSI", std::nullopt},
    };
    const std::array keys{colors_key};
    for (const ColorSetting& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        test::Values environment;
        if (c.value) environment["VELMORA_COLORS"] = c.value;
        const Configuration configuration = test::configured(keys, environment);
        if (c.expected) {
            EXPECT_EQ(color_mode_from(configuration), *c.expected);
        } else {
            try {
                color_mode_from(configuration);
                ADD_FAILURE() << "taken";
            } catch (const CommandLineError& error) {
                EXPECT_EQ(std::string(error.what()),
                          "VELMORA_COLORS=\"" + std::string(c.value) +
                              "\": erlaubt sind vga (die VGA-Farben) und ansi (die 16 des "
                              "Terminals)");
            }
        }
    }
}

}  // namespace
}  // namespace velmora
