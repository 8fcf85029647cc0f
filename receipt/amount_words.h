#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// The words of 0 to 999 (UTF-8), lower case and without blanks; empty for 0.
std::string spell_group(int number);

// The whole units of an amount in words, lower case as built, without a
// sign word, in CP437; "**null**" for 0. Serves up to 15 digits; std::out_of_range
// beyond.
std::string spell_amount(std::int64_t whole_units);

// The words of 0; the form shows them as they are.
inline constexpr std::string_view zero_amount_words = "**null**";

}  // namespace velmora
