#pragma once

#include <string>

#include "receipt/money.h"

namespace velmora {

// The amounts of one receipt, from one reading of the amount field: net and
// VAT always add up to the gross amount.
struct Amounts {
    std::string amount_text;  // the field as read, as the payer list keeps it
    Money gross;
    Money net;
    Money vat;
};

}  // namespace velmora
