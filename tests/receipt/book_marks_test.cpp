// What the books add to the paper, byte for byte in both layouts: the
// number and check code below the title, the tax number below the
// letterhead, the § 19 note instead of net and VAT; every other line stays
// as the receipt without them prints it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp437.h"
#include "receipt/main_loop.h"
#include "receipt/print_command.h"
#include "tests/receipt/printed_receipt_fixture.h"
#include "tests/receipt/receipt_harness.h"
#include "tests/support/cell_text.h"
#include "tests/support/recording_printer.h"

namespace velmora {
namespace {

using Lines = std::vector<std::string>;

// A printout's lines, each with its CR LF.
Lines lines_of(const std::string& printout) {
    Lines lines;
    for (std::size_t start = 0; start < printout.size();) {
        const std::size_t end = printout.find("\r\n", start) + 2;
        lines.push_back(printout.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

std::string printed(Layout layout, const PaperMarks& marks) {
    ReceiptState state;
    test::fill_fixture_receipt(state);
    work_out_amounts(state, currencies::dm);
    test::RecordingPrinter port;
    PrinterChannel channel(port);
    print_one_receipt(state, layout, channel, marks);
    return port.received;
}

Lines unmarked(Layout layout) {
    return lines_of(layout == Layout::a ? test::expected_fixture_receipt_a()
                                        : test::expected_fixture_receipt_b());
}

PaperMarks numbered(const std::string& number, const std::string& code) {
    PaperMarks marks;
    marks.number = number;
    marks.check_code = code;
    return marks;
}

const std::string number_line =
    utf8_to_cp437("                Nr. 2027-00042  Prüfcode 3f9c0a17d2e4b581\r\n");

TEST(BookMarks, ANumberedReceiptHasItsNumberAndCodeBelowTheTitle) {
    for (const Layout layout : {Layout::a, Layout::b}) {
        Lines expected = unmarked(layout);
        expected.insert(expected.begin() + 4, number_line);
        EXPECT_EQ(printed(layout, numbered("2027-00042", "3f9c0a17d2e4b581")), joined(expected));
    }
}

TEST(BookMarks, ACancellationSaysSoOnItsNumberLine) {
    Lines expected = unmarked(Layout::a);
    expected.insert(expected.begin() + 4,
                    utf8_to_cp437("                Nr. 2027-00043  Prüfcode 0123456789abcdef  "
                                  "STORNO\r\n"));
    PaperMarks marks = numbered("2027-00043", "0123456789abcdef");
    marks.cancellation = true;
    EXPECT_EQ(printed(Layout::a, marks), joined(expected));
}

TEST(BookMarks, TheTaxNumberStandsBelowTheLetterheadAsTheLetterheadIsPrinted) {
    PaperMarks marks = numbered("2027-00042", "3f9c0a17d2e4b581");
    marks.tax_number = "12/345/67890";
    Lines a = unmarked(Layout::a);
    a.insert(a.begin() + 4, number_line);
    a.insert(a.begin() + 6, "                \x0FSteuernummer: 12/345/67890\x12\r\n");
    EXPECT_EQ(printed(Layout::a, marks), joined(a));
    Lines b = unmarked(Layout::b);
    b.insert(b.begin() + 4, number_line);
    b.insert(b.begin() + 6, "        Steuernummer: 12/345/67890\r\n");
    EXPECT_EQ(printed(Layout::b, marks), joined(b));
}

TEST(BookMarks, ASmallBusinessPrintsTheNoteWithTheGermanSectionSignInsteadOfNetAndVat) {
    // ä and ß in code page 437; the § is "@" in the printer's German set.
    const std::string note = "                Gem\x84\xE1 " +
                             std::string("\x1BR\x02@\x1BR\x00", 7) +
                             " 19 UStG wird keine Umsatzsteuer berechnet.\r\n";
    PaperMarks marks;
    marks.small_business = true;
    for (const Layout layout : {Layout::a, Layout::b}) {
        Lines expected = unmarked(layout);
        ASSERT_NE(expected[7].find("NETTOBETRAG"), std::string::npos);
        ASSERT_NE(expected[8].find("MWST"), std::string::npos);
        expected[7] = note;
        expected[8] = "\r\n";
        EXPECT_EQ(printed(layout, marks), joined(expected));
    }
}

// More than 250 euros is no small-amount invoice: without a tax number the
// form says so after the print, once; with one, or at 250 euros, it does not.
TEST(BookMarks, AReceiptOfMoreThan250EurosWithoutATaxNumberIsToldOnce) {
    struct Case {
        const char* amount;
        const char* tax_number;
        bool told;
    };
    for (const Case& c : {Case{"  250.01", "", true}, Case{"  250.00", "", false},
                          Case{"99999.99", "12/345/67890", false}}) {
        SCOPED_TRACE(c.amount);
        test::ReceiptHarness h;
        h.context.currency = currencies::euro;
        h.context.books.tax_number = c.tax_number;
        build_main_screen(h.state, h.context);
        h.state.field(amount_text) = c.amount;
        h.presenter.add_text("1");
        h.presenter.add_keys({Key::character(keys::enter)});
        h.presenter.add_wait();
        if (c.told) h.presenter.add_keys({Key::character('x')});
        print_command(h.state, h.context);
        EXPECT_EQ(h.presenter.keys_left(), 0u);
        const std::string shown =
            cp437_to_utf8(test::text_at(h.presenter.last_presented(), 12, 13, 56));
        EXPECT_EQ(shown.starts_with("Über 250 EUR ist dies keine Kleinbetragsrechnung;"), c.told)
            << shown;
    }
}

TEST(BookMarks, NoMarksPrintTheReceiptOfToday) {
    EXPECT_EQ(printed(Layout::a, {}), test::expected_fixture_receipt_a());
    EXPECT_EQ(printed(Layout::b, {}), test::expected_fixture_receipt_b());
}

}  // namespace
}  // namespace velmora
