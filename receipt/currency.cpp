#include "receipt/currency.h"

#include <algorithm>
#include <stdexcept>

namespace velmora {
namespace {

[[noreturn]] void unknown_currency(std::string_view where, std::string_view value,
                                   std::span<const Currency> currencies) {
    throw std::invalid_argument("unbekannte Währung \"" + std::string(value) + "\" in " +
                                std::string(where) + ": erlaubt sind " +
                                currency_codes(currencies, ", ", " und "));
}

// The currency of exactly that code; nothing for any other text.
std::optional<Currency> currency_named(std::string_view code,
                                       std::span<const Currency> currencies) {
    const auto found = std::ranges::find(currencies, code, &Currency::code);
    if (found == currencies.end()) return std::nullopt;
    return *found;
}

}  // namespace

std::string currency_codes(std::span<const Currency> currencies, std::string_view between,
                           std::string_view before_last) {
    std::string codes;
    for (std::size_t i = 0; i < currencies.size(); ++i) {
        if (i > 0) codes += i + 1 == currencies.size() ? before_last : between;
        codes += currencies[i].code;
    }
    return codes;
}

Currency currency_from_environment(const std::optional<std::string>& currency_option,
                                   const EnvironmentLookup& environment,
                                   std::span<const Currency> currencies) {
    if (currency_option) {
        if (const auto currency = currency_named(*currency_option, currencies)) return *currency;
        unknown_currency("--currency", *currency_option, currencies);
    }
    const char* code = environment("VELMORA_CURRENCY");
    if (code == nullptr || *code == '\0') return default_currency;
    if (const auto currency = currency_named(code, currencies)) return *currency;
    unknown_currency("VELMORA_CURRENCY", code, currencies);
}

}  // namespace velmora
