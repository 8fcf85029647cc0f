#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "receipt/currency.h"
#include "receipt/layout.h"
#include "receipt/printer_channel.h"
#include "receipt/receipt_context.h"
#include "receipt/receipt_state.h"

namespace velmora {

// One printed line as the items the printer channel sends whole.
using PrintedLine = std::vector<std::string>;

// The 31 lines of one receipt in the layout, from the form's texts, the
// computed net and VAT, the words and the printed gross amount; the three
// amount lines end in the currency's code.
std::vector<PrintedLine> receipt_lines(const ReceiptState& state, double printed_gross,
                                       Layout layout, Currency currency = Currency::dm);

// Sends one copy.
void print_one_receipt(const ReceiptState& state, double printed_gross, Layout layout,
                       PrinterChannel& channel, Currency currency = Currency::dm);

// The number of copies for the text typed at the copies prompt: its
// whole part, nothing for a negative or missing number.
std::uint64_t copy_count(std::string_view input);

// Takes every key typed meanwhile, without waiting; true if one was Esc.
bool stop_asked(Console& console);

// How many copies were asked for at the prompt and how many were printed.
struct PrintedCopies {
    std::uint64_t asked = 0;
    std::uint64_t printed = 0;
};

// The copies prompt, every copy with the settings saved after it, and the
// closing printer line (also after no copy). Esc typed while the copies
// print stops after the copy being sent; other keys typed then are
// dropped. PrinterFailure abandons the rest; FileError when the settings
// cannot be saved.
PrintedCopies print_receipts(const ReceiptState& state, ReceiptContext& context);

}  // namespace velmora
