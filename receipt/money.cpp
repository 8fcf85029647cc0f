#include "receipt/money.h"

#include "common/numbers.h"

namespace velmora {

std::int64_t Money::whole_units() const {
    std::int64_t units = minor_units;
    for (int i = 0; i < currency.minor_digits; ++i) units /= 10;
    return units;
}

Money read_money(std::string_view text, const Currency& currency) {
    return {read_minor_units(text, currency.minor_digits), currency};
}

std::string amount_picture(const Money& money) {
    return format_minor_units(money.minor_units, money.currency.minor_digits);
}

std::string amount_mask(const Currency& currency) {
    std::string mask(5, '#');
    if (currency.minor_digits > 0) {
        mask += '.';
        mask.append(static_cast<std::size_t>(currency.minor_digits), '#');
    }
    return mask;
}

}  // namespace velmora
