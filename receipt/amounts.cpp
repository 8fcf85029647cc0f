#include "receipt/amounts.h"

#include "common/numbers.h"

namespace velmora {
namespace {

constexpr std::uint8_t amount_attr = 0x74;
constexpr int net_row = 13;
constexpr int vat_row = 14;
constexpr int amount_col = 53;
constexpr std::size_t whole_dm_chars = 5;

}  // namespace

Amounts calculate_amounts(std::string_view amount_text, std::string_view vat_rate) {
    Amounts amounts;
    const double rate = read_number(vat_rate);
    amounts.vat_factor = static_cast<float>(1.0 + rate / 100.0);
    amounts.whole_amount = static_cast<float>(read_number(amount_text.substr(0, whole_dm_chars)));
    amounts.gross_amount = static_cast<float>(read_number(amount_text));
    amounts.net_amount =
        static_cast<double>(amounts.gross_amount) / static_cast<double>(amounts.vat_factor);
    amounts.vat_amount = static_cast<double>(amounts.gross_amount) - amounts.net_amount;
    return amounts;
}

void compute_amounts(ReceiptState& state, Console& console) {
    state.amounts = calculate_amounts(state.field(amount_text), state.field(vat_rate));
    // Nothing is cleared first: an overflowing amount runs on to the right.
    console.write(net_row, amount_col, format_amount(state.amounts.net_amount), amount_attr);
    console.write(vat_row, amount_col, format_amount(state.amounts.vat_amount), amount_attr);
}

}  // namespace velmora
