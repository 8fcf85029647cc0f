// The print command typed as a user would, printing into a file or onto a
// printer that fails.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/velmora_screens.h"
#include "tests/support/terminal/pc_colors.h"

namespace velmora::e2e {
namespace {

// Bound as a reference because the string is defined in another source file: binding reads nothing
// at start-up, while a copy made here could be taken before that string is constructed.
const std::string& settings = receipt_fixture_settings;

// The cursor's column is left open, so this holds while the amount is being typed. Unlike
// editing(s, 5) it looks at the first cell of the field alone; 0x1F there tells the edited field
// from one at rest.
bool editing_amount(const VtermScreen& s) {
    return s.text(3, 9, 51) == title_line && s.cursor().visible && s.cursor().row == 15 &&
           pc_attribute(s, 15, 53) == 0x1F;
}

bool copies_prompt_up(const VtermScreen& s) {
    return s.text(19, 46, 19) == "Wieviele Quittungen" && s.text(21, 46, 15) == "wünschen Sie? >";
}

// The program on 7 March 2026, printing into receipts.prn in dir.
SessionOptions printing_into_file(const TempFolder& dir, std::string program = velmora_program()) {
    SessionOptions o = at_time(program_in(dir, std::move(program)), "2026-03-07 10:00:00");
    o.env["VELMORA_PRINTER"] = "receipts.prn";
    return o;
}

// One printed form and the program that prints it. The program is held as a function, so it is
// called in the test body and not while the suite is being registered at start-up.
struct Layout {
    const char* name;
    std::string (*program)();
    const char* fixture;
    friend void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }
};

class PrintCommand : public ::testing::TestWithParam<Layout> {};

TEST_P(PrintCommand, TwoCopiesIntoAFileByteForByte) {
    TempFolder dir;
    dir.write("quittung.dat", settings);
    PtySession s(printing_into_file(dir, GetParam().program()));
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    type_receipt(s);

    s.press(Key::f3);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return copies_prompt_up(v) && v.cursor().visible;
    })) << s.screen().dump();
    // The amounts and the words stand on the form while the prompt asks.
    EXPECT_EQ(s.screen().text(13, 53, 8), "  109.13");
    // 125.50 includes 15 per cent tax: 125.50 / 1.15 is 109.13 net, and the remaining 16.37 is the
    // tax, so the two add up to the amount typed.
    EXPECT_EQ(s.screen().text(14, 53, 8), "   16.37");
    // The 24 counts screen cells, not bytes, since Ü takes two bytes in UTF-8.
    EXPECT_EQ(s.screen().text(13, 9, 24), "EINHUNDERTFÜNFUNDZWANZIG");
    EXPECT_EQ(pc_attribute(s.screen(), 13, 9), 0x7E);
    EXPECT_EQ(pc_attribute(s.screen(), 13, 53), 0x74);
    EXPECT_EQ(pc_attribute(s.screen(), 19, 46), 0x4E);
    EXPECT_EQ(s.screen().cursor().row, 21);
    // The prompt line takes columns 46 to 60, then comes one blank, so the answer starts in column
    // 62.
    EXPECT_EQ(s.screen().cursor().col, 62);
    EXPECT_FALSE(dir.exists("receipts.prn")) << "printed before the copies were given";

    s.send("2");
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) { return v.text(21, 62, 1) == "2"; }))
        << s.screen().dump();
    EXPECT_EQ(pc_attribute(s.screen(), 21, 62), 0x4F);
    s.press(Key::enter);
    // The form back in the amount field without the prompt is the sign that printing is over, so
    // the files are read after this wait and not before.
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return editing_amount(v) && !copies_prompt_up(v);
    })) << s.screen().dump();

    const std::string expected = fixture_bytes(read_fixture(GetParam().fixture));
    const std::string printed = dir.read("receipts.prn");
    // The readable form comes first, as a difference in control bytes shows there as text; the raw
    // comparison after it is the one that counts byte for byte.
    EXPECT_EQ(readable_bytes(printed), readable_bytes(expected));
    EXPECT_EQ(printed, expected);

    // One payer entry in 14-column zones; the settings written back as held.
    EXPECT_EQ(readable_bytes(dir.read("quittung.adr")),
              readable_bytes(fixture_bytes("07.03.2026{4* }Müller & Söhne, \"Bau\"{17* }{4* }"
                                           "{2* }125.50 DM{CRLF}")));
    EXPECT_EQ(dir.read("quittung.dat"), settings);

    // Back on the main screen: the receipt's texts stay for the next one,
    // the words and amounts are gone.
    expect_receipt_on_form(s.screen());
    EXPECT_EQ(s.screen().text(13, 9, 24), std::string(24, ' '));
    EXPECT_EQ(s.screen().text(14, 65, 2), "15");
    EXPECT_EQ(s.screen().text(20, 37, 10), "07.03.2026");

    s.press(Key::escape);
    auto st = s.wait_exit();
    ASSERT_TRUE(st);
    EXPECT_EQ(st->code, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Print, PrintCommand,
    ::testing::Values(Layout{"velmora", velmora_program, "receipt_a_two_copies.txt"},
                      Layout{"velmora_b", velmora_b_program, "receipt_b_two_copies.txt"}),
    [](const testing::TestParamInfo<Layout>& param_info) {
        return std::string(param_info.param.name);
    });

TEST(Print, AFailingPrinterShowsTheErrorWindowAndLeavesThePayerListAlone) {
    TempFolder dir;
    dir.write("quittung.dat", settings);
    const std::string payer_list =
        "01.03.2026    Alt                                       10.00 DM\r\n";
    dir.write("quittung.adr", payer_list);
    SessionOptions o = program_in(dir, velmora_program());
    o.env["VELMORA_PRINTER"] = "/dev/full";  // every write fails
    PtySession s(o);
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    type_receipt(s);
    s.press(Key::f3);
    ASSERT_TRUE(s.wait_for(copies_prompt_up)) << s.screen().dump();
    s.send("2");
    s.press(Key::enter);

    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.text(13, 9, 31) == "      ACHTUNG FEHLER! DRUCKER??";
    })) << s.screen().dump();
    // The window as wide as its cause needs, the cause inside it.
    const std::string cause = "Drucker /dev/full: kein Papier oder kein Platz mehr";
    std::string across;
    for (std::size_t i = 0; i < cause.size() + 4; ++i) across += "═";
    EXPECT_EQ(s.screen().text(12, 6, 57), "╔" + across + "╗");
    EXPECT_EQ(s.screen().text(15, 6, 57), "╚" + across + "╝");
    EXPECT_EQ(s.screen().text(14, 6, 57), "║  " + cause + "  ║");
    for (int col : {6, 9, 15, 62}) {
        SCOPED_TRACE(col);
        EXPECT_EQ(pc_attribute(s.screen(), 13, col), 0xE4);
        EXPECT_EQ(pc_attribute(s.screen(), 14, col), 0xE4);
    }
    EXPECT_EQ(pc_attribute(s.screen(), 16, 10), 0x07) << "shadow below the window";
    EXPECT_EQ(dir.read("quittung.adr"), payer_list);
    EXPECT_EQ(dir.read("quittung.dat"), settings);

    // Any key closes it; the key is not typed into the form.
    s.send("7");
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return editing_amount(v) && v.text(13, 15, 7) != "ACHTUNG";
    })) << s.screen().dump();
    expect_receipt_on_form(s.screen());
    EXPECT_EQ(dir.read("quittung.adr"), payer_list);
    s.press(Key::escape);
    ASSERT_TRUE(s.wait_exit());
    // And once more when the screen is gone.
    EXPECT_NE(s.stderr_text().find("Drucker /dev/full: kein Papier oder kein Platz mehr"),
              std::string::npos)
        << s.stderr_text();
}

TEST(Print, ADateThatDoesNotExistPrintsNothingAndEditingGoesOnInTheDate) {
    TempFolder dir;
    dir.write("quittung.dat", settings);
    const std::string payer_list =
        "01.03.2026    Alt                                       10.00 DM\r\n";
    dir.write("quittung.adr", payer_list);
    PtySession s(printing_into_file(dir));
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    type_receipt(s);
    s.press(Key::page_down);
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 10); }));
    // Eight digits without dots; the form shows them as 31.02.2026 and takes them as typed. The
    // date is refused when F3 asks for the print.
    s.send("31022026");
    ASSERT_TRUE(s.wait_for_text(20, 37, "31.02.2026")) << s.screen().dump();
    s.press(Key::f3);

    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return v.text(12, 13, 35) == "Das Datum 31.02.2026 gibt es nicht.";
    })) << s.screen().dump();
    EXPECT_EQ(s.screen().text(14, 13, 25), "Bitte eine Taste drücken.");
    EXPECT_EQ(pc_attribute(s.screen(), 12, 13), 0x74);
    EXPECT_EQ(s.screen().text(13, 53, 8), "        ") << "nothing computed";
    EXPECT_FALSE(copies_prompt_up(s.screen()));
    EXPECT_FALSE(dir.exists("receipts.prn"));
    EXPECT_EQ(dir.read("quittung.adr"), payer_list);
    EXPECT_EQ(dir.read("quittung.dat"), settings);

    // A key closes it; the form as it was, editing in the date field.
    s.send("x");
    // Field 10 again, not the amount: the user goes on in the field that was refused, whereas a
    // finished print returns to field 5.
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return editing(v, 10) && v.text(12, 13, 9) != "Das Datum";
    })) << s.screen().dump();
    EXPECT_EQ(s.screen().text(20, 37, 10), "31.02.2026");
    expect_receipt_on_form(s.screen());
    // The message stood from column 13 on in this row, over part of the label, so the whole label
    // shows that what lay beneath was drawn back.
    EXPECT_EQ(s.screen().text(12, 9, 17), "Betrag in Worten:");

    expect_esc_ends(s);
    EXPECT_FALSE(dir.exists("receipts.prn"));
    EXPECT_EQ(dir.read("quittung.adr"), payer_list);
    EXPECT_EQ(dir.read("quittung.dat"), settings);
}

TEST(Print, EscDuringAThousandCopiesStopsThePrintAndRecordsIt) {
    TempFolder dir;
    dir.write("quittung.dat", settings);
    PtySession s(printing_into_file(dir));
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    type_receipt(s);
    s.press(Key::f3);
    ASSERT_TRUE(s.wait_for(copies_prompt_up)) << s.screen().dump();
    s.send("1000");
    ASSERT_TRUE(s.wait_for_text(21, 62, "1000")) << s.screen().dump();
    s.press(Key::enter);
    // Sent right behind Enter with no wait between, so that Esc reaches the program while it is
    // still printing; waiting for the screen first could let the thousand copies finish.
    s.press(Key::escape);

    ASSERT_TRUE(s.wait_settled(
        [](const VtermScreen& v) {
            return v.text(12, 13).find(" von 1000 Quittungen gedruckt.") != std::string::npos;
        },
        30s))
        << s.screen().dump();
    const std::string told = s.screen().text(12, 13, 40);
    // stoul takes the digits at the start and stops at the blank: "37 von 1000 ..." gives 37. The
    // full thousand would mean that Esc did not cut the print short.
    const std::size_t printed = std::stoul(told);
    EXPECT_GE(printed, 1u);
    EXPECT_LT(printed, 1000u);
    EXPECT_EQ(s.screen().text(13, 13, 35), "Der Druck wurde mit Esc angehalten.");

    // The copies sent, then the closing line; one payer entry.
    const std::string one_copy = fixture_bytes(read_fixture("receipt_a_two_copies.txt"));
    // The fixture is two equal copies and 4 closing bytes, ESC @ CR LF. If it had 2004 bytes, a
    // copy would be (2004 - 4) / 2 = 1000 bytes.
    const std::string copy = one_copy.substr(0, (one_copy.size() - 4) / 2);
    const std::string file = dir.read("receipts.prn");
    // Holds when the print stopped between copies: 37 copies of 1000 bytes must give 37004, and a
    // copy cut off in the middle would not.
    EXPECT_EQ(file.size(), printed * copy.size() + 4);
    EXPECT_EQ(file.substr(0, copy.size()), copy);
    EXPECT_EQ(file.substr(file.size() - 4), "\x1B@\r\n");
    // The date's 10 characters and 4 blanks fill one zone; the payer's 21 characters with 17 and 4
    // blanks fill three more, 42 columns. The number of copies does not change this: one receipt,
    // one entry.
    EXPECT_EQ(readable_bytes(dir.read("quittung.adr")),
              readable_bytes(fixture_bytes("07.03.2026{4* }Müller & Söhne, \"Bau\"{17* }{4* }"
                                           "{2* }125.50 DM{CRLF}")));

    // A key closes the window; the program goes on.
    s.send("x");
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return editing_amount(v) && v.text(12, 13).find("Quittungen gedruckt") == std::string::npos;
    })) << s.screen().dump();
    EXPECT_EQ(dir.read("receipts.prn").size(), file.size()) << "nothing printed after the stop";
    expect_esc_ends(s);
}

}  // namespace
}  // namespace velmora::e2e
