#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/printer/printer_settings.h"

namespace velmora {

// The currency the form, the printout and the payer list name. DM is the
// program's own; euro is what a receipt is written in today.
enum class Currency { dm, euro };

// "DM" or "EUR", as the form, the paper and the payer list show it.
std::string_view currency_code(Currency currency);

// The VAT rate a receipt starts with: "15" for DM, today's "19" for euro.
std::string_view default_vat_rate(Currency currency);

// The --currency value wins over VELMORA_CURRENCY (an empty variable counts
// as unset); DM without both. std::invalid_argument with a German message
// for any other value.
Currency currency_from_environment(const std::optional<std::string>& currency_option,
                                   const EnvironmentLookup& environment = process_environment);

}  // namespace velmora
