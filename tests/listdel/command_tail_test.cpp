#include "listdel/command_tail.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
namespace {

struct TailCase {
    std::vector<std::string_view> arguments;
    std::optional<std::string> file;
};

TEST(CommandTail, FindsTheFileBeforeTheLaunchToken) {
    const std::vector<TailCase> cases = {
        // As the receipt program starts the tool.
        {{"quittung.adr", "//Q"}, "quittung.adr"},
        // The launch token in any case; the name keeps its letters.
        {{"Quittung.ADR", "//q"}, "Quittung.ADR"},
        {{"liste.txt //Q"}, "liste.txt"},
        // Blanks around the name go, blanks inside stay.
        {{"", "  meine", "liste.adr  ", "//Q"}, "meine liste.adr"},
        // Anything after the launch token is ignored.
        {{"quittung.adr", "//Q", "mehr", "//Q"}, "quittung.adr"},
        {{"quittung.adr//Qx"}, "quittung.adr"},
        // The first launch token counts.
        {{"a//q", "b", "//Q"}, "a"},
        // No name, or no launch token: no file.
        {{}, std::nullopt},
        {{""}, std::nullopt},
        {{"   "}, std::nullopt},
        {{"//Q"}, std::nullopt},
        {{"   ", "//Q", "quittung.adr"}, std::nullopt},
        {{"quittung.adr"}, std::nullopt},
        {{"quittung.adr", "/Q"}, std::nullopt},
        {{"--help"}, std::nullopt},
    };
    for (const TailCase& c : cases) {
        std::string shown;
        for (const std::string_view a : c.arguments) {
            shown.append("[").append(a).append("]");
        }
        SCOPED_TRACE("arguments " + shown);
        EXPECT_EQ(list_file_name(command_tail(c.arguments)), c.file);
    }
}

TEST(CommandTail, JoinsArgumentsByBlanksWithoutLeadingBlanks) {
    EXPECT_EQ(command_tail({"  a", "b c", "", "d "}), "a b c  d ");
    EXPECT_EQ(command_tail({"", ""}), "");
    EXPECT_EQ(command_tail({}), "");
}

TEST(CommandTail, KeepsBytesThatAreNotAsciiInTheName) {
    // "Gäste.adr //q": the ä (0x84) stays small, only the launch token is folded.
    EXPECT_EQ(list_file_name("G\x84ste.adr //q"), std::optional<std::string>("G\x84ste.adr"));
}

}  // namespace
}  // namespace velmora
