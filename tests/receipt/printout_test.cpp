#include <gtest/gtest.h>

#include <string>

#include "receipt/escp_encoder.h"
#include "receipt/print_command.h"
#include "receipt/printout.h"
#include "tests/receipt/printed_receipt_fixture.h"
#include "tests/receipt/receipt_harness.h"

namespace velmora {
namespace {

using test::RecordingPrinter;

// One printed line as the items the printer channel sends whole.
using PrintedLine = std::vector<std::string>;

std::vector<PrintedLine> printed_lines(const ReceiptState& state, Layout layout) {
    std::vector<PrintedLine> lines;
    for (const StyledLine& line : receipt_lines(state, layout)) lines.push_back(escp_items(line));
    return lines;
}

// The fixture receipt after the calculation and the words, as the print
// command has it when the copies are printed.
class Printout : public ::testing::Test {
protected:
    ReceiptState state;
    RecordingPrinter port;
    // Declared after port, since members are built in this order and the channel is given the
    // port.
    PrinterChannel channel{port};

    void SetUp() override {
        test::fill_fixture_receipt(state);
        work_out_amounts(state, currencies::dm);
    }

    void print(Layout layout) { print_one_receipt(state, layout, channel); }
};

TEST_F(Printout, LayoutAIsPrintedByteForByte) {
    print(Layout::a);
    EXPECT_EQ(port.received, test::expected_fixture_receipt_a());
}

TEST_F(Printout, LayoutBIsPrintedByteForByte) {
    print(Layout::b);
    EXPECT_EQ(port.received, test::expected_fixture_receipt_b());
}

TEST_F(Printout, FullWidthTextsNeverBreakALine) {
    for (const Currency& currency : known_currencies) {
        work_out_amounts(state, currency);
        for (const Layout layout : {Layout::a, Layout::b}) {
            SCOPED_TRACE(currency.code);
            std::size_t longest = 0;
            for (const PrintedLine& line : printed_lines(state, layout)) {
                std::size_t printable = 0;
                for (const std::string& item : line) {
                    for (const char byte : item) {
                        printable += static_cast<unsigned char>(byte) >= 0x20;
                    }
                }
                longest = std::max(longest, printable);
            }
            EXPECT_EQ(longest, layout == Layout::a ? 78u : 69u);
        }
    }
}

TEST_F(Printout, InEuroOnlyTheThreeAmountLinesDiffer) {
    for (const Layout layout : {Layout::a, Layout::b}) {
        work_out_amounts(state, currencies::dm);
        const std::vector<PrintedLine> dm = printed_lines(state, layout);
        work_out_amounts(state, currencies::euro);
        const std::vector<PrintedLine> euro = printed_lines(state, layout);
        ASSERT_EQ(euro.size(), 31u);
        for (std::size_t i = 0; i < euro.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const bool amount_line = i + 1 == 8 || i + 1 == 9 || i + 1 == 11;
            if (!amount_line) {
                EXPECT_EQ(euro[i], dm[i]);
                continue;
            }
            // The last item, the amount picture, ends in " EUR" for " DM".
            ASSERT_EQ(euro[i].size(), dm[i].size());
            const std::string& dm_amount = dm[i].back();
            ASSERT_TRUE(dm_amount.ends_with(" DM")) << dm_amount;
            EXPECT_EQ(euro[i].back(), dm_amount.substr(0, dm_amount.size() - 3) + " EUR");
            EXPECT_EQ(PrintedLine(euro[i].begin(), euro[i].end() - 1),
                      PrintedLine(dm[i].begin(), dm[i].end() - 1));
        }
    }
}

TEST_F(Printout, PrintsTheGrossAmountAsTyped) {
    state.field(amount_text) = "99999.99";
    work_out_amounts(state, currencies::dm);
    print(Layout::a);
    EXPECT_NE(port.received.find("ENDBETRAG   99999.99 DM\r\n"), std::string::npos);
}

// Line 3 of layout A begins after line 1 (CR LF) and line 2 (8 + 61 + CR LF).
constexpr std::size_t line3_offset = 2 + 71;

// 16 blanks, 40 letters, a blank and 23 rule bytes make exactly 80, so the channel's own CR LF
// comes before the line's. The 17 bytes after it show that the next line starts normally.
TEST_F(Printout, AnUneditedFortyCharacterIssuerLineFillsLine3AndLeavesAnEmptyLine) {
    state.field(issuer_line1) = std::string(40, 'M');
    print(Layout::a);
    const std::string line3 = std::string(16, ' ') + "\x0F" + std::string(40, 'M') + "\x12 " +
                              std::string(23, '\xC4') + "\r\n" + "\r\n";
    EXPECT_EQ(port.received.substr(line3_offset, line3.size()), line3);
    EXPECT_EQ(port.received.substr(line3_offset + line3.size(), 17), std::string(16, ' ') + "\x0F");
}

// 16 + 41 = 57 printable bytes leave no room for the 24 of the blank and the rule, which move
// together: 57 + 24 = 81.
TEST_F(Printout, ALongerIssuerLineMovesTheRuleToANewLine) {
    state.field(issuer_line1) = std::string(41, 'M');
    print(Layout::a);
    const std::string line3 = std::string(16, ' ') + "\x0F" + std::string(41, 'M') + "\x12" +
                              "\r\n" + " " + std::string(23, '\xC4') + "\r\n";
    EXPECT_EQ(port.received.substr(line3_offset, line3.size()), line3);
}

TEST_F(Printout, AShortUneditedIssuerLineHasTheRuleCloseBehindIt) {
    state.field(issuer_line1) = "Morvex";
    print(Layout::a);
    const std::string line3 = std::string(16, ' ') +
                              "\x0F"
                              "Morvex\x12 " +
                              std::string(23, '\xC4') + "\r\n";
    EXPECT_EQ(port.received.substr(line3_offset, line3.size()), line3);
}

TEST_F(Printout, ZeroWordsPrintInCapitals) {
    state.field(amount_text) = "    0.50";
    work_out_amounts(state, currencies::dm);
    print(Layout::b);
    EXPECT_NE(port.received.find("\r\n                **NULL**-----\r\n"), std::string::npos);
}

}  // namespace
}  // namespace velmora
