// The receipt form as the program builds it: where each field and label
// stands, against the golden screens, its colours, and how the form editor
// takes keys on it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/cp437.h"
#include "receipt/main_loop.h"
#include "tests/receipt/receipt_harness.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/console/memory_presenter.h"
#include "tests/support/temp_folder.h"

namespace velmora {
namespace {

using test::key_script;
using test::text_at;

test::GoldenScreen read_golden(std::string_view name) {
    return test::parse_golden(
        test::read_bytes(std::string(VELMORA_TEST_FIXTURES) + "/" + std::string(name)));
}

// The main screen right after it is built, and with each field's cells
// showing the field's number.
const test::GoldenScreen& main_screen() {
    static const test::GoldenScreen golden = read_golden("main_screen.txt");
    return golden;
}
const test::GoldenScreen& form_fields() {
    static const test::GoldenScreen golden = read_golden("form_fields.txt");
    return golden;
}

// Failure text: the cells that differ, one a line.
std::string differences(const ScreenBuffer& cells, const test::GoldenScreen& screen) {
    std::string out;
    for (const std::string& line : test::golden_differences(cells, screen)) out += line + '\n';
    return out;
}

// The receipt program's main screen, built twice so that the settings file
// exists and editing starts in the amount.
class ReceiptForm : public ::testing::Test {
protected:
    ReceiptForm() {
        build_main_screen(h.state, h.context);
        build_main_screen(h.state, h.context);
    }

    // Edits the form from field start with the keys of script.
    void edit(std::string_view script, int start) {
        for (const Key& key : key_script(script)) h.presenter.add_keys({key});
        end = h.toolkit.edit_form(h.state.form, start, receipt_form_options(h.context));
        field = end.field;
        EXPECT_EQ(h.presenter.keys_left(), 0u);
    }

    std::string& value(Field f) { return h.state.field(f); }
    const ScreenBuffer& cells() const { return h.console.cells(); }

    test::ReceiptHarness h;
    int field = amount_text;
    FormEnd end{};
};

TEST_F(ReceiptForm, TheLabelsAndWindowsAreTheMainScreens) {
    EXPECT_EQ(differences(cells(), main_screen()), "");
}

TEST_F(ReceiptForm, EachFieldStandsWhereTheGoldenScreenShowsIt) {
    for (std::size_t i = 0; i < h.state.form.size(); ++i) {
        FormField& f = h.state.form[i];
        f.value = std::string(f.mask.size(), static_cast<char>('0' + (i + 1) % 10));
    }
    edit("{Esc}", issuer_line1);
    EXPECT_EQ(differences(cells(), form_fields()), "");
}

TEST_F(ReceiptForm, EveryFieldShowsItsTextInItsColourAfterEditing) {
    value(payer) = "Erika";
    value(purpose) = "Miete";
    std::string round;  // through all ten fields, back to the amount
    for (int i = 0; i < field_count; ++i) round += "{Down}";
    edit(round + "{Esc}", amount_text);
    EXPECT_EQ(field, amount_text);
    for (const FormField& f : h.state.form) {
        SCOPED_TRACE(f.value);
        EXPECT_EQ(text_at(cells(), f.row, f.col, f.value.size()), f.value);
    }
    // No cell keeps the edit colour: each is in the main screen's colour.
    for (int row = 1; row <= screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
            const char letter =
                main_screen()
                    .attrs[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
            ASSERT_EQ(cells().at(row, col).attr, main_screen().legend.at(letter))
                << row << ", " << col;
        }
    }
}

TEST_F(ReceiptForm, TypingAnAmountIntoTheEmptyField) {
    edit("125{F3}", amount_text);
    EXPECT_EQ(value(amount_text), "  125.  ");
    EXPECT_EQ(field, amount_text);
    EXPECT_EQ(end.key, Key::scan(keys::f3));
    EXPECT_EQ(text_at(cells(), 15, 53, 8), "  125.  ");
    EXPECT_EQ(cells().at(15, 53).attr, 0x7E);
}

TEST_F(ReceiptForm, LettersAreNotTakenByTheAmount) {
    edit("1x2y,5z{F3}", amount_text);
    EXPECT_EQ(value(amount_text), "   12.50");
}

TEST_F(ReceiptForm, TheTitleTakesCapitals) {
    edit("{CtrlY}\x84rger{F4}", receipt_title);  // ärger
    EXPECT_EQ(value(receipt_title), "\x8ERGER          ");
    EXPECT_EQ(text_at(cells(), 9, 53, 5), "\x8ERGER");
    EXPECT_EQ(cells().at(9, 53).attr, 0x74);
    EXPECT_EQ(end.key, Key::scan(keys::f4));
}

TEST_F(ReceiptForm, TheDateIsFilledWithZeros) {
    edit("8.3.1996{Esc}", receipt_date);
    EXPECT_EQ(value(receipt_date), "08.03.1996");
    value(receipt_date) = "07.03.1995";
    edit("0803199{Esc}", receipt_date);
    EXPECT_EQ(value(receipt_date), "08.03.0199");
}

TEST_F(ReceiptForm, AClickOnThePointLeadsToThePfennigs) {
    h.presenter.add_keys({Key::click(15, 58)});
    edit("5{F3}", issuer_line1);
    EXPECT_EQ(field, amount_text);
    EXPECT_EQ(value(amount_text), "     .50");
    EXPECT_EQ(value(issuer_line1), "Morvex" + std::string(32, ' '));
}

TEST_F(ReceiptForm, EnterRunsThroughTheFieldsInListOrder) {
    struct Case {
        int start;
        std::string_view keys;
        int ends_in;
    };
    for (const Case& c : std::vector<Case>{{amount_text, "{Enter}", vat_rate},
                                           {vat_rate, "{Enter}", payer},
                                           {receipt_date, "{Enter}", issuer_line1},
                                           {issuer_line1, "{Up}", receipt_date},
                                           {amount_text, "{PgUp}", issuer_line1},
                                           {amount_text, "{PgDn}", receipt_date}}) {
        SCOPED_TRACE(c.keys);
        edit(std::string(c.keys) + "{Esc}", c.start);
        EXPECT_EQ(field, c.ends_in);
    }
}

TEST_F(ReceiptForm, FieldsEnteredAreHeldAtTheirMasksWidth) {
    edit("{Down}{Down}{Down}{Down}{Down}{Down}{Esc}", amount_text);  // 5 to 10, then 1
    EXPECT_EQ(field, issuer_line1);
    EXPECT_EQ(value(amount_text), "     .  ");
    EXPECT_EQ(value(issuer_line1), "Morvex" + std::string(32, ' '));
    EXPECT_EQ(value(place), "Lindhafen" + std::string(16, ' '));
    EXPECT_EQ(value(issuer_line2), "SOFTWARE");  // not entered
}

// --- The amount labels and the rate field in each currency ----------------

struct CurrencyForm {
    Currency currency;
    std::string_view net, vat, gross;  // the labels from column 62
    int rate_col;
    std::string_view rate;  // the rate each main screen starts with
};

std::ostream& operator<<(std::ostream& out, const CurrencyForm& c) {
    return out << c.net.substr(0, c.net.find(' '));
}

class CurrencyOnTheForm : public ::testing::TestWithParam<CurrencyForm> {};

TEST_P(CurrencyOnTheForm, TheLabelsNameItAndTheRateStandsOneBlankAfterIt) {
    const CurrencyForm& c = GetParam();
    test::ReceiptHarness h;
    h.context.currency = c.currency;
    build_main_screen(h.state, h.context);
    const ScreenBuffer& cells = h.console.cells();
    const std::string rows[] = {std::string(c.net), std::string(c.vat), std::string(c.gross)};
    for (int row = 13; row <= 15; ++row) {
        const std::string& label = rows[row - 13];
        EXPECT_EQ(text_at(cells, row, 62, label.size()), label);
        // Red on light grey up to the last letter, inside the form window.
        for (int col = 62; col < 62 + static_cast<int>(label.size()); ++col) {
            EXPECT_EQ(cells.at(row, col).attr, 0x74) << row << ", " << col;
        }
        EXPECT_EQ(cells.at(row, 75).ch, 0xB3) << "the frame on row " << row;  // "│"
    }
    const FormField& rate = h.state.form[vat_rate - 1];
    EXPECT_EQ(rate.row, 14);
    EXPECT_EQ(rate.col, c.rate_col);
    EXPECT_EQ(rate.mask, "99");
    EXPECT_EQ(h.state.field(vat_rate), c.rate);

    // From the amount, Enter leads to the rate: while it waits for a key
    // there, its two cells are in the edit colour, the blank before them and
    // the "%" after them in the labels'.
    h.presenter.add_keys({Key::character(keys::enter)});
    EXPECT_THROW(h.toolkit.edit_form(h.state.form, amount_text, receipt_form_options(h.context)),
                 KeyScriptExhausted);
    const ScreenBuffer& shown = h.presenter.last_presented();
    EXPECT_EQ(text_at(shown, 14, c.rate_col - 1, 4), " " + std::string(c.rate) + "%");
    EXPECT_EQ(shown.at(14, c.rate_col - 1).attr, 0x74);
    EXPECT_EQ(shown.at(14, c.rate_col).attr, 0x1F);
    EXPECT_EQ(shown.at(14, c.rate_col + 1).attr, 0x1F);
    EXPECT_EQ(shown.at(14, c.rate_col + 2).attr, 0x74);
}

INSTANTIATE_TEST_SUITE_P(Currencies, CurrencyOnTheForm,
                         ::testing::Values(CurrencyForm{currencies::dm, "DM Netto", "DM   % MwSt",
                                                        "DM BRUTTO", 65, "15"},
                                           CurrencyForm{currencies::euro, "EUR Netto",
                                                        "EUR   % MwSt", "EUR BRUTTO", 66, "19"}));

}  // namespace
}  // namespace velmora
