#pragma once

#include <string_view>

#include "receipt/receipt_amounts.h"

namespace velmora {

// From the amount field's text (whole DM in characters 1 to 5) and the VAT
// rate's text.
Amounts compute_amounts(std::string_view amount_text, std::string_view vat_rate);

}  // namespace velmora
