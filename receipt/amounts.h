#pragma once

#include <string_view>

#include "platform/console/console.h"
#include "receipt/receipt_amounts.h"
#include "receipt/receipt_state.h"

namespace velmora {

// From the amount field's text (whole DM in characters 1 to 5) and the VAT
// rate's text.
Amounts calculate_amounts(std::string_view amount_text, std::string_view vat_rate);

// Sets the state's amounts from the form and shows net and VAT at rows 13
// and 14, column 53, written straight to the screen.
void compute_amounts(ReceiptState& state, Console& console);

}  // namespace velmora
