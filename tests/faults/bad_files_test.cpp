// Bad settings files and payer lists: each ends with a clear message or is
// shown as it is, the screen stays whole, and nothing is written that was
// not asked for.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/faults/faults_support.h"

namespace velmora::faults {
namespace {

struct BadSettings {
    const char* name;
    std::string bytes;
    friend void PrintTo(const BadSettings& c, std::ostream* os) { *os << c.name; }
};

class TooFewSettingsLines : public ::testing::TestWithParam<BadSettings> {};

// The program ends before it shows anything, names the file and the cause,
// and leaves the file as it was for the user to mend.
TEST_P(TooFewSettingsLines, EndTheProgramWithAMessage) {
    TempFolder dir;
    dir.write("quittung.dat", GetParam().bytes);
    PtySession s(program_in(dir, velmora_program()));
    const auto status = s.wait_exit(5s);
    ASSERT_TRUE(status) << s.screen().dump();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 1);
    const std::string message = s.stderr_text();
    EXPECT_NE(message.find("quittung.dat"), std::string::npos) << message;
    EXPECT_NE(message.find("Zeile"), std::string::npos)
        << "says which line is missing: " << message;
    expect_modes_restored(s);
    EXPECT_EQ(dir.read("quittung.dat"), GetParam().bytes);
    EXPECT_EQ(folder_names(dir), (std::vector<std::string>{"quittung.dat"}));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TooFewSettingsLines,
    ::testing::Values(
        BadSettings{"Empty", ""}, BadSettings{"OneLine", "Morvex\r\n"},
        BadSettings{"TwoLines", "Morvex\r\nSOFTWARE\r\n"},
        BadSettings{"ThreeLines", "Morvex\r\nSOFTWARE\r\nLINDHAFEN\r\n"},
        BadSettings{"FourLines", "Morvex\r\nSOFTWARE\r\nLINDHAFEN\r\nQ U I T T U N G\r\n"},
        // A lone LF is an ordinary byte: all five lines are one.
        BadSettings{"LineFeedsOnly", "Morvex\nSOFTWARE\nLINDHAFEN\nQ U I T T U N G\nLindhafen\n"},
        BadSettings{"CtrlZAfterTheSecondLine",
                    "Morvex\r\nSOFTWARE\r\n\x1ALINDHAFEN\r\nQ U I T T U N G\r\nLindhafen\r\n"}),
    [](const testing::TestParamInfo<BadSettings>& param_info) {
        return std::string(param_info.param.name);
    });

// The frame around the form, which no settings text may push aside.
void expect_form_frame_whole(const VtermScreen& v) {
    for (int row = 8; row <= 21; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(v.text(row, 6, 1), "│");
        EXPECT_EQ(v.text(row, 75, 1), "│");
    }
    EXPECT_EQ(v.text(9, 53, 15), "Q U I T T U N G");
}

TEST(OddSettings, ControlBytesShowAsTheirGlyphsAndStayInTheFile) {
    TempFolder dir;
    // NUL, ESC and a BEL inside the letterhead; a Ctrl-Z after the fifth line
    // ends the file before the rubbish behind it.
    const std::string settings = std::string("A\x1B[2JB") + '\0' +
                                 "C\x07\r\nSOFTWARE\r\n"
                                 "LINDHAFEN\r\nQ U I T T U N G\r\nLindhafen\r\n\x1A\x1B[31mjunk";
    dir.write("quittung.dat", settings);
    PtySession s(program_in(dir, velmora_program()));
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump() << s.stderr_text();
    // ESC shows as its PC glyph, an arrow; NUL as a blank; BEL as a dot.
    EXPECT_EQ(s.screen().text(8, 9, 8), "A←[2JB C") << s.screen().dump();
    EXPECT_EQ(s.screen().text(8, 17, 1), "•");
    expect_form_frame_whole(s.screen());
    s.press(Key::escape);
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(dir.read("quittung.dat"), settings) << "Esc writes nothing";
}

// Of each line only what its field shows is read, as passing through the
// field cuts it: printed and saved so.
TEST(OddSettings, LinesOf100000BytesAreReadAsFarAsTheirFields) {
    TempFolder dir;
    std::string settings;
    for (char c : std::string("abcde")) settings += std::string(100000, c) + "\r\n";
    dir.write("quittung.dat", settings);
    SessionOptions o = program_in(dir, velmora_program());
    o.env["VELMORA_PRINTER"] = "receipts.prn";
    PtySession s(o);
    ASSERT_TRUE(s.wait_for(editing_amount, 10s)) << s.screen().dump() << s.stderr_text();
    EXPECT_EQ(s.screen().text(8, 9, 38), std::string(38, 'a'));
    for (int row = 8; row <= 21; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(s.screen().text(row, 6, 1), "│");
        EXPECT_EQ(s.screen().text(row, 75, 1), "│");
    }
    ASSERT_TRUE(start_print(s, "1")) << s.screen().dump();
    ASSERT_TRUE(s.wait_for(editing_amount, 10s)) << s.screen().dump();
    EXPECT_EQ(dir.read("quittung.dat"),
              std::string(38, 'a') + "\r\n" + std::string(38, 'b') + "\r\n" + std::string(38, 'c') +
                  "\r\n" + std::string(15, 'd') + "\r\n" + std::string(25, 'e') + "\r\n");
    const std::string printed = dir.read("receipts.prn");
    EXPECT_NE(printed.find("\x0F" + std::string(38, 'a') + "\x12"), std::string::npos);
    EXPECT_EQ(printed.find(std::string(39, 'a')), std::string::npos);
    s.press(Key::escape);
    ASSERT_TRUE(s.wait_exit());
}

// A folder as the list for F4: one of the names that are no regular files
// (shared_files_test.cpp).

TEST(BadPayerList, ADirectoryCannotTakeThePayerEntry) {
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    std::filesystem::create_directory(dir / "quittung.adr");
    SessionOptions o = program_in(dir, velmora_program());
    o.env["VELMORA_PRINTER"] = "/dev/null";
    PtySession s(o);
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    ASSERT_TRUE(start_print(s, "1")) << s.screen().dump();
    expect_printed_but_unwritten(s, "Zahlereintrag: quittung.adr: keine gewöhnliche Datei");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "quittung.adr"));
}

// zeilex on its own, as the user may start it: it ends with a message and
// writes nothing.
void expect_tool_refuses(PtySession& s, const TempFolder& dir) {
    const auto status = s.wait_exit();
    ASSERT_TRUE(status) << s.screen().dump();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 1);
    const std::string message = s.stderr_text();
    EXPECT_NE(message.find("quittung.adr"), std::string::npos) << message;
    expect_modes_restored(s);
    (void)dir;
}

TEST(BadPayerList, ZeilexOnADirectory) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "quittung.adr");
    PtySession s(program_in(dir, zeilex_program(), {"quittung.adr", "//Q"}));
    expect_tool_refuses(s, dir);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "quittung.adr"));
}

TEST(BadPayerList, ZeilexOnAnUnreadableList) {
    TempFolder dir;
    const std::string list =
        "01.03.2026    Otto Meier                                125.50 DM\r\n";
    dir.write("quittung.adr", list);
    std::filesystem::permissions(dir / "quittung.adr", std::filesystem::perms::none);
    // As root every file is readable: the tool runs as nobody then.
    PtySession s(as_unprivileged(dir, program_in(dir, zeilex_program(), {"quittung.adr", "//Q"})));
    expect_tool_refuses(s, dir);
    std::filesystem::permissions(dir / "quittung.adr", std::filesystem::perms::owner_read);
    EXPECT_EQ(dir.read("quittung.adr"), list);
    EXPECT_EQ(folder_names(dir), (std::vector<std::string>{"quittung.adr"}));
}

TEST(BadPayerList, BinaryBytesShowWithoutBreakingTheScreen) {
    TempFolder dir;
    std::string bytes;
    for (int round = 0; round < 16; ++round) {
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>((b * 7 + round) % 256);
    }
    dir.write("quittung.adr", bytes);
    PtySession s(program_in(dir, zeilex_program(), {"quittung.adr", "//Q"}));
    ASSERT_TRUE(s.wait_for(list_tool_up)) << s.screen().dump();
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE("after " + std::to_string(step) + " pages");
        ASSERT_TRUE(s.settle());
        EXPECT_TRUE(list_tool_up(s.screen())) << s.screen().dump();
        EXPECT_TRUE(s.screen().alt_screen()) << "still on its own screen";
        s.press(Key::page_down);
    }
    s.press(Key::f10);
    const auto status = s.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    expect_modes_restored(s);
    EXPECT_EQ(dir.read("quittung.adr"), bytes) << "nothing marked, nothing written";
}

}  // namespace
}  // namespace velmora::faults
