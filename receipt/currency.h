#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "common/configuration.h"

namespace velmora {

// Everything the form, the paper, the payer list and the help say of one
// currency. A currency more is a row more in known_currencies.
struct Currency {
    std::string_view code;  // as --currency and VELMORA_CURRENCY name it: "EUR"
    std::string_view name;  // in the help: "Euro"
    // The form's labels of the net, VAT and gross amounts; the rate field
    // stands in the VAT label, its two places ending before the "%".
    std::array<std::string_view, 3> form_labels;
    std::string_view amount_suffix;      // after an amount on paper and in the payer list
    std::string_view default_vat_rate;   // as the rate field holds it
    std::string_view words_suffix = "";  // after the amount in words
    int minor_digits = 2;                // decimals of the amount, 0 to most_minor_digits

    bool operator==(const Currency&) const = default;
};

// Every currency the program knows, in the order the help and the messages
// list them: code, name, the form's labels, the suffix, the starting rate.
// The words of an amount name no currency; both have two minor digits.
// clang-format off
inline constexpr std::array known_currencies{
    Currency{"EUR", "Euro", {"EUR Netto", "EUR   % MwSt", "EUR BRUTTO"}, " EUR", "19"},
    Currency{"DM",  "DM",   {"DM Netto",  "DM   % MwSt",  "DM BRUTTO"},  " DM",  "15"},
};
// clang-format on

namespace currencies {

inline constexpr const Currency& euro = known_currencies[0];
inline constexpr const Currency& dm = known_currencies[1];

}  // namespace currencies

// The currency without a setting: the program's own.
inline constexpr const Currency& default_currency = currencies::dm;

// The codes of the currencies, in order, between the given separators:
// "EUR|DM", or "EUR und DM" with ", " and " und ".
std::string currency_codes(std::span<const Currency> currencies, std::string_view between,
                           std::string_view before_last);

inline constexpr std::string_view currency_key = "currency";

// The currency in force, by its code. A CommandLineError naming where the
// value came from for a code the table does not hold.
Currency currency_from(const Configuration& configuration,
                       std::span<const Currency> currencies = known_currencies);

}  // namespace velmora
