#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "receipt/currency.h"

namespace velmora {

// An amount in whole minor units (cents, pfennigs) of its currency.
struct Money {
    std::int64_t minor_units = 0;
    Currency currency = default_currency;

    // The whole units, cut towards zero.
    std::int64_t whole_units() const;
};

// The amount at the start of a text (the amount field's), in the currency.
Money read_money(std::string_view text, const Currency& currency);

// The amount through the picture "#####.##" (as many places after the
// point as the currency has minor digits).
std::string amount_picture(const Money& money);

// The amount field's mask in the currency: five places, the point and the
// minor digits.
std::string amount_mask(const Currency& currency);

}  // namespace velmora
