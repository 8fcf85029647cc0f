#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "receipt/currency.h"
#include "receipt/receipt_state.h"

namespace velmora {

// One payer-list line without its CR LF: date, payer, amount, a blank and
// the currency's code, each text after the first starting on the next
// multiple of 14 columns.
std::string payer_line(std::string_view date, std::string_view payer, std::string_view amount,
                       Currency currency);

// Appends the receipt's line to the payer list, on disk before it returns.
// FileError when the list cannot be opened or written.
void append_payer_entry(const ReceiptState& state, const std::filesystem::path& payer_list,
                        Currency currency);

}  // namespace velmora
