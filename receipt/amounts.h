#pragma once

#include <string_view>

#include "receipt/currency.h"
#include "receipt/receipt_amounts.h"

namespace velmora {

// From the amount field's text and the VAT rate's text, in the currency.
Amounts compute_amounts(std::string_view amount_text, std::string_view vat_rate,
                        const Currency& currency);

}  // namespace velmora
