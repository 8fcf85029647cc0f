/*
 * Gives each currency its code and starting VAT rate, and picks the one in force from the command
 * line or the environment. Both sources go through the same exact comparison, so "eur" in small
 * letters ends in the exception like any unknown name.
 */
#include "receipt/currency.h"

#include <stdexcept>

namespace velmora {
namespace {

[[noreturn]] void unknown_currency(std::string_view where, std::string_view value) {
    throw std::invalid_argument("unbekannte Währung \"" + std::string(value) + "\" in " +
                                std::string(where) + ": erlaubt sind EUR und DM");
}

// The currency named exactly "DM" or "EUR"; nothing for any other text.
std::optional<Currency> currency_named(std::string_view name) {
    if (name == "DM") return Currency::dm;
    if (name == "EUR") return Currency::euro;
    return std::nullopt;
}

}  // namespace

std::string_view currency_code(Currency currency) {
    return currency == Currency::euro ? "EUR" : "DM";
}

std::string_view default_vat_rate(Currency currency) {
    return currency == Currency::euro ? "19" : "15";
}

Currency currency_from_environment(const std::optional<std::string>& currency_option,
                                   const EnvironmentLookup& environment) {
    // A given option is final: an unknown or empty value throws and does not fall back to the
    // variable.
    if (currency_option) {
        if (const auto currency = currency_named(*currency_option)) return *currency;
        unknown_currency("--currency", *currency_option);
    }
    const char* name = environment("VELMORA_CURRENCY");
    // The null test has to come first, since the second test reads a character.
    if (name == nullptr || *name == '\0') return Currency::dm;
    if (const auto currency = currency_named(name)) return *currency;
    unknown_currency("VELMORA_CURRENCY", name);
}

}  // namespace velmora
