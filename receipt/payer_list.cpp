#include "receipt/payer_list.h"

#include "common/text_line_file.h"

namespace velmora {
namespace {

constexpr std::size_t zone_width = 14;

// At least one space, up to the next zone.
void add_zone_separator(std::string& line) {
    // A date of 10 characters gets 4 spaces and reaches column 14; a text of exactly 14 gets 14
    // more, so two texts never touch.
    line.append(zone_width - line.size() % zone_width, ' ');
}

}  // namespace

std::string payer_line(std::string_view date, std::string_view payer, std::string_view amount,
                       const Currency& currency) {
    std::string line(date);
    add_zone_separator(line);
    line += payer;
    add_zone_separator(line);
    line += amount;
    line += currency.amount_suffix;
    return line;
}

std::string payer_entry(const ReceiptState& state) {
    const Amounts& amounts = state.amounts;
    return payer_line(state.field(receipt_date), state.field(payer), amounts.amount_text,
                      amounts.gross.currency);
}

void append_payer_entry(const ReceiptState& state, const std::filesystem::path& payer_list) {
    append_text_line(payer_list, payer_entry(state));
}

}  // namespace velmora
