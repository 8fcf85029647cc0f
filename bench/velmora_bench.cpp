// velmora through the pty: time from start to the first complete main
// screen, and the bytes sent to the terminal for that screen, for one typed
// character and for a rebuild of the main screen.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "tests/support/settings_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace velmora;
using namespace velmora::bench;
using namespace std::chrono_literals;

// Title, menu line and the cursor in the amount field: what the user sees
// when the program is ready.
bool main_screen_ready(const harness::VtermScreen& s) {
    return s.text(3, 9, 51) == "   VELMORA ■ Morvex-SOFTWARE  ■  41733 LINDHAFEN/W." &&
           s.text(25, 8, 12) == "<F3> DRUCKEN" && s.text(20, 9, 9) == "Lindhafen" &&
           s.cursor().visible && s.cursor().row == 15;
}

// Control bytes as \e, \r, \xNN, for a reader who wants to see the cost.
std::string escaped(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x1B) {
            out += "\\e";
        } else if (b < 0x20 || b == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

const std::string& settings = velmora::test::default_settings;

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 50;
    test::TempFolder dir;
    dir.write("quittung.dat", settings);

    std::vector<double> start_ms;
    for (int i = 0; i < runs; ++i) {
        const auto begin = Clock::now();
        harness::PtySession s(in_chosen_colours(program_in(dir, velmora_program())));
        if (!s.wait_for(main_screen_ready, 10s)) {
            std::fprintf(stderr, "velmora did not show its main screen:\n%s\n",
                         s.screen().dump().c_str());
            return 1;
        }
        start_ms.push_back(Millis(Clock::now() - begin).count());
        s.press(harness::Key::escape);
        s.wait_exit();
    }

    harness::PtySession s(in_chosen_colours(program_in(dir, velmora_program())));
    if (!s.wait_for(main_screen_ready, 10s) || !s.settle()) return 1;
    const std::size_t first_screen = s.output().size();

    // One digit typed into the amount field.
    std::size_t before = s.output().size();
    s.send("1");
    s.wait_for([](const harness::VtermScreen& v) { return v.text(15, 53, 1) == "1"; });
    s.settle();
    const std::size_t one_character = s.output().size() - before;
    const std::string character_bytes = s.output().substr(before);
    before = s.output().size();
    s.send("2");
    s.wait_for([](const harness::VtermScreen& v) { return v.text(15, 54, 1) == "2"; });
    s.settle();
    const std::size_t next_character = s.output().size() - before;

    // F4 without a payer list does nothing but build the main screen anew.
    before = s.output().size();
    s.press(harness::Key::f4);
    s.settle();
    const std::size_t rebuild = s.output().size() - before;
    s.press(harness::Key::escape);
    s.wait_exit();

    std::printf("velmora benchmark on %s\n", machine().c_str());
    std::printf(
        "  start to first complete main screen: median %.1f ms (min %.1f, max %.1f, %d runs)\n",
        median(start_ms), *std::min_element(start_ms.begin(), start_ms.end()),
        *std::max_element(start_ms.begin(), start_ms.end()), runs);
    std::printf("  bytes to the terminal, first main screen: %zu (target at most 6144)\n",
                first_screen);
    std::printf("  bytes for one typed character: %zu, for the next: %zu (target at most 20)\n",
                one_character, next_character);
    std::printf("  bytes for a main-screen rebuild (F4 without a list): %zu\n", rebuild);
    std::printf("  the bytes of the typed character: %s\n", escaped(character_bytes).c_str());
    return 0;
}
