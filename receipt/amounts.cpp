#include "receipt/amounts.h"

#include <cstdint>
#include <string>

#include "common/numbers.h"

namespace velmora {
namespace {

constexpr std::size_t rate_chars = 2;

// The quotient rounded half away from zero; the divisor is positive.
std::int64_t divided_to_the_unit(std::int64_t dividend, std::int64_t divisor) {
    const std::int64_t quotient = dividend / divisor;
    const std::int64_t remainder = dividend % divisor;
    if (2 * (remainder < 0 ? -remainder : remainder) < divisor) return quotient;
    return remainder < 0 ? quotient - 1 : quotient + 1;
}

}  // namespace

Amounts compute_amounts(std::string_view amount_text, std::string_view vat_rate,
                        const Currency& currency) {
    // The rate in hundredths of a per cent, from the field's two places: it
    // lies between -9 and 99, so the divisor is never zero.
    const std::int64_t rate = read_minor_units(vat_rate.substr(0, rate_chars), 2);
    const Money gross = read_money(amount_text.substr(0, amount_mask(currency).size()), currency);
    const std::int64_t net = divided_to_the_unit(gross.minor_units * 10'000, 10'000 + rate);
    return {std::string(amount_text), gross, {net, currency}, {gross.minor_units - net, currency}};
}

}  // namespace velmora
