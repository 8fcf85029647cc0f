#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "receipt/currency.h"
#include "receipt/receipt_state.h"

namespace velmora {

// One payer-list line without its CR LF: date, payer, the amount text and
// the currency's suffix, each text after the first starting on the next
// multiple of 14 columns.
std::string payer_line(std::string_view date, std::string_view payer, std::string_view amount,
                       const Currency& currency);

// The receipt's line: the amount as the print command read it.
std::string payer_entry(const ReceiptState& state);

// Appends the receipt's line to the payer list, on disk before it returns:
// the amount as the print command read it. FileError when the list cannot
// be opened or written.
void append_payer_entry(const ReceiptState& state, const std::filesystem::path& payer_list);

}  // namespace velmora
