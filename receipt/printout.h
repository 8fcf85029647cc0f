#pragma once

#include <string>
#include <vector>

#include "receipt/currency.h"
#include "receipt/layout.h"
#include "receipt/receipt_state.h"

namespace velmora {

// One printed line as the items the printer channel sends whole.
using PrintedLine = std::vector<std::string>;

// The 31 lines of one receipt in the layout, from the form's texts, the
// computed net and VAT, the words and the printed gross amount; the three
// amount lines end in the currency's code.
std::vector<PrintedLine> receipt_lines(const ReceiptState& state, double printed_gross,
                                       Layout layout, Currency currency);

}  // namespace velmora
