// Many commands in one run of velmora: every print command adds exactly one
// line, the settings stay whole, every main screen is the same (so no
// window is left open under it) and memory does not grow. The count comes
// from VELMORA_SOAK_COUNT (100 unless set); a fifth as many list commands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/faults/faults_support.h"
#include "tests/support/settings_fixture.h"
#include "tests/support/terminal/pc_colors.h"

namespace velmora::faults {
namespace {

int soak_count() {
    const char* value = std::getenv("VELMORA_SOAK_COUNT");
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : 100;
}

// Resident memory of a process in KiB.
long resident_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return -1;
}

// Characters and colours of the whole screen.
std::string snapshot(const VtermScreen& v) {
    std::string shot;
    for (int row = 1; row <= v.rows(); ++row) {
        shot += v.text(row) + "\n";
        for (int col = 1; col <= v.cols(); ++col) {
            shot += std::to_string(harness::pc_attribute(v, row, col)) + " ";
        }
        shot += "\n";
    }
    return shot;
}

const std::string& settings = test::letterhead_settings;

TEST(Soak, ManyPrintAndListCommandsInOneRun) {
    const int prints = soak_count();
    const int lists = std::max(1, prints / 5);
    TempFolder dir;
    dir.write("quittung.dat", settings);
    SessionOptions o = program_in(dir, velmora_program());
    o.env["VELMORA_PRINTER"] = "receipts.prn";
    PtySession s(o);
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();

    std::string reference;
    std::size_t receipt_size = 0;
    long warm_kib = 0;
    for (int i = 1; i <= prints; ++i) {
        SCOPED_TRACE("print command " + std::to_string(i));
        ASSERT_TRUE(start_print(s, "1")) << s.screen().dump();
        ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
            return editing_amount(v) && !copies_prompt_up(v);
        })) << s.screen().dump();
        if (i == 1) {
            reference = snapshot(s.screen());
            receipt_size = dir.read("receipts.prn").size();
        } else {
            ASSERT_EQ(snapshot(s.screen()), reference) << s.screen().dump();
        }
        if (i == std::min(prints, 10)) warm_kib = resident_kib(s.pid());
    }
    const long after_prints_kib = resident_kib(s.pid());

    for (int i = 1; i <= lists; ++i) {
        SCOPED_TRACE("list command " + std::to_string(i));
        s.press(Key::f4);
        ASSERT_TRUE(s.wait_for(list_tool_up)) << s.screen().dump();
        s.press(Key::f10);
        ASSERT_TRUE(s.wait_settled(editing_amount)) << s.screen().dump();
        ASSERT_EQ(snapshot(s.screen()), reference) << s.screen().dump();
    }
    const long end_kib = resident_kib(s.pid());

    const std::vector<std::string> lines = lines_of(dir.read("quittung.adr"));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(prints));
    for (const std::string& line : lines) {
        ASSERT_EQ(line, lines.front()) << "every entry the same receipt";
    }
    EXPECT_EQ(dir.read("quittung.dat"), settings);
    EXPECT_EQ(dir.read("receipts.prn").size(), receipt_size * static_cast<std::size_t>(prints))
        << "every copy printed whole";

    // Generous: the allocator may keep a little; a leak per command would
    // show as hundreds of KiB over the run.
    std::cout << "velmora resident memory: " << warm_kib << " KiB after " << std::min(prints, 10)
              << " prints, " << after_prints_kib << " KiB after " << prints << ", " << end_kib
              << " KiB after " << lists << " list commands\n";
    ASSERT_GT(warm_kib, 0) << "resident memory could not be read";
    ASSERT_GT(end_kib, 0) << "resident memory could not be read";
    EXPECT_LE(end_kib, warm_kib + std::max(1024L, warm_kib / 5));

    s.press(Key::escape);
    const auto status = s.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
}

}  // namespace
}  // namespace velmora::faults
