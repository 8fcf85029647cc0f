// On terminals with eight colours every glyph stands out from its
// background as much as on the VGA, and by 3:1 where the VGA has more; the
// background's ░ by 1.5:1. The VGA picture is the same screen on a
// 256-colour terminal, where the colours are the fixed ones nearest the VGA.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/launch_token.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/velmora_screens.h"
#include "tests/support/terminal/cell_contrast.h"
#include "tests/support/terminal/pc_colors.h"

namespace velmora::e2e {
namespace {

constexpr double text_contrast = 3.0;
constexpr double pattern_contrast = 1.5;

const std::string payer_lines =
    "01.03.2026    Anna Alt                                    12.00 DM\r\n"
    "02.03.2026    Bernd Bauer                                 20.50 DM\r\n"
    "03.03.2026    Carla Christ                               100.00 DM\r\n";

// One of the programs' screens: how it is started, and the keys and waits
// that bring it up; false when it did not come.
struct Scene {
    const char* name;
    std::function<SessionOptions(const TempFolder&)> start;
    std::function<bool(PtySession&)> reach;
    friend void PrintTo(const Scene& scene, std::ostream* os) { *os << scene.name; }
};

SessionOptions velmora_in(const TempFolder& dir, const char* printer) {
    SessionOptions o = at_time(program_in(dir, velmora_program()), "2026-03-07 10:00:00");
    o.env["VELMORA_PRINTER"] = printer;
    return o;
}

bool form_up(PtySession& s) {
    return s.wait_settled(
        [](const VtermScreen& v) { return main_screen_up(v) && cursor_at(v, 15, 53); });
}

bool reach_copies_prompt(PtySession& s) {
    s.send("12");
    s.press(Key::f3);
    return s.wait_settled(copies_prompt_up);
}

// The list shown, with a row that starts with text.
bool list_up(PtySession& s, int row, std::string_view text) {
    return s.wait_settled([=](const VtermScreen& v) {
        return v.text(25).find("<F10>=Ende") != std::string::npos && v.text(row).starts_with(text);
    });
}

// The second line marked, the first the current one.
bool list_with_mark(PtySession& s) {
    if (!list_up(s, 4, "03.03.2026")) return false;
    s.press(Key::down);
    if (!list_up(s, 2, "02.03.2026")) return false;
    s.press(Key::enter);
    s.press(Key::up);
    return list_up(s, 3, "02.03.2026");
}

SessionOptions zeilex_on_list(const TempFolder& dir) {
    return program_in(dir, zeilex_program(), {"quittung.adr", std::string(launch_token)});
}

const Scene scenes[] = {
    {"main_screen", [](const TempFolder& d) { return velmora_in(d, "receipts.prn"); }, form_up},
    {"help_window", [](const TempFolder& d) { return velmora_in(d, "receipts.prn"); },
     [](PtySession& s) {
         if (!form_up(s)) return false;
         s.press(Key::f1);
         return s.wait_settled(
             [](const VtermScreen& v) { return v.text(3, 5, 18) == "Tasten im Formular"; });
     }},
    {"copies_prompt", [](const TempFolder& d) { return velmora_in(d, "receipts.prn"); },
     [](PtySession& s) { return form_up(s) && reach_copies_prompt(s); }},
    {"printer_error", [](const TempFolder& d) { return velmora_in(d, "/dev/full"); },
     [](PtySession& s) {
         if (!form_up(s) || !reach_copies_prompt(s)) return false;
         s.send("1");
         s.press(Key::enter);
         return s.wait_settled([](const VtermScreen& v) {
             return v.text(13, 9, 31) == "      ACHTUNG FEHLER! DRUCKER??";
         });
     }},
    {"zeilex_list", zeilex_on_list, list_with_mark},
    {"zeilex_confirmation", zeilex_on_list,
     [](PtySession& s) {
         if (!list_with_mark(s)) return false;
         s.press(Key::f10);
         return s.wait_settled(
             [](const VtermScreen& v) { return v.text(13).find("(J/N)?") != std::string::npos; });
     }},
    {"zeilex_notice", [](const TempFolder& d) { return program_in(d, zeilex_program()); },
     [](PtySession& s) {
         return s.wait_settled([](const VtermScreen& v) {
             return v.text(12).find("FINGER WEG") != std::string::npos;
         });
     }},
};

// What a screen shows at each cell: the glyph and, for the VGA picture, the
// attribute.
struct ShownCell {
    char32_t ch;
    int attr;
};

std::vector<ShownCell> cells_of(const VtermScreen& v) {
    std::vector<ShownCell> cells;
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col)
            cells.push_back({v.char_at(row, col), pc_attribute(v, row, col)});
    }
    return cells;
}

using Check = std::function<void(const VtermScreen&)>;

// The scene on a terminal of the given type, in a fresh folder.
void in_scene(const Scene& scene, const std::string& term, const Check& check) {
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    dir.write("quittung.adr", payer_lines);
    SessionOptions o = scene.start(dir);
    o.term = term;
    PtySession s(o);
    ASSERT_TRUE(scene.reach(s)) << term << "\n" << s.screen().dump();
    check(s.screen());
}

class Contrast : public ::testing::TestWithParam<std::tuple<std::string, Scene>> {};

TEST_P(Contrast, EveryGlyphStandsOutAsOnTheVga) {
    const auto& [term, scene] = GetParam();
    std::vector<ShownCell> vga;
    in_scene(scene, "xterm-256color", [&](const VtermScreen& v) { vga = cells_of(v); });
    ASSERT_FALSE(vga.empty());

    in_scene(scene, term, [&](const VtermScreen& v) {
        // The first cell that falls short, for each attribute.
        std::map<int, std::string> short_of;
        for (int row = 1; row <= 25; ++row) {
            for (int col = 1; col <= 80; ++col) {
                const ShownCell& pc = vga[static_cast<size_t>((row - 1) * 80 + col - 1)];
                ASSERT_EQ(v.char_at(row, col), pc.ch) << "(" << row << ", " << col << ")\n"
                                                      << v.dump();
                if (pc.ch == U' ' || pc.attr < 0) continue;  // no glyph, or not the program's cell
                const double floor = pc.ch == U'░' ? pattern_contrast : text_contrast;
                const double wanted = std::min(vga_contrast(pc.attr), floor);
                const std::optional<double> shown =
                    shown_contrast(v, row, col, shown_palette(term));
                ASSERT_TRUE(shown)
                    << "(" << row << ", " << col << ") in the terminal's own colours";
                if (*shown + 1e-9 < wanted && !short_of.contains(pc.attr)) {
                    std::ostringstream says;
                    says << std::hex << pc.attr << std::dec << " at (" << row << ", " << col
                         << "): " << *shown << " where the VGA has " << vga_contrast(pc.attr);
                    short_of[pc.attr] = says.str();
                }
            }
        }
        std::string listed;
        for (const auto& [attr, says] : short_of) listed += says + "\n";
        EXPECT_TRUE(short_of.empty()) << listed << v.dump();
    });
}

INSTANTIATE_TEST_SUITE_P(EightColours, Contrast,
                         ::testing::Combine(::testing::Values(std::string("xterm"),
                                                              std::string("screen"),
                                                              std::string("linux")),
                                            ::testing::ValuesIn(scenes)),
                         [](const auto& param_info) {
                             return std::get<0>(param_info.param) + "_" +
                                    std::get<1>(param_info.param).name;
                         });

}  // namespace
}  // namespace velmora::e2e
