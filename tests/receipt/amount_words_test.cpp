#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/cp437.h"
#include "receipt/amount_words.h"
#include "receipt/amounts_shown.h"
#include "receipt/print_command.h"
#include "tests/support/cell_text.h"
#include "tests/support/console/memory_presenter.h"

namespace velmora {
namespace {

struct WordsCase {
    std::int64_t whole_units;
    std::string words;  // UTF-8 here, CP437 in the program
    // Capitals as the form shows them; ß stays small and **null** stays as it is.
    std::string shown;
};

std::ostream& operator<<(std::ostream& out, const WordsCase& c) { return out << c.whole_units; }

class AmountInWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(AmountInWords, SpellsTheWorkedExample) {
    EXPECT_EQ(cp437_to_utf8(spell_amount(GetParam().whole_units)), GetParam().words);
}

// What the form shows from row 13, column 9: the words in capitals, going
// on in row 14 where they would reach the net amount at column 53.
std::string shown_words(const Console& console, std::size_t length) {
    // Row 13 has room for 44 cells, columns 9 to 52. The 52 letters for 27727 therefore split into
    // 44 here and 8 from column 9 of row 14.
    std::string text = test::text_at(console.cells(), 13, 9, std::min<std::size_t>(length, 44));
    if (length > 44) text += test::text_at(console.cells(), 14, 9, length - 44);
    return text;
}

class ShownOnTheForm : public ::testing::TestWithParam<WordsCase> {};

TEST_P(ShownOnTheForm, InCapitalsFromRow13Column9) {
    const WordsCase& c = GetParam();
    MemoryPresenter presenter;
    Console console(presenter);
    ReceiptState state;
    state.amount_words = spell_amount(c.whole_units);

    show_amounts(console, state.amounts, state.amount_words);

    EXPECT_EQ(cp437_to_utf8(state.amount_words), c.words);
    const std::string shown = utf8_to_cp437(c.shown);
    EXPECT_EQ(cp437_to_utf8(shown_words(console, shown.size())), c.shown);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int row = i < 44 ? 13 : 14;
        const int col = 9 + static_cast<int>(i % 44);
        EXPECT_EQ(console.at(row, col).attr, 0x7E) << "character " << i;
    }
    // Columns 53 on in row 13 keep what the net amount put there.
    EXPECT_EQ(test::text_at(console.cells(), 13, 53, 8), "    0.00");
}

// A one at the very end is "eine" (1, 101, 1001, 10001) but stays "ein" before "und", "hundert"
// and "tausend". The minus of -1234 leaves no trace in the words. 27727 and 99999 are long enough
// to go on in row 14.
const WordsCase form_examples[] = {
    WordsCase{1, "eine", "EINE"},
    WordsCase{7, "sieben", "SIEBEN"},
    WordsCase{11, "elf", "ELF"},
    WordsCase{16, "sechzehn", "SECHZEHN"},
    WordsCase{21, "einundzwanzig", "EINUNDZWANZIG"},
    WordsCase{30, "dreißig", "DREIßIG"},
    WordsCase{100, "einhundert", "EINHUNDERT"},
    WordsCase{101, "einhunderteine", "EINHUNDERTEINE"},
    WordsCase{111, "einhundertelf", "EINHUNDERTELF"},
    WordsCase{121, "einhunderteinundzwanzig", "EINHUNDERTEINUNDZWANZIG"},
    WordsCase{1000, "eintausend", "EINTAUSEND"},
    WordsCase{1001, "eintausendeine", "EINTAUSENDEINE"},
    WordsCase{1011, "eintausendelf", "EINTAUSENDELF"},
    WordsCase{10001, "zehntausendeine", "ZEHNTAUSENDEINE"},
    WordsCase{12345, "zwölftausenddreihundertfünfundvierzig",
              "ZWÖLFTAUSENDDREIHUNDERTFÜNFUNDVIERZIG"},
    WordsCase{21021, "einundzwanzigtausendeinundzwanzig", "EINUNDZWANZIGTAUSENDEINUNDZWANZIG"},
    WordsCase{27727, "siebenundzwanzigtausendsiebenhundertsiebenundzwanzig",
              "SIEBENUNDZWANZIGTAUSENDSIEBENHUNDERTSIEBENUNDZWANZIG"},
    WordsCase{99999, "neunundneunzigtausendneunhundertneunundneunzig",
              "NEUNUNDNEUNZIGTAUSENDNEUNHUNDERTNEUNUNDNEUNZIG"},
    WordsCase{-1234, "eintausendzweihundertvierunddreißig", "EINTAUSENDZWEIHUNDERTVIERUNDDREIßIG"},
    WordsCase{0, "**null**", "**null**"},
};

// Beyond what the form can give.
const WordsCase larger_examples[] = {
    WordsCase{1234567, "eine Million zweihundertvierunddreißigtausendfünfhundertsiebenundsechzig",
              "EINE MILLION ZWEIHUNDERTVIERUNDDREIßIGTAUSENDFÜNFHUNDERTSIEBENUNDSECHZIG"},
    WordsCase{2000000, "zwei Millionen ", "ZWEI MILLIONEN "},
    WordsCase{101000000, "einhunderteine Million ", "EINHUNDERTEINE MILLION "},
    WordsCase{1000000000, "eine Milliarde ", "EINE MILLIARDE "},
};

INSTANTIATE_TEST_SUITE_P(WorkedExamples, AmountInWords, ::testing::ValuesIn(form_examples));
// These go through spell_amount alone and are not drawn on the form.
INSTANTIATE_TEST_SUITE_P(LargerExamples, AmountInWords, ::testing::ValuesIn(larger_examples));
INSTANTIATE_TEST_SUITE_P(WorkedExamples, ShownOnTheForm, ::testing::ValuesIn(form_examples));

TEST(AmountInWords, ServesFifteenDigits) {
    EXPECT_EQ(cp437_to_utf8(spell_amount(1'000'000'000'000)), "eine Billion ");
    EXPECT_EQ(cp437_to_utf8(spell_amount(2002002002002)),
              "zwei Billionen zwei Milliarden zwei Millionen zweitausendzwei");
    EXPECT_EQ(cp437_to_utf8(spell_amount(999999999999999)),
              "neunhundertneunundneunzig Billionen neunhundertneunundneunzig Milliarden "
              "neunhundertneunundneunzig Millionen neunhundertneunundneunzigtausend"
              "neunhundertneunundneunzig");
    EXPECT_THROW(spell_amount(1'000'000'000'000'000), std::out_of_range);
}

TEST(SpellGroup, IsEmptyForZeroAndBlankFreeOtherwise) {
    EXPECT_EQ(spell_group(0), "");
    EXPECT_EQ(spell_group(1), "ein");
    EXPECT_EQ(spell_group(10), "zehn");
    EXPECT_EQ(spell_group(12), "zwölf");
    EXPECT_EQ(spell_group(20), "zwanzig");
    EXPECT_EQ(spell_group(97), "siebenundneunzig");
    EXPECT_EQ(spell_group(200), "zweihundert");
    EXPECT_EQ(spell_group(999), "neunhundertneunundneunzig");
}

// The words come from the whole-DM part of the amount field as the
// calculation left it: no cents, no sign.
TEST(SpellAmount, SpellsTheWholeDmOfTheAmountField) {
    const struct {
        std::string amount_text;
        std::string shown;
    } cases[] = {
        {"   12.99", "ZWÖLF"},
        {"-1234.00", "EINTAUSENDZWEIHUNDERTVIERUNDDREIßIG"},
        {"    0.50", "**null**"},
        {"", "**null**"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("amount \"" + c.amount_text + "\"");
        MemoryPresenter presenter;
        Console console(presenter);
        ReceiptState state;
        state.field(amount_text) = c.amount_text;
        state.field(vat_rate) = "15";
        work_out_amounts(state, currencies::dm);
        show_amounts(console, state.amounts, state.amount_words);
        const std::string shown = utf8_to_cp437(c.shown);
        EXPECT_EQ(cp437_to_utf8(test::text_at(console.cells(), 13, 9, shown.size())), c.shown);
        EXPECT_EQ(console.at(13, 9 + static_cast<int>(shown.size())), Cell{});
    }
}

}  // namespace
}  // namespace velmora
