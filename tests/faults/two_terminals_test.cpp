// Two terminals on one folder: zeilex open on the payer list in one, velmora
// printing in the other. The entry printed meanwhile survives the tool's
// rewrite, and a list changed otherwise is read again, never overwritten.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "common/file_lock.h"
#include "tests/faults/faults_support.h"
#include "tests/support/terminal/pc_colors.h"

namespace velmora::faults {
namespace {

const std::vector<std::string> old_lines = {
    "01.03.2026    Anna Alt                                  12.00 DM",
    "02.03.2026    Bernd Bauer                               20.50 DM",
    "03.03.2026    Carla Christ                             100.00 DM",
};

std::string list_bytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// Enter on the first line, F4, F10 and "j", in the tool on screen.
void delete_first_line_with_f4_f10_j(PtySession& s) {
    s.press(Key::enter);
    s.press(Key::f4);
    s.press(Key::f10);
    ASSERT_TRUE(s.wait_for(confirmation_up)) << s.screen().dump();
    s.send("j");
}

TEST(TwoTerminals, AnEntryPrintedWhileZeilexIsOpenSurvivesItsRewrite) {
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    dir.write("quittung.adr", list_bytes(old_lines));
    PtySession tool(zeilex_in(dir));
    ASSERT_TRUE(tool.wait_settled(list_tool_up)) << tool.screen().dump();

    PtySession printing(velmora_in(dir));
    const std::string entry = print_receipt_for(printing, "Neu Kunde");
    ASSERT_EQ(lines_of(dir.read("quittung.adr")).size(), 4u);

    tool.press(Key::enter);
    tool.press(Key::f4);
    // Shown when the list is drawn next.
    tool.press(Key::end);
    ASSERT_TRUE(tool.wait_for([&entry](const VtermScreen& v) {
        return v.text(2, 1, static_cast<int>(entry.size())) == entry;
    })) << tool.screen().dump();
    tool.press(Key::f10);
    ASSERT_TRUE(tool.wait_for(confirmation_up)) << tool.screen().dump();
    tool.send("j");
    const auto status = tool.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0) << tool.stderr_text();

    EXPECT_EQ(lines_of(dir.read("quittung.adr")),
              (std::vector<std::string>{old_lines[1], old_lines[2], entry}));
    printing.press(Key::escape);
    ASSERT_TRUE(printing.wait_exit());
}

TEST(TwoTerminals, AnEntryPrintedWhileZeilexRunsThroughF4SurvivesItsRewrite) {
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    dir.write("quittung.adr", list_bytes(old_lines));
    PtySession listing(velmora_in(dir));
    ASSERT_TRUE(listing.wait_for(editing_amount)) << listing.screen().dump();
    listing.press(Key::f4);
    ASSERT_TRUE(listing.wait_settled(list_tool_up)) << listing.screen().dump();

    PtySession printing(velmora_in(dir));
    const std::string entry = print_receipt_for(printing, "Zweites Terminal");

    delete_first_line_with_f4_f10_j(listing);
    ASSERT_TRUE(listing.wait_settled(editing_amount)) << listing.screen().dump();
    EXPECT_EQ(lines_of(dir.read("quittung.adr")),
              (std::vector<std::string>{old_lines[1], old_lines[2], entry}));

    // And the list goes on taking entries from both.
    const std::string second = print_receipt_for(listing, "Erstes Terminal");
    EXPECT_EQ(lines_of(dir.read("quittung.adr")),
              (std::vector<std::string>{old_lines[1], old_lines[2], entry, second}));
    for (PtySession* s : {&listing, &printing}) {
        s->press(Key::escape);
        const auto status = s->wait_exit();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->code, 0) << s->stderr_text();
    }
}

// A second tool deleted a line meanwhile: the first one says so, shows the
// list as it is now with its mark still on its line, and deletes only when
// asked again.
TEST(TwoTerminals, AListChangedByAnotherToolIsReadAgainWithTheMarksKept) {
    TempFolder dir;
    dir.write("quittung.adr", list_bytes(old_lines));
    PtySession first(zeilex_in(dir));
    ASSERT_TRUE(first.wait_settled(list_tool_up)) << first.screen().dump();
    PtySession second(zeilex_in(dir));
    ASSERT_TRUE(second.wait_settled(list_tool_up)) << second.screen().dump();
    delete_first_line_with_f4_f10_j(second);
    ASSERT_TRUE(second.wait_exit());
    const std::string after_second = list_bytes({old_lines[1], old_lines[2]});
    ASSERT_EQ(dir.read("quittung.adr"), after_second);

    first.press(Key::down);
    first.press(Key::enter);  // Bernd Bauer
    first.press(Key::f10);
    ASSERT_TRUE(first.wait_for(confirmation_up)) << first.screen().dump();
    first.send("j");
    ASSERT_TRUE(first.wait_for([](const VtermScreen& v) {
        return v.text(11, 16, 44) == "Die Liste wurde inzwischen von einem anderen";
    })) << first.screen().dump();
    EXPECT_EQ(dir.read("quittung.adr"), after_second) << "nothing written";
    first.send(" ");
    // The list as it is now: Bernd Bauer first, still marked (black on red).
    ASSERT_TRUE(first.wait_settled([](const VtermScreen& v) {
        return list_tool_up(v) && v.text(2, 1, 64) == old_lines[1] &&
               v.text(11, 16, 10) != "Die Liste ";
    })) << first.screen().dump();
    EXPECT_EQ(harness::pc_attribute(first.screen(), 2, 1), 0x40);
    EXPECT_EQ(first.screen().text(3, 1, 64), old_lines[2]);
    EXPECT_EQ(first.screen().text(4, 1, 10), std::string(10, ' '));
    first.press(Key::f10);
    ASSERT_TRUE(first.wait_for(confirmation_up)) << first.screen().dump();
    first.send("j");
    const auto status = first.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(dir.read("quittung.adr"), list_bytes({old_lines[2]}));
}

// Another program holds the list's lock and does not let go: after 10
// seconds velmora says so and ends, instead of waiting for ever.
TEST(TwoTerminals, AListLockedForMoreThan10SecondsIsAMessage) {
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    dir.write("quittung.adr", list_bytes(old_lines));
    std::optional<LockedFile> held =
        open_locked_file(dir / "quittung.adr", O_RDWR, 0, FileAccess::write);

    PtySession printing(velmora_in(dir));
    ASSERT_TRUE(printing.wait_for(editing_amount)) << printing.screen().dump();
    ASSERT_TRUE(start_print(printing, "0")) << printing.screen().dump();
    const auto status = printing.wait_exit(20s);
    held.reset();
    ASSERT_TRUE(status) << "still waiting:\n" << printing.screen().dump();
    EXPECT_EQ(status->code, 1);
    EXPECT_EQ(printing.stderr_text(),
              "velmora: quittung.adr: Datei ist seit 10 Sekunden von einem anderen Programm "
              "gesperrt\n");
    expect_modes_restored(printing);
    EXPECT_EQ(dir.read("quittung.adr"), list_bytes(old_lines));
}

}  // namespace
}  // namespace velmora::faults
