#pragma once

#include <string>
#include <string_view>

#include "common/configuration.h"

namespace velmora {

inline constexpr std::string_view numbering_key = "numbering";
inline constexpr std::string_view series_prefix_key = "series-prefix";
inline constexpr std::string_view small_business_key = "kleinunternehmer";
inline constexpr std::string_view tax_number_key = "tax-number";

// What the shop's books ask of every receipt. Properties of the folder or
// the machine, never of one clerk: the user's own file cannot set them.
struct BookSettings {
    bool numbering = false;
    std::string series_prefix;
    bool small_business = false;  // § 19 UStG: no VAT charged
    std::string tax_number;       // CP437, as the paper prints it; empty: none
};

// CommandLineError naming where a value came from, for one that cannot be used.
BookSettings book_settings_from(const Configuration& configuration);

}  // namespace velmora
