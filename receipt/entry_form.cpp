/*
 * Draws the form's labels and gives the fields their places, masks and starting texts, mostly from
 * the tables in main_screen. build_main_screen opens the form window before this call and loads
 * the settings after it.
 */
#include "receipt/entry_form.h"

#include "common/cp437.h"
#include "receipt/main_screen_layout.h"

namespace velmora {
namespace {

constexpr std::uint8_t label_attr = 0x74;

}  // namespace

void setup_receipt_form(ReceiptState& state, Toolkit& toolkit, const std::string& today,
                        Currency currency) {
    const std::string_view code = currency_code(currency);
    for (const main_screen::Label& label : main_screen::labels) {
        toolkit.print_attr(label.row, label.col, utf8_to_cp437(label.text), label_attr);
    }
    for (const main_screen::Label& label : main_screen::amount_labels) {
        toolkit.print_attr(label.row, label.col, std::string(code) + std::string(label.text),
                           label_attr);
    }
    for (std::size_t i = 0; i < main_screen::fields.size(); ++i) {
        FormField& field = state.form[i];
        field.row = main_screen::fields[i].row;
        field.col = main_screen::fields[i].col;
        field.mask = main_screen::fields[i].mask;
    }
    // The table has column 0 for this field, so this must follow the loop. Field numbers start at
    // 1, the array at 0. The column is 65 after "DM" and 66 after "EUR".
    state.form[vat_rate - 1].col = main_screen::vat_rate_col(code);
    state.field(vat_rate) = default_vat_rate(currency);
    state.field(receipt_date) = today;
}

}  // namespace velmora
