#pragma once

#include <string>
#include <vector>

#include "receipt/layout.h"
#include "receipt/receipt_state.h"

namespace velmora {

// One printed line as the items the printer channel sends whole.
using PrintedLine = std::vector<std::string>;

// The 31 lines of one receipt in the layout, from the form's texts, the
// amounts and their words; the three amount lines end in the currency's
// suffix.
std::vector<PrintedLine> receipt_lines(const ReceiptState& state, Layout layout);

}  // namespace velmora
