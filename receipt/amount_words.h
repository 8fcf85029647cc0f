#pragma once

#include <string>

#include "platform/console/console.h"
#include "receipt/receipt_state.h"

namespace velmora {

// The words of 0 to 999, lower case and without blanks; empty for 0.
std::string spell_group(int number);

// The whole-DM amount in words, lower case as built, without a sign word;
// "**null**" for 0. Serves up to 15 digits; std::out_of_range beyond.
std::string amount_in_words(double whole_amount);

// Sets amount_words from whole_amount and shows it in capitals under
// "Betrag in Worten:" ("**null**" as it is).
void spell_amount(ReceiptState& state, Console& console);

}  // namespace velmora
