// Pastes in a real terminal that marks them (bracketed paste): they stay in
// the field being edited, and elsewhere they are dropped with one bell.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "common/launch_token.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/velmora_screens.h"
#include "tests/support/terminal/pc_colors.h"
#include "tests/support/test_name.h"

namespace velmora::e2e {
namespace {

constexpr std::string_view marking_on = "\x1b[?2004h";
constexpr std::string_view marking_off = "\x1b[?2004l";

// The terminal was told to stop marking pastes after it was last told to mark them.
bool marking_left_off(const std::string& output) {
    const std::size_t on = output.rfind(marking_on);
    const std::size_t off = output.rfind(marking_off);
    return on != std::string::npos && off != std::string::npos && off > on;
}

// What the terminal sends for a paste of this text.
std::string paste(std::string_view text) { return "\x1b[200~" + std::string(text) + "\x1b[201~"; }

const std::string settings =
    "Morvex GmbH\r\nLindenweg 2\r\n41733 Lindhafen\r\nQ U I T T U N G\r\nLindhafen\r\n";

constexpr int payer_field = 7;

class Pasting : public ::testing::TestWithParam<std::string> {
protected:
    SessionOptions velmora_options() {
        dir.write("quittung.dat", settings);
        SessionOptions o = at_time(program_in(dir, velmora_program()), "2026-12-26 10:00:00");
        o.term = GetParam();
        o.env["VELMORA_PRINTER"] = "receipts.prn";
        return o;
    }

    void wait_editing(PtySession& s, int n) {
        ASSERT_TRUE(s.wait_settled([n](const VtermScreen& v) { return editing(v, n); }))
            << "field " << n << "\n"
            << s.screen().dump();
    }

    // The text of field n as the screen shows it.
    static std::string field_text(const VtermScreen& v, int n) {
        return v.text(fields[n].row, fields[n].col, fields[n].width);
    }

    TempFolder dir;
};

TEST_P(Pasting, SeveralLinesFillOnlyThePayerFieldAndTheLetterheadStays) {
    PtySession s(velmora_options());
    wait_editing(s, 5);
    s.press(Key::enter, 2);
    wait_editing(s, payer_field);
    EXPECT_NE(s.output().find(marking_on), std::string::npos) << "pastes not marked";
    const int bells = s.screen().bells();

    s.send(paste("Hans Meier\rLindenweg 7\r41733 Lindhafen\r"));
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return field_text(v, payer_field) == "Hans Meier Lindenweg 7 41733 Lindhafen";
    })) << s.screen().dump();
    EXPECT_TRUE(editing(s.screen(), payer_field)) << "a line end moved to another field";
    EXPECT_EQ(s.screen().bells(), bells + 1) << "one bell for the last line end, which did not fit";
    EXPECT_EQ(field_text(s.screen(), 1), "Morvex GmbH" + std::string(27, ' '));
    EXPECT_EQ(field_text(s.screen(), 8), std::string(38, ' ')) << "the purpose written";

    // The receipt printed: the settings saved are the letterhead as it was.
    s.press(Key::up, 2);
    wait_editing(s, 5);
    s.send("12,50");
    print_one_copy(s);
    EXPECT_EQ(dir.read("quittung.dat"), settings);
    EXPECT_NE(dir.read("quittung.adr").find("Hans Meier Lindenweg 7"), std::string::npos)
        << dir.read("quittung.adr");
    s.press(Key::escape);
    ASSERT_TRUE(s.wait_exit());
    EXPECT_TRUE(marking_left_off(s.output())) << "the terminal still marks pastes";
}

TEST_P(Pasting, OneLineIsTypedAsTheFieldTakesItAndPressesNoKey) {
    PtySession s(velmora_options());
    wait_editing(s, 5);
    const int bells = s.screen().bells();
    // F3 and Enter in the paste are no keys: nothing prints, no field is left.
    s.send(paste("12,50 \xE2\x82\xAC\x1b[13~\r"));
    ASSERT_TRUE(s.wait_for([&](const VtermScreen& v) { return v.bells() == bells + 1; }))
        << s.screen().dump();
    ASSERT_TRUE(s.settle());
    EXPECT_TRUE(editing(s.screen(), 5)) << s.screen().dump();
    EXPECT_EQ(s.screen().bells(), bells + 1);
    s.press(Key::enter);
    wait_editing(s, 6);
    EXPECT_EQ(s.screen().text(15, 53, 8), "   12.50");
    EXPECT_FALSE(dir.exists("receipts.prn")) << "the pasted F3 printed";
    s.press(Key::escape);
    ASSERT_TRUE(s.wait_exit());
}

TEST_P(Pasting, AtTheCopiesPromptIsDroppedWithOneBell) {
    PtySession s(velmora_options());
    wait_editing(s, 5);
    s.press(Key::f3);
    ASSERT_TRUE(s.wait_settled(copies_prompt_up)) << s.screen().dump();
    const std::string prompt = s.screen().text(20);
    const int bells = s.screen().bells();
    s.send(paste("3\r"));
    ASSERT_TRUE(s.wait_for([&](const VtermScreen& v) { return v.bells() == bells + 1; }))
        << s.screen().dump();
    ASSERT_TRUE(s.settle());
    EXPECT_EQ(s.screen().text(20), prompt) << "the paste was typed";
    EXPECT_FALSE(dir.exists("receipts.prn"));
    s.press(Key::enter);  // no copies
    wait_editing(s, 5);
    s.press(Key::escape);
    ASSERT_TRUE(s.wait_exit());
}

constexpr std::string_view header_start = R"( \/ MARKIEREN SIE HIER)";

TEST_P(Pasting, InZeilexAndItsQuestionIsDroppedWithOneBell) {
    const std::string list = "Anna Alt\r\nBernd Bauer\r\n";
    dir.write("liste.txt", list);
    SessionOptions o = program_in(dir, zeilex_program(), {"liste.txt", std::string(launch_token)});
    o.term = GetParam();
    PtySession s(o);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.text(1).starts_with(header_start) && v.text(3).starts_with("Bernd Bauer");
    })) << s.screen().dump();
    EXPECT_NE(s.output().find(marking_on), std::string::npos) << "pastes not marked";
    const int unmarked = pc_attribute(s.screen(), 2, 1);

    // Enter would mark, F10 end.
    int bells = s.screen().bells();
    s.send(paste("\r\x1b[21~"));
    ASSERT_TRUE(s.wait_for([&](const VtermScreen& v) { return v.bells() == bells + 1; }))
        << s.screen().dump();
    ASSERT_TRUE(s.settle());
    EXPECT_EQ(pc_attribute(s.screen(), 2, 1), unmarked) << "the pasted Enter marked a line";
    EXPECT_TRUE(s.running());

    s.press(Key::enter);
    s.press(Key::f10);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.text(13).find("Löschen (J/N)?") != std::string::npos;
    })) << s.screen().dump();
    bells = s.screen().bells();
    s.send(paste("j"));
    ASSERT_TRUE(s.wait_for([&](const VtermScreen& v) { return v.bells() == bells + 1; }))
        << s.screen().dump();
    ASSERT_TRUE(s.settle());
    EXPECT_TRUE(s.running()) << "a pasted j answered the question";
    EXPECT_EQ(dir.read("liste.txt"), list);
    s.send("n");
    const auto status = s.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(dir.read("liste.txt"), list);
    EXPECT_TRUE(marking_left_off(s.output())) << "the terminal still marks pastes";
}

TEST_P(Pasting, ASignalThatEndsVelmoraLeavesPastesUnmarked) {
    PtySession s(velmora_options());
    wait_editing(s, 5);
    s.send_signal(SIGTERM);
    ASSERT_TRUE(s.wait_exit());
    EXPECT_TRUE(marking_left_off(s.output())) << "the terminal still marks pastes";
}

INSTANTIATE_TEST_SUITE_P(Terminals, Pasting, ::testing::Values("xterm-256color", "tmux-256color"),
                         [](const auto& param_info) { return test::test_name(param_info.param); });

// The Linux console marks no paste: it is not asked to, and what it sends
// stays typing.
TEST(PastingOnTheLinuxConsole, IsNotAskedToMarkPastes) {
    TempFolder dir;
    dir.write("quittung.dat", settings);
    SessionOptions o = program_in(dir, velmora_program());
    o.term = "linux";
    PtySession s(o);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    s.press(Key::escape);
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.output().find(marking_on), std::string::npos);
}

}  // namespace
}  // namespace velmora::e2e
