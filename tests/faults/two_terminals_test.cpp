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

// A colleague's program holds the list: found before any copy is printed,
// a window says the list is in use and velmora asks again; Esc there
// abandons the print before paper is used, and once the list is free the
// print goes on by itself.
TEST(TwoTerminals, AListInUseIsFoundBeforePaperIsUsedAndWaitedFor) {
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    dir.write("quittung.adr", list_bytes(old_lines));
    std::optional<LockedFile> held =
        open_locked_file(dir / "quittung.adr", O_RDWR, 0, FileAccess::write);
    SessionOptions o = velmora_in(dir);
    o.env["VELMORA_PRINTER"] = (dir / "receipts.prn").string();
    PtySession printing(o);
    const auto in_use_window = [](const VtermScreen& v) {
        return shows(v, "Die Datei quittung.adr ist gerade in Gebrauch");
    };
    ASSERT_TRUE(printing.wait_for(editing_amount)) << printing.screen().dump();
    ASSERT_TRUE(start_print(printing, "1")) << printing.screen().dump();
    ASSERT_TRUE(printing.wait_settled(in_use_window)) << printing.screen().dump();
    printing.press(Key::escape);
    ASSERT_TRUE(printing.wait_for(editing_amount)) << printing.screen().dump();
    EXPECT_FALSE(dir.exists("receipts.prn")) << "paper was used";
    EXPECT_EQ(dir.read("quittung.adr"), list_bytes(old_lines));

    ASSERT_TRUE(start_print(printing, "1")) << printing.screen().dump();
    ASSERT_TRUE(printing.wait_settled(in_use_window)) << printing.screen().dump();
    held.reset();
    ASSERT_TRUE(printing.wait_for([](const VtermScreen& v) {
        return editing_amount(v) && !shows(v, "in Gebrauch");
    })) << printing.screen().dump();
    EXPECT_TRUE(dir.exists("receipts.prn"));
    EXPECT_EQ(lines_of(dir.read("quittung.adr")).size(), old_lines.size() + 1);
    printing.press(Key::escape);
    const auto status = printing.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0) << printing.stderr_text();
    expect_modes_restored(printing);
}

}  // namespace
}  // namespace velmora::faults
