#include "receipt/entry_form.h"

#include "common/cp437.h"
#include "receipt/main_screen_layout.h"
#include "receipt/money.h"
#include "receipt/palette.h"

namespace velmora {
void setup_receipt_form(ReceiptState& state, Toolkit& toolkit, const std::string& today,
                        const Currency& currency) {
    for (const main_screen::Label& label : main_screen::labels) {
        toolkit.print_attr(label.row, label.col, utf8_to_cp437(label.text), palette::label);
    }
    int row = main_screen::amount_labels.row;
    for (const std::string_view label : currency.form_labels) {
        toolkit.print_attr(row++, main_screen::amount_labels.col, utf8_to_cp437(label),
                           palette::label);
    }
    for (std::size_t i = 0; i < main_screen::fields.size(); ++i) {
        FormField& field = state.form[i];
        field.row = main_screen::fields[i].row;
        field.col = main_screen::fields[i].col;
        field.mask = main_screen::fields[i].mask;
    }
    state.form[amount_text - 1].mask = amount_mask(currency);
    state.form[vat_rate - 1].col = main_screen::vat_rate_col(currency.form_labels[1]);
    state.field(vat_rate) = currency.default_vat_rate;
    state.field(receipt_date) = today;
}

}  // namespace velmora
