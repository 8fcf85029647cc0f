#pragma once

#include <string_view>

#include "platform/console/console.h"
#include "receipt/receipt_amounts.h"

namespace velmora {

// Whether the form shows net and VAT: not for a business that charges no VAT.
enum class VatShown : bool { no, yes };

// Shows the print command's results on the form, straight to the screen:
// net and VAT beside their labels, and the words (CP437, lower case as
// built) in capitals under "Betrag in Worten:" ("**null**" as it is).
void show_amounts(Console& console, const Amounts& amounts, std::string_view words,
                  VatShown vat_shown = VatShown::yes);

}  // namespace velmora
