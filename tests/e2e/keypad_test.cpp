// The numeric keypad in the form, at the copies prompt and in zeilex: its
// digits, separators, signs and Enter as the terminals send them once the
// program has put the keypad into application mode.
#include <gtest/gtest.h>

#include "common/launch_token.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/velmora_screens.h"
#include "tests/support/terminal/pc_colors.h"

namespace velmora::e2e {
namespace {

// What xterm, tmux and the Linux console send in application mode.
namespace kp {
// The place in the array is the digit's value, since keypad() indexes it with ch - '0'. The final
// letters run from p for 0 to y for 9, so an entry put out of order would type a wrong digit.
constexpr std::string_view digits[] = {"\x1bOp", "\x1bOq", "\x1bOr", "\x1bOs", "\x1bOt",
                                       "\x1bOu", "\x1bOv", "\x1bOw", "\x1bOx", "\x1bOy"};
constexpr std::string_view comma = "\x1bOl";
constexpr std::string_view period = "\x1bOn";
constexpr std::string_view minus = "\x1bOm";
constexpr std::string_view enter = "\x1bOM";
}  // namespace kp

// The keypad keys for a text of digits, "," "." and "-".
std::string keypad(std::string_view typed) {
    // Enter has no character here, so callers append kp::enter themselves. A character outside the
    // set adds no bytes and raises no error: "1 2" would send the same as "12".
    std::string bytes;
    for (const char ch : typed) {
        // The range check keeps the index within 0 to 9. '7' - '0' is 7, which picks "\x1bOw".
        if (ch >= '0' && ch <= '9') bytes += kp::digits[ch - '0'];
        if (ch == ',') bytes += kp::comma;
        if (ch == '.') bytes += kp::period;
        if (ch == '-') bytes += kp::minus;
    }
    return bytes;
}

// Takes the usual options for velmora in dir and replaces just the terminal name, so that one test
// body can run under several terminals.
SessionOptions velmora_under(const TempFolder& dir, std::string term) {
    SessionOptions o = program_in(dir, velmora_program());
    o.term = std::move(term);
    return o;
}

// The parameter is the TERM value the program is started with.
class KeypadUnder : public ::testing::TestWithParam<std::string> {};

TEST_P(KeypadUnder, TypesTheAmountAndTheRateAndEnterMovesOn) {
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    PtySession s(velmora_under(dir, GetParam()));
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();

    // The comma is taken as the decimal separator, and the form shows the value with a point once
    // Enter has moved on to field 6.
    s.send(keypad("123,50") + std::string(kp::enter));
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 6); }))
        << s.screen().dump();
    // The amount is right-aligned in eight columns: "123.50" has six characters, so two blanks
    // stand before it.
    EXPECT_EQ(s.screen().text(15, 53, 8), "  123.50");

    // The rate is two columns wide, which puts a blank before a single digit.
    s.send(keypad("7") + std::string(kp::enter));
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 7); }))
        << s.screen().dump();
    EXPECT_EQ(s.screen().text(14, 65, 2), " 7");

    // A credit note, with a thousands point.
    s.press(Key::up, 2);
    // Two steps up from field 7 lead over the rate back to the amount. The wait makes sure the
    // next keys land there.
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    // With a comma behind it the point only groups thousands and is dropped, and the one decimal
    // is filled up: -1.234,5 becomes -1234.50, which takes up all eight columns.
    s.send(keypad("-1.234,5") + std::string(kp::enter));
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 6); }))
        << s.screen().dump();
    EXPECT_EQ(s.screen().text(15, 53, 8), "-1234.50");
    // Esc ends it; how it ends is checked elsewhere (under TERM=linux the
    // sanitizers find a leak in the console mouse library).
    s.press(Key::escape);
    ASSERT_TRUE(s.wait_exit()) << s.screen().dump();
}

INSTANTIATE_TEST_SUITE_P(Keypad, KeypadUnder,
                         ::testing::Values("xterm-256color", "tmux-256color", "linux"),
                         [](const auto& param_info) {
                             std::string name = param_info.param;
                             // GoogleTest doesn't allow a dash in the name of a parameterized
                             // test, so xterm-256color becomes xterm256color.
                             std::erase(name, '-');
                             return name;
                         });

// The emulated terminal encodes the keys in the mode the program set.
TEST(Keypad, AsTheTerminalEncodesItInTheProgramsMode) {
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    PtySession s(program_in(dir, velmora_program()));
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    // Pressed as keys and not sent as fixed bytes, so the result depends on the mode in force. The
    // order 9 8 7 . 6 5 gives 987.65.
    for (const Key key :
         {Key::kp_9, Key::kp_8, Key::kp_7, Key::kp_period, Key::kp_6, Key::kp_5, Key::kp_enter}) {
        s.press(key);
    }
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 6); }))
        << s.screen().dump();
    EXPECT_EQ(s.screen().text(15, 53, 8), "  987.65");
    // Five digits go to a field of two columns. 4 and 3 fill it, and the check for "43" below
    // shows that 2, 1 and 0 were not taken.
    for (const Key key : {Key::kp_4, Key::kp_3, Key::kp_2, Key::kp_1, Key::kp_0}) s.press(key);
    for (const Key key : {Key::kp_plus, Key::kp_minus, Key::kp_multiply, Key::kp_divide}) {
        s.press(key);  // refused in the rate: the bell, nothing typed
    }
    s.press(Key::kp_enter);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 7); }))
        << s.screen().dump();
    EXPECT_EQ(s.screen().text(14, 65, 2), "43");
    // Field 7 takes text, so the same keys that the rate refused must now appear as characters, in
    // the order pressed.
    s.press(Key::kp_comma);
    s.press(Key::kp_plus);
    s.press(Key::kp_multiply);
    s.press(Key::kp_divide);
    s.press(Key::kp_minus);
    // The sixth column must be blank, which shows that nothing stands behind the five characters.
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return v.text(16, 9, 6) == ",+*/- "; }))
        << s.screen().dump();
    expect_esc_ends(s);
}

TEST(Keypad, GivesTheCopiesAndEnterPrintsThem) {
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    SessionOptions o = program_in(dir, velmora_program());
    // The print goes to a file in the test folder, where it is read back below.
    o.env["VELMORA_PRINTER"] = "receipts.prn";
    PtySession s(o);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    // No Enter follows, so F3 comes while the amount is still being edited. The print must hold
    // 12.50 all the same.
    s.send(keypad("12,5"));
    s.press(Key::f3);
    // The text alone is not enough: the cursor must be visible too before the number is typed.
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.text(19, 46, 19) == "Wieviele Quittungen" && v.cursor().visible;
    })) << s.screen().dump();
    s.send(keypad("2"));
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return v.text(21, 62, 1) == "2"; }))
        << s.screen().dump();
    s.send(kp::enter);
    // The prompt must be gone as well as field 5 being edited, so that the file is read after the
    // printing is done.
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return editing(v, 5) && v.text(19, 46, 19) != "Wieviele Quittungen";
    })) << s.screen().dump();
    const std::string printed = dir.read("receipts.prn");
    std::size_t copies = 0;
    // Counts the total line, taken as one per copy. The search goes on one byte behind each hit,
    // or it would find the same one for ever.
    for (std::size_t at = printed.find("ENDBETRAG      12.50 DM"); at != std::string::npos;
         at = printed.find("ENDBETRAG      12.50 DM", at + 1)) {
        ++copies;
    }
    EXPECT_EQ(copies, 2u) << readable_bytes(printed);
    expect_esc_ends(s);
}

TEST(Keypad, EnterMarksALineInZeilex) {
    TempFolder dir;
    dir.write("liste.txt", "erste Zeile\r\nzweite Zeile\r\n");
    // zeilex gets the file and the launch token. Without arguments it would show its notice
    // instead of the list.
    SessionOptions o = program_in(dir, zeilex_program(), {"liste.txt", std::string(launch_token)});
    o.term = "linux";
    PtySession s(o);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.text(2, 1, 11) == "erste Zeile";
    })) << s.screen().dump();
    s.send(kp::enter);
    // 0x40 is the attribute of a marked line under the bar. It must be seen before F10, since with
    // nothing marked zeilex ends without asking.
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return pc_attribute(v, 2, 1) == 0x40; }))
        << s.screen().dump();
    s.press(Key::f10);
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) {
        return v.text(13, 12).find("(J/N)?") != std::string::npos;
    })) << s.screen().dump();
    s.send("j");
    ASSERT_TRUE(s.wait_exit()) << s.screen().dump();
    // The marked line is gone together with its CR LF, and the other keeps its own line end.
    EXPECT_EQ(dir.read("liste.txt"), "zweite Zeile\r\n");
}

}  // namespace
}  // namespace velmora::e2e
