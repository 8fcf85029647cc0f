#include "receipt/entry_form.h"

#include <array>
#include <string_view>

#include "common/cp437.h"

namespace velmora {
namespace {

constexpr std::uint8_t label_attr = 0x74;

struct Label {
    int row;
    int col;
    std::string_view text;  // UTF-8 here, CP437 on screen
};

constexpr std::array<Label, 10> labels{{
    {8, 53, "───────────────"},
    {9, 53, "               "},
    {10, 53, "───────────────"},
    {11, 9, "────────────────────────────────────────────────────────────────"},
    {12, 9, "Betrag in Worten:"},
    {15, 9, "Erhalten von:"},
    {17, 9, "Erhalten für:"},
    {19, 9, "Ort:                        Datum:"},
    {20, 53, "____________________"},
    {21, 53, "Unterschrift"},
}};

// Net, VAT and gross each after the currency's code; the rate field stands
// in the VAT label's blanks, one blank after the code.
constexpr int amount_label_col = 62;
constexpr std::array<Label, 3> amount_labels{{
    {13, amount_label_col, " Netto"},
    {14, amount_label_col, "   % MwSt"},
    {15, amount_label_col, " BRUTTO"},
}};
constexpr std::size_t vat_rate_index = vat_rate - 1;

struct FieldLayout {
    std::int16_t row;
    std::int16_t col;
    std::string_view mask;
};

constexpr std::string_view wide_text_mask = "llllllllllllllllllllllllllllllllllllll";

constexpr std::array<FieldLayout, field_count> field_layouts{{
    {8, 9, wide_text_mask},
    {9, 9, wide_text_mask},
    {10, 9, wide_text_mask},
    {9, 53, "LLLLLLLLLLLLLLL"},
    {15, 53, "#####.##"},
    {14, 0, "99"},  // one blank after the currency's code: set with the labels
    {16, 9, wide_text_mask},
    {18, 9, wide_text_mask},
    {20, 9, "lllllllllllllllllllllllll"},
    {20, 37, "@@.@@.@@@@"},
}};

}  // namespace

void setup_receipt_form(ReceiptState& state, Toolkit& toolkit, const std::string& today,
                        Currency currency) {
    const std::string_view code = currency_code(currency);
    for (const Label& label : labels) {
        toolkit.print_attr(label.row, label.col, utf8_to_cp437(label.text), label_attr);
    }
    for (const Label& label : amount_labels) {
        toolkit.print_attr(label.row, label.col, std::string(code) + std::string(label.text),
                           label_attr);
    }
    for (std::size_t i = 0; i < field_layouts.size(); ++i) {
        state.rows[i] = field_layouts[i].row;
        state.cols[i] = field_layouts[i].col;
        state.masks[i] = field_layouts[i].mask;
    }
    state.cols[vat_rate_index] =
        static_cast<std::int16_t>(amount_label_col + static_cast<int>(code.size()) + 1);
    state.field(vat_rate) = default_vat_rate(currency);
    state.field(receipt_date) = today;
}

}  // namespace velmora
