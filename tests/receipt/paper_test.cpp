// The print command checked against the printed receipt as the layout tables
// give it: every expected byte is written out here, CP437 escapes included,
// so nothing is taken from the code that prints.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "receipt/main_loop.h"
#include "receipt/payer_list.h"
#include "receipt/print_command.h"
#include "tests/receipt/receipt_harness.h"
#include "tests/support/settings_fixture.h"

namespace velmora {
namespace {

using test::default_settings;
using test::read_bytes;
using test::write_bytes;

std::string sp(std::size_t n) { return std::string(n, ' '); }

const std::string crlf = "\r\n";
const std::string si = "\x0F";   // condensed print on
const std::string dc2 = "\x12";  // condensed print off
// "        ─────...─" (8 spaces and 61 "─")
const std::string rule = sp(8) + std::string(61, '\xC4');
// " ───────────────────────" (a space and 23 "─")
const std::string head_rule_a = " " + std::string(23, '\xC4');
// The rule of layout B lacks the leading blank of layout A's, so it joins the issuer text
// directly.
const std::string head_rule_b(23, '\xC4');
// The underline covers columns 48 to 58: eight for the amount, a blank and the two letters of DM.
// With EUR the text runs one column further, and the underline stays as long as it is.
const std::string single_under = sp(47) + std::string(11, '\xC4');
const std::string double_under = sp(47) + std::string(11, '\xCD');

// The receipt program's first main screen (default settings, never edited),
// with the amount and the rate as the form editor would hold them.
class OnPaper : public ::testing::Test {
protected:
    // Each test gets a harness of its own, so the bytes received and the payer list start out
    // empty.
    test::ReceiptHarness h;

    void SetUp() override { build_main_screen(h.state, h.context); }

    // F3, with this typed at the copies prompt and Enter.
    void print(std::string_view copies, Layout layout = Layout::a) {
        // The layout is set on every call, so one chosen by an earlier call in the same test does
        // not linger.
        h.context.layout = layout;
        h.presenter.add_text(copies);
        // The keys have to be queued before print_command runs, because it asks for the copies
        // itself and reads them from the presenter.
        h.presenter.add_keys({Key::character(keys::enter)});
        print_command(h.state, h.context);
    }

    // The printed lines of the first copy, line 1 at index 0.
    std::vector<std::string> printed_lines() const {
        // Splits everything received at CR LF; the view moves along the printer's buffer and each
        // line is copied out. Empty lines are kept, so index and line number stay in step. Text
        // after the last CR LF is left out.
        std::vector<std::string> lines;
        std::string_view rest = h.printer.received;
        for (std::size_t end; (end = rest.find(crlf)) != std::string_view::npos;) {
            lines.emplace_back(rest.substr(0, end));
            rest.remove_prefix(end + 2);
        }
        return lines;
    }
};

// --- A receipt of unedited default texts, byte for byte -------------------

// 27727 gives the longest words the form can give (52 characters). The
// net amount is 2772700 / 1.15 = 2411043.47... pfennigs, the VAT the rest.
const std::string words_27727 = "SIEBENUNDZWANZIGTAUSENDSIEBENHUNDERTSIEBENUNDZWANZIG";

// Lines 8, 9 and 11, which hold the amounts and the currency.
struct AmountLines {
    std::string net, vat, gross;
};

// The three amounts must add up: 24110.43 + 3616.57 = 27727.00. The amount's eight places start in
// column 48 on each line, whatever the length of the label.
const AmountLines amounts_27727_dm{
    "                                 NETTOBETRAG   24110.43 DM",
    "                                    15% MWST    3616.57 DM",
    "                                   ENDBETRAG   27727.00 DM",
};
// 2772700 / 1.19 is exactly 2330000 pfennigs.
const AmountLines amounts_27727_euro{
    "                                 NETTOBETRAG   23300.00 EUR",
    "                                    19% MWST    4427.00 EUR",
    "                                   ENDBETRAG   27727.00 EUR",
};

std::string default_receipt_a(const AmountLines& amounts) {
    return crlf +                                                                        //  1
           rule + crlf +                                                                 //  2
           sp(16) + si + "Morvex" + dc2 + head_rule_a + crlf +                           //  3
           sp(16) + si + "SOFTWARE" + dc2 + "      Q U I T T U N G" + crlf +             //  4
           sp(16) + si + "LINDHAFEN" + dc2 + head_rule_a + crlf +                        //  5
           rule + crlf +                                                                 //  6
           crlf +                                                                        //  7
           amounts.net + crlf +                                                          //  8
           amounts.vat + crlf +                                                          //  9
           single_under + crlf +                                                         // 10
           amounts.gross + crlf +                                                        // 11
           double_under + crlf +                                                         // 12
           rule + crlf +                                                                 // 13
           sp(16) + si + "Betrag in Worten" + dc2 + crlf +                               // 14
           sp(16) + words_27727 + "-----" + crlf +                                       // 15
           rule + crlf +                                                                 // 16
           sp(16) + si + "Erhalten von:" + dc2 + crlf +                                  // 17
           sp(16) + crlf +                                                               // 18
           rule + crlf +                                                                 // 19
           sp(16) + si + "Erhalten f\x81r:" + dc2 + crlf +                               // 20
           sp(16) + crlf +                                                               // 21
           rule + crlf +                                                                 // 22
           crlf +                                                                        // 23
           sp(16) + si + "Ort/Datum:" + dc2 + crlf +                                     // 24
           sp(16) + "Lindhafen" + crlf +                                                 // 25
           sp(16) + "07.03.1995" + "                    _____________________" + crlf +  // 26
           sp(47) + si + "Stempel/Unterschrift" + dc2 + crlf +                           // 27
           rule + crlf +                                                                 // 28
           crlf + crlf + crlf;                                                           // 29-31
}

// Layout B has the same 31 lines but no condensed print. The issuer lines start after 8 blanks
// instead of 16, and the rule or title follows the issuer text without a gap, which is why
// SOFTWARE and the title run together.
std::string default_receipt_b(const AmountLines& amounts) {
    return crlf +                                                                          //  1
           rule + crlf +                                                                   //  2
           "        Morvex" + head_rule_b + crlf +                                         //  3
           "        SOFTWAREQ U I T T U N G" + crlf +                                      //  4
           "        LINDHAFEN" + head_rule_b + crlf +                                      //  5
           rule + crlf +                                                                   //  6
           crlf +                                                                          //  7
           amounts.net + crlf +                                                            //  8
           amounts.vat + crlf +                                                            //  9
           single_under + crlf +                                                           // 10
           amounts.gross + crlf +                                                          // 11
           double_under + crlf +                                                           // 12
           rule + crlf +                                                                   // 13
           "                Betrag in Worten" + crlf +                                     // 14
           sp(16) + words_27727 + "-----" + crlf +                                         // 15
           rule + crlf +                                                                   // 16
           "                Erhalten von:" + crlf +                                        // 17
           sp(16) + crlf +                                                                 // 18
           rule + crlf +                                                                   // 19
           "                Erhalten f\x81r:" + crlf +                                     // 20
           sp(16) + crlf +                                                                 // 21
           rule + crlf +                                                                   // 22
           crlf +                                                                          // 23
           "                Ort/Datum:" + crlf +                                           // 24
           sp(16) + "Lindhafen" + crlf +                                                   // 25
           sp(16) + "07.03.1995" + "                    _____________________" + crlf +    // 26
           "                                               Stempel/Unterschrift" + crlf +  // 27
           rule + crlf +                                                                   // 28
           crlf + crlf + crlf;                                                             // 29-31
}

// Date in 1 to 10, four blanks, the empty payer and a whole zone of 14
// blanks: the amount starts in column 29.
const std::string entry_27727 = "07.03.1995" + sp(18) + "27727.00 DM\r\n";

struct DefaultReceipt {
    const char* name;
    Layout layout;
    Currency currency;
    std::string receipt;  // one copy, without the closing printer line
    // Sent once after the last copy: ESC @ in layout A, a form feed in layout B, each with CR LF.
    std::string closing;
    std::string entry;  // 67 characters before CR LF in DM, 68 in euro
};

void PrintTo(const DefaultReceipt& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter, as the Test base already comes from OnPaper;
// TestWithParam would bring in a second one.
class DefaultTextsOnPaper : public OnPaper, public ::testing::WithParamInterface<DefaultReceipt> {};

TEST_P(DefaultTextsOnPaper, PrintByteForByteWithThePayerEntry) {
    const DefaultReceipt& c = GetParam();
    h.context.currency = c.currency;
    build_main_screen(h.state, h.context);  // the currency's starting rate
    h.state.field(amount_text) = "27727.00";
    h.context.layout = c.layout;
    h.presenter.add_text("1");
    h.presenter.add_keys({Key::character(keys::enter)});
    // Above 250 euros a window says it is no small-amount invoice; a key closes it.
    if (c.currency == currencies::euro) {
        h.presenter.add_wait();
        h.presenter.add_keys({Key::character('x')});
    }
    print_command(h.state, h.context);
    EXPECT_EQ(h.printer.received, c.receipt + c.closing);
    EXPECT_EQ(read_bytes(h.context.settings_file), default_settings);
    EXPECT_EQ(read_bytes(h.context.payer_list_file), c.entry);
}

INSTANTIATE_TEST_SUITE_P(
    LayoutsAndCurrencies, DefaultTextsOnPaper,
    ::testing::Values(DefaultReceipt{"LayoutADm", Layout::a, currencies::dm,
                                     default_receipt_a(amounts_27727_dm), "\x1B@\r\n", entry_27727},
                      DefaultReceipt{"LayoutAEuro", Layout::a, currencies::euro,
                                     default_receipt_a(amounts_27727_euro), "\x1B@\r\n",
                                     "07.03.1995" + sp(18) + "27727.00 EUR\r\n"},
                      DefaultReceipt{"LayoutBDm", Layout::b, currencies::dm,
                                     default_receipt_b(amounts_27727_dm), "\x0C\r\n", entry_27727},
                      DefaultReceipt{"LayoutBEuro", Layout::b, currencies::euro,
                                     default_receipt_b(amounts_27727_euro), "\x0C\r\n",
                                     "07.03.1995" + sp(18) + "27727.00 EUR\r\n"}),
    [](const testing::TestParamInfo<DefaultReceipt>& param_info) {
        return std::string(param_info.param.name);
    });

TEST_F(OnPaper, ThreeCopiesFollowEachOtherAndOneClosingLineEndsThem) {
    h.state.field(amount_text) = "27727.00";
    print("3", Layout::b);
    EXPECT_EQ(h.printer.received, default_receipt_b(amounts_27727_dm) +
                                      default_receipt_b(amounts_27727_dm) +
                                      default_receipt_b(amounts_27727_dm) + "\x0C\r\n");
    // All copies go out in a single job, and the payer list gets one entry for the print, not one
    // per copy.
    EXPECT_EQ(h.printer.jobs, 1);
    EXPECT_EQ(read_bytes(h.context.payer_list_file), entry_27727);
}

// --- Every amount case of the calculation, on paper ------------------------

struct PaperAmounts {
    std::string amount_text;
    std::string vat_rate;
    std::string net;    // line 8
    std::string vat;    // line 9
    std::string gross;  // line 11: the field read again at 64 bits
    std::string words;  // line 15, in capitals
};

// gtest finds this through the namespace of the type and uses it to show the case in a failure;
// without it the struct would appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const PaperAmounts& c) {
    return out << "amount \"" << c.amount_text << "\" rate \"" << c.vat_rate << '"';
}

class AmountsOnPaper : public OnPaper, public ::testing::WithParamInterface<PaperAmounts> {};

TEST_P(AmountsOnPaper, LinesEightToFifteenHoldThePictures) {
    const PaperAmounts& c = GetParam();
    h.state.field(amount_text) = c.amount_text;
    h.state.field(vat_rate) = c.vat_rate;
    print("1");
    const std::vector<std::string> lines = printed_lines();
    // With fewer than 15 lines the indices below would run past the end, so the test stops here.
    ASSERT_GE(lines.size(), 15u);
    EXPECT_EQ(lines[7], "                                 NETTOBETRAG   " + c.net + " DM");
    // The rate is printed as the field holds it: " 7" keeps its blank, and the percent sign stays
    // in its column.
    EXPECT_EQ(lines[8],
              "                                    " + c.vat_rate + "% MWST   " + c.vat + " DM");
    EXPECT_EQ(lines[10], "                                   ENDBETRAG   " + c.gross + " DM");
    EXPECT_EQ(lines[14], "                " + c.words + "-----");
}

const std::string words_99999 = "NEUNUNDNEUNZIGTAUSENDNEUNHUNDERTNEUNUNDNEUNZIG";

// The net is gross / (1 + rate / 100), rounded to pfennigs, and the VAT is the remainder: 10.00 /
// 1.07 is about 9.346, which gives 9.35 and leaves 0.65. With the rate -9 the divisor is 0.91, so
// the net of 109890.10 exceeds the gross and the VAT turns negative. A blank rate counts as 0. The
// words name the whole part only, so 0.01 reads like zero, and they drop the minus sign.
INSTANTIATE_TEST_SUITE_P(
    CalculationCases, AmountsOnPaper,
    ::testing::Values(
        PaperAmounts{"  100.00", "15", "   86.96", "   13.04", "  100.00", "EINHUNDERT"},
        PaperAmounts{"   10.00", " 7", "    9.35", "    0.65", "   10.00", "ZEHN"},
        // "FÜNFHUNDERTACHTZEHN"
        PaperAmounts{"  518.72", " 7", "  484.79", "   33.93", "  518.72",
                     "F\x9A"
                     "NFHUNDERTACHTZEHN"},
        PaperAmounts{"99999.99", "15", "86956.51", "13043.48", "99999.99", words_99999},
        // "ZWÖLF"; the blank in the cents ends the number on paper too.
        PaperAmounts{"   12. 5", "15", "   10.43", "    1.57", "   12.00", "ZW\x99LF"},
        PaperAmounts{"", "15", "    0.00", "    0.00", "    0.00", "**NULL**"},
        PaperAmounts{"     .  ", "15", "    0.00", "    0.00", "    0.00", "**NULL**"},
        PaperAmounts{"  100.00", "  ", "  100.00", "    0.00", "  100.00", "EINHUNDERT"},
        PaperAmounts{"   -1.00", "15", "   -0.87", "   -0.13", "   -1.00", "EINE"},
        // The overflow form is written in full, the line two characters longer.
        PaperAmounts{"99999.99", "-9", "%109890.10", "-9890.11", "99999.99", words_99999},
        PaperAmounts{"    1.00", "99", "    0.50", "    0.50", "    1.00", "EINE"},
        PaperAmounts{"    0.01", "15", "    0.01", "    0.00", "    0.01", "**NULL**"}));

// --- Every words example the form can give, on paper ----------------------

struct PaperWords {
    std::string amount_text;
    std::string words;
};

std::ostream& operator<<(std::ostream& out, const PaperWords& c) {
    return out << "amount \"" << c.amount_text << '"';
}

class WordsOnPaper : public OnPaper, public ::testing::WithParamInterface<PaperWords> {};

TEST_P(WordsOnPaper, LineFifteenHoldsTheWordsInCapitals) {
    h.state.field(amount_text) = GetParam().amount_text;
    print("1", Layout::b);
    const std::vector<std::string> lines = printed_lines();
    ASSERT_GE(lines.size(), 15u);
    EXPECT_EQ(lines[14], "                " + GetParam().words + "-----");
}

// One is EINE at the end of a number but EIN before UND, HUNDERT and TAUSEND: 101 gives
// EINHUNDERTEINE, 121 gives EINHUNDERTEINUNDZWANZIG. 11 keeps its own word after hundreds and
// thousands. Cents are cut, not rounded, so 12.99 is still twelve.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, WordsOnPaper,
    ::testing::Values(
        PaperWords{"    1.00", "EINE"}, PaperWords{"    7.00", "SIEBEN"},
        PaperWords{"   11.00", "ELF"}, PaperWords{"   16.00", "SECHZEHN"},
        PaperWords{"   21.00", "EINUNDZWANZIG"},
        PaperWords{"   30.00", "DREI\xE1IG"},  // "DREIßIG": ß stays
        PaperWords{"  100.00", "EINHUNDERT"}, PaperWords{"  101.00", "EINHUNDERTEINE"},
        PaperWords{"  111.00", "EINHUNDERTELF"}, PaperWords{"  121.00", "EINHUNDERTEINUNDZWANZIG"},
        PaperWords{" 1000.00", "EINTAUSEND"}, PaperWords{" 1001.00", "EINTAUSENDEINE"},
        PaperWords{" 1011.00", "EINTAUSENDELF"}, PaperWords{"10001.00", "ZEHNTAUSENDEINE"},
        // "ZWÖLFTAUSENDDREIHUNDERTFÜNFUNDVIERZIG"
        PaperWords{"12345.00", "ZW\x99LFTAUSENDDREIHUNDERTF\x9ANFUNDVIERZIG"},
        PaperWords{"21021.00", "EINUNDZWANZIGTAUSENDEINUNDZWANZIG"},
        PaperWords{"27727.00", words_27727}, PaperWords{"99999.00", words_99999},
        // No sign word: "EINTAUSENDZWEIHUNDERTVIERUNDDREIßIG"
        PaperWords{"-1234.00", "EINTAUSENDZWEIHUNDERTVIERUNDDREI\xE1IG"},
        PaperWords{"    0.50", "**NULL**"}, PaperWords{"   12.99", "ZW\x99LF"}));

// --- The line rule on settings lines longer than their fields -------------

TEST_F(OnPaper, ATitleItemThatWouldPassColumn80GoesToANewLine) {
    // Line 4 of layout A: 16 + 50 printable, then the item 0x12, 6 spaces and
    // the title (22 bytes) would end at 88.
    h.state.field(issuer_line2) = std::string(50, 'x');
    print("1");
    // The CR LF goes out before the whole item. Since dc2 is the first byte of that item, the
    // break comes while condensed print is still on, and the title keeps its six blanks on the new
    // line.
    const std::string line4 =
        sp(16) + si + std::string(50, 'x') + crlf + dc2 + "      Q U I T T U N G" + crlf;
    EXPECT_NE(h.printer.received.find(head_rule_a + crlf + line4 + sp(16) + si + "LINDHAFEN"),
              std::string::npos);
}

TEST_F(OnPaper, AnItemLongerThanALineIsBrokenAtThe80thByte) {
    // Line 3 of layout B is one item: 8 + 60 + 23 = 91 bytes, more than a
    // line, so no CR LF goes first and the 80th byte brings one.
    h.state.field(issuer_line1) = std::string(60, 'x');
    print("1", Layout::b);
    const std::string line3 = sp(8) + std::string(60, 'x') + std::string(12, '\xC4') + crlf +
                              std::string(11, '\xC4') + crlf;
    EXPECT_NE(h.printer.received.find(rule + crlf + line3 + "        SOFTWARE"), std::string::npos);
}

TEST_F(OnPaper, AnIssuerLineOf49FillsLayoutBLine3AndLeavesAnEmptyLine) {
    h.state.field(issuer_line3) = std::string(49, 'x');
    print("1", Layout::b);
    const std::string line5 = sp(8) + std::string(49, 'x') + head_rule_b + crlf + crlf;
    EXPECT_NE(h.printer.received.find("Q U I T T U N G" + crlf + line5 + rule + crlf),
              std::string::npos);
}

TEST_F(OnPaper, ALongPlaceGoesToTheLineAfterItsIndent) {
    // Line 25: the 16 spaces, then a place of 70 that would end at 86.
    h.state.field(place) = std::string(70, 'p');
    print("1");
    // The indent and the place are separate items. The indent is already out when the place turns
    // out not to fit, so it stays alone on its line and the place starts in column 1.
    const std::string line25 = sp(16) + crlf + std::string(70, 'p') + crlf;
    EXPECT_NE(
        h.printer.received.find(si + "Ort/Datum:" + dc2 + crlf + line25 + sp(16) + "07.03.1995"),
        std::string::npos);
}

// --- The payer list's Ctrl-Z window at its edges ---------------------------

const std::string some_entry = "07.03.1995" + sp(18) + "   10.00 DM\r\n";

TEST_F(OnPaper, ACtrlZ256BytesFromTheEndIsWrittenOver) {
    const std::string old = "\x1A" + std::string(253, 'x') + "\r\n";  // 256 bytes
    write_bytes(h.context.payer_list_file, old);
    h.state.field(amount_text) = "   10.00";
    work_out_amounts(h.state, currencies::dm);
    append_payer_entry(h.state, h.context.payer_list_file);
    EXPECT_EQ(read_bytes(h.context.payer_list_file).substr(0, some_entry.size()), some_entry);
}

TEST_F(OnPaper, ACtrlZ257BytesFromTheEndStaysBehindTheEntry) {
    const std::string old = "\x1A" + std::string(254, 'x') + "\r\n";  // 257 bytes
    write_bytes(h.context.payer_list_file, old);
    h.state.field(amount_text) = "   10.00";
    work_out_amounts(h.state, currencies::dm);
    append_payer_entry(h.state, h.context.payer_list_file);
    EXPECT_EQ(read_bytes(h.context.payer_list_file), some_entry + old);
}

}  // namespace
}  // namespace velmora
