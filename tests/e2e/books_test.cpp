// The books as a shop meets them at the terminal: a cancellation instead
// of a deletion, and the form of a small business that charges no VAT.
#include <gtest/gtest.h>

#include <string>

#include "common/cp437.h"
#include "journal/journal_file.h"
#include "journal/journal_reading.h"
#include "journal/verification.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/velmora_screens.h"

namespace velmora::e2e {
namespace {

bool back_on_the_form(const VtermScreen& v) {
    return editing(v, 5) && v.text(21, 46, 15) != "wünschen Sie? >";
}

void print_one(PtySession& s) {
    s.press(Key::f3);
    ASSERT_TRUE(s.wait_for_text(21, 46, "wünschen Sie? >")) << s.screen().dump();
    s.send("1");
    s.press(Key::enter);
}

std::string this_year() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string(local.tm_year + 1900);
}

// Numbering, once begun, stays on: --settings says so where the folder's
// file no longer asks for it.
TEST(Books, SettingsTellThatAJournalWithNumbersGoesOnNumbering) {
    TempFolder dir;
    dir.write("quittung.dat", receipt_fixture_settings);
    dir.write("velmora.conf", "numbering = yes\nprinter = receipts.prn\n");
    {
        PtySession s(program_in(dir, velmora_program()));
        ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 5); }))
            << s.screen().dump();
        type_receipt(s);
        print_one(s);
        ASSERT_TRUE(s.wait_settled(back_on_the_form)) << s.screen().dump();
        expect_esc_ends(s);
    }
    dir.write("velmora.conf", "printer = receipts.prn\n");
    PtySession s(program_in(dir, velmora_program(), {"--settings"}));
    const auto status = s.wait_exit();
    ASSERT_TRUE(status) << s.screen().dump();
    EXPECT_TRUE(status->exited && status->code == 0);
    EXPECT_NE(s.output().find("\nDas Journal quittung.jnl hat nummerierte Quittungen: es wird "
                              "weiter nummeriert.\r\n"),
              std::string::npos)
        << s.output();
}

TEST(Books, ACancellationIsAReceiptOfItsOwnWithTheNextNumberAndNegativeAmounts) {
    TempFolder dir;
    dir.write("quittung.dat", receipt_fixture_settings);
    dir.write("velmora.conf", "numbering = yes\nprinter = receipts.prn\n");
    const std::string original = this_year() + "-00001";
    {
        PtySession s(program_in(dir, velmora_program()));
        ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 5); }))
            << s.screen().dump();
        type_receipt(s);
        print_one(s);
        ASSERT_TRUE(s.wait_settled(back_on_the_form)) << s.screen().dump();
        EXPECT_EQ(s.screen().text(22, 9, 23), " Letzte Nr. " + original + " ");
        expect_esc_ends(s);
    }
    const std::string settings = dir.read("quittung.dat");
    const std::string first_paper = dir.read("receipts.prn");

    PtySession s(program_in(dir, velmora_program(), {"--cancel", original}));
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 7); }))
        << s.screen().dump();
    const VtermScreen& form = s.screen();
    EXPECT_EQ(form.text(22, 9, 26), " STORNO zu Nr. " + original + " ");
    EXPECT_EQ(form.text(8, 9, 20), "Morvex GmbH & Co. KG");
    EXPECT_EQ(form.text(15, 53, 8), "  125.50");
    EXPECT_EQ(form.text(16, 9, 21), "Müller & Söhne, \"Bau\"");
    EXPECT_EQ(form.text(18, 9, 34), "Storno zu " + original + " v. " + form.text(20, 37, 10));
    // Letterhead, amount and rate are passed by: from the payer up is the title.
    s.press(Key::up);
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 4); }))
        << s.screen().dump();
    s.press(Key::page_up);
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 4); }))
        << s.screen().dump();
    s.press(Key::down);
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 7); }))
        << s.screen().dump();

    print_one(s);
    const std::string cancellation = this_year() + "-00002";
    ASSERT_TRUE(s.wait_settled([&](const VtermScreen& v) {
        return v.text(22, 9, 23) == " Letzte Nr. " + cancellation + " ";
    })) << s.screen().dump();
    expect_esc_ends(s);

    const std::string paper = dir.read("receipts.prn").substr(first_paper.size());
    for (const std::string& line : {"Nr. " + cancellation + "  Prüfcode " +
                                        bookings_of(read_journal(dir / "quittung.jnl"))
                                            .back()
                                            .record.get("hash")
                                            .substr(0, 16) +
                                        "  STORNO\r\n",
                                    std::string("ENDBETRAG    -125.50 DM\r\n"),
                                    std::string("MINUS EINHUNDERTFÜNFUNDZWANZIG-----\r\n")}) {
        EXPECT_NE(paper.find(utf8_to_cp437(line)), std::string::npos)
            << line << readable_bytes(paper);
    }
    EXPECT_EQ(dir.read("quittung.dat"), settings) << "a cancellation saves no letterhead";

    const auto journal = read_journal(dir / "quittung.jnl");
    EXPECT_FALSE(verify_journal(journal, dir.path()).fault);
    const auto bookings = bookings_of(journal);
    ASSERT_EQ(bookings.size(), 2u);
    EXPECT_EQ(bookings[1].record.kind(), RecordKind::cancellation);
    EXPECT_EQ(bookings[1].record.get("cancels"), original);
    EXPECT_EQ(bookings[1].record.get("gross"), "-125.50");
    EXPECT_EQ(bookings[0].cancelled_by, cancellation);

    for (const std::string& number : {original, cancellation, this_year() + "-00009"}) {
        PtySession again(program_in(dir, velmora_program(), {"--cancel", number}));
        const auto status = again.wait_exit();
        ASSERT_TRUE(status) << number;
        EXPECT_EQ(status->code, 2) << number;
        EXPECT_NE(again.stderr_text().find("velmora: --cancel " + number + ": "), std::string::npos)
            << again.stderr_text();
    }
}

TEST(Books, ASmallBusinessFormHasNoRateToTypeAndShowsNoVat) {
    TempFolder dir;
    dir.write("quittung.dat", receipt_fixture_settings);
    dir.write("velmora.conf", "kleinunternehmer = yes\nprinter = receipts.prn\n");
    PtySession s(program_in(dir, velmora_b_program()));
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    EXPECT_EQ(s.screen().text(14, 65, 2), " 0");
    s.send("125.50");
    s.press(Key::enter);  // past the rate, straight to the payer
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 7); }))
        << s.screen().dump();
    print_one(s);
    ASSERT_TRUE(s.wait_settled(back_on_the_form)) << s.screen().dump();
    EXPECT_EQ(s.screen().text(13, 53, 8), "        ");
    EXPECT_EQ(s.screen().text(14, 53, 8), "        ");
    expect_esc_ends(s);
    const std::string paper = dir.read("receipts.prn");
    EXPECT_NE(paper.find(utf8_to_cp437("Gemäß ") + "\x1BR\x02@\x1BR"), std::string::npos) << paper;
    EXPECT_EQ(paper.find("MWST"), std::string::npos) << paper;
    EXPECT_EQ(paper.find("NETTOBETRAG"), std::string::npos) << paper;
}

}  // namespace
}  // namespace velmora::e2e
