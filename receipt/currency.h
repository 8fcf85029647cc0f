#pragma once

#include <string_view>

#include "common/configuration.h"

namespace velmora {

// The currency the form, the printout and the payer list name. DM is the
// program's own; euro is what a receipt is written in today.
enum class Currency { dm, euro };

// "DM" or "EUR", as the form, the paper and the payer list show it.
std::string_view currency_code(Currency currency);

// The VAT rate a receipt starts with: "15" for DM, today's "19" for euro.
std::string_view default_vat_rate(Currency currency);

inline constexpr std::string_view currency_key = "currency";

// The currency in force, "EUR" or "DM". A CommandLineError naming where
// the value came from for any other value.
Currency currency_from(const Configuration& configuration);

}  // namespace velmora
