#include "receipt/currency.h"

#include <algorithm>
#include <stdexcept>

namespace velmora {
namespace {

// The currency of exactly that code.
Currency currency_named(std::string_view code, std::span<const Currency> currencies) {
    const auto found = std::ranges::find(currencies, code, &Currency::code);
    if (found == currencies.end()) {
        throw std::invalid_argument("unbekannte Währung, erlaubt sind " +
                                    currency_codes(currencies, ", ", " und "));
    }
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

Currency currency_from(const Configuration& configuration, std::span<const Currency> currencies) {
    return *configuration.get(currency_key, [currencies](std::string_view code) {
        return currency_named(code, currencies);
    });
}

}  // namespace velmora
