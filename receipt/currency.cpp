#include "receipt/currency.h"

#include <stdexcept>

namespace velmora {
namespace {

// The currency named exactly "DM" or "EUR".
Currency currency_named(std::string_view name) {
    if (name == "DM") return Currency::dm;
    if (name == "EUR") return Currency::euro;
    throw std::invalid_argument("unbekannte Währung, erlaubt sind EUR und DM");
}

}  // namespace

std::string_view currency_code(Currency currency) {
    return currency == Currency::euro ? "EUR" : "DM";
}

std::string_view default_vat_rate(Currency currency) {
    return currency == Currency::euro ? "19" : "15";
}

Currency currency_from(const Configuration& configuration) {
    return *configuration.get(currency_key, currency_named);
}

}  // namespace velmora
