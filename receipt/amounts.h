#pragma once

#include <string_view>

#include "platform/console.h"
#include "receipt/receipt_state.h"

namespace velmora {

// The amounts of one receipt at the widths the shown cents depend on: the
// values read and the factor are 32-bit, the derived amounts 64-bit.
struct Amounts {
    float vat_factor = 0;
    float whole_amount = 0;
    float gross_amount = 0;
    double net_amount = 0;
    double vat_amount = 0;
};

// From the amount field's text (whole DM in characters 1 to 5) and the VAT
// rate's text.
Amounts calculate_amounts(std::string_view amount_text, std::string_view vat_rate);

// Sets the state's amounts from the form and shows net and VAT at rows 13
// and 14, column 53, written straight to the screen.
void compute_amounts(ReceiptState& state, Console& console);

}  // namespace velmora
