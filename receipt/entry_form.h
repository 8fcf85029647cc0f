#pragma once

#include <string>

#include "receipt/currency.h"
#include "receipt/receipt_state.h"
#include "screen/toolkit.h"

namespace velmora {

// Writes the form's labels and sets row, column and mask of every field;
// the VAT rate becomes the currency's default rate and the date today's.
// Amount, payer and purpose keep their texts.
void setup_receipt_form(ReceiptState& state, Toolkit& toolkit, const std::string& today,
                        const Currency& currency);

}  // namespace velmora
