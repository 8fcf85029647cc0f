// The receipt form as the program builds it: where each field and label
// stands, its mask and colour, and how the form editor takes keys on it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/cp437.h"
#include "receipt/main_loop.h"
#include "tests/receipt/receipt_harness.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/console/memory_presenter.h"

namespace velmora {
namespace {

using test::key_script;
using test::text_at;

const std::string wide(38, 'l');

struct FormField {
    Field field;
    int row;
    int col;
    std::string mask;
    std::uint8_t attr;  // the colour the field shows when not being edited
};

// The form as the user sees it: ten fields in editing order.
const std::vector<FormField> form_fields{
    {issuer_line1, 8, 9, wide, 0x7E},
    {issuer_line2, 9, 9, wide, 0x7E},
    {issuer_line3, 10, 9, wide, 0x7E},
    {receipt_title, 9, 53, "LLLLLLLLLLLLLLL", 0x74},
    {amount_text, 15, 53, "#####.##", 0x7E},
    {vat_rate, 14, 65, "99", 0x74},
    {payer, 16, 9, wide, 0x7E},
    {purpose, 18, 9, wide, 0x7E},
    {place, 20, 9, std::string(25, 'l'), 0x7E},
    {receipt_date, 20, 37, "@@.@@.@@@@", 0x7E},
};

struct FormLabel {
    int row;
    int col;
    std::string_view text;  // UTF-8
};

// Every label in red on light grey.
const std::vector<FormLabel> form_labels{
    {8, 53, "───────────────"},
    {9, 53, "               "},
    {10, 53, "───────────────"},
    {11, 9, "────────────────────────────────────────────────────────────────"},
    {12, 9, "Betrag in Worten:"},
    {15, 9, "Erhalten von:"},
    {17, 9, "Erhalten für:"},
    {19, 9, "Ort:                        Datum:"},
    {13, 62, "DM Netto"},
    {14, 62, "DM   % MwSt"},
    {15, 62, "DM BRUTTO"},
    {20, 53, "____________________"},
    {21, 53, "Unterschrift"},
};

// The receipt program's main screen, built twice so that the settings file
// exists and editing starts in the amount.
class ReceiptForm : public ::testing::Test {
protected:
    ReceiptForm() {
        build_main_screen(h.state, h.context);
        build_main_screen(h.state, h.context);
    }

    // Edits the form from field start with the keys of script.
    void edit(std::string_view script, std::int16_t start) {
        for (const Key& key : key_script(script)) h.presenter.add_keys({key});
        field = start;
        h.toolkit.edit_form(field_count, field, h.state.rows, h.state.cols, h.state.masks,
                            h.state.values, 0x1F);
        EXPECT_EQ(h.presenter.keys_left(), 0u);
    }

    std::string& value(Field f) { return h.state.field(f); }
    const ScreenBuffer& cells() const { return h.console.cells(); }

    test::ReceiptHarness h;
    std::int16_t field = amount_text;
};

TEST_F(ReceiptForm, EachFieldHasItsRowColumnAndMask) {
    ASSERT_EQ(form_fields.size(), static_cast<std::size_t>(field_count));
    for (const FormField& f : form_fields) {
        SCOPED_TRACE(f.field);
        const std::size_t i = static_cast<std::size_t>(f.field - 1);
        EXPECT_EQ(h.state.rows[i], f.row);
        EXPECT_EQ(h.state.cols[i], f.col);
        EXPECT_EQ(h.state.masks[i], f.mask);
    }
}

TEST_F(ReceiptForm, EachLabelStandsInRedOnLightGrey) {
    for (const FormLabel& label : form_labels) {
        SCOPED_TRACE(label.text);
        const std::string text = utf8_to_cp437(label.text);
        EXPECT_EQ(text_at(cells(), label.row, label.col, text.size()), text);
        for (std::size_t i = 0; i < text.size(); ++i) {
            EXPECT_EQ(cells().at(label.row, label.col + static_cast<int>(i)).attr, 0x74) << i;
        }
    }
}

TEST_F(ReceiptForm, EveryFieldShowsItsTextInItsColourAfterEditing) {
    value(payer) = "Erika";
    value(purpose) = "Miete";
    std::string round;  // through all ten fields, back to the amount
    for (int i = 0; i < field_count; ++i) round += "{Down}";
    edit(round + "{Esc}", amount_text);
    EXPECT_EQ(field, amount_text);
    for (const FormField& f : form_fields) {
        SCOPED_TRACE(f.field);
        const std::string& text = value(f.field);
        EXPECT_EQ(text_at(cells(), f.row, f.col, text.size()), text);
        for (std::size_t i = 0; i < f.mask.size(); ++i) {
            EXPECT_EQ(cells().at(f.row, f.col + static_cast<int>(i)).attr, f.attr) << i;
        }
    }
}

TEST_F(ReceiptForm, TypingAnAmountIntoTheEmptyField) {
    edit("125{F3}", amount_text);
    EXPECT_EQ(value(amount_text), "  125.  ");
    EXPECT_EQ(field, amount_text);
    EXPECT_EQ(h.toolkit.last_key(), keys::f3);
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
    EXPECT_EQ(h.toolkit.last_key(), keys::f4);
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
        std::int16_t start;
        std::string_view keys;
        std::int16_t ends_in;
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
    EXPECT_EQ(h.state.rows[vat_rate - 1], 14);
    EXPECT_EQ(h.state.cols[vat_rate - 1], c.rate_col);
    EXPECT_EQ(h.state.masks[vat_rate - 1], "99");
    EXPECT_EQ(h.state.field(vat_rate), c.rate);

    // From the amount, Enter leads to the rate: while it waits for a key
    // there, its two cells are in the edit colour, the blank before them and
    // the "%" after them in the labels'.
    h.presenter.add_keys({Key::character(keys::enter)});
    std::int16_t field = amount_text;
    EXPECT_THROW(h.toolkit.edit_form(field_count, field, h.state.rows, h.state.cols, h.state.masks,
                                     h.state.values, 0x1F),
                 KeyScriptExhausted);
    const ScreenBuffer& shown = h.presenter.last_presented();
    EXPECT_EQ(text_at(shown, 14, c.rate_col - 1, 4), " " + std::string(c.rate) + "%");
    EXPECT_EQ(shown.at(14, c.rate_col - 1).attr, 0x74);
    EXPECT_EQ(shown.at(14, c.rate_col).attr, 0x1F);
    EXPECT_EQ(shown.at(14, c.rate_col + 1).attr, 0x1F);
    EXPECT_EQ(shown.at(14, c.rate_col + 2).attr, 0x74);
}

INSTANTIATE_TEST_SUITE_P(Currencies, CurrencyOnTheForm,
                         ::testing::Values(CurrencyForm{Currency::dm, "DM Netto", "DM   % MwSt",
                                                        "DM BRUTTO", 65, "15"},
                                           CurrencyForm{Currency::euro, "EUR Netto", "EUR   % MwSt",
                                                        "EUR BRUTTO", 66, "19"}));

}  // namespace
}  // namespace velmora
