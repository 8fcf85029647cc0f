#include "receipt/amounts.h"

#include "common/numbers.h"

namespace velmora {
namespace {

constexpr std::size_t whole_dm_chars = 5;
constexpr std::size_t amount_chars = 8;
constexpr std::size_t rate_chars = 2;

// The quotient rounded half away from zero; the divisor is positive.
std::int64_t divided_to_the_pfennig(std::int64_t dividend, std::int64_t divisor) {
    const std::int64_t quotient = dividend / divisor;
    const std::int64_t remainder = dividend % divisor;
    if (2 * (remainder < 0 ? -remainder : remainder) < divisor) return quotient;
    return remainder < 0 ? quotient - 1 : quotient + 1;
}

}  // namespace

Amounts compute_amounts(std::string_view amount_text, std::string_view vat_rate) {
    Amounts amounts;
    // The rate in hundredths of a per cent, from the field's two places: it
    // lies between -9 and 99, so the divisor is never zero.
    const std::int64_t rate = read_pfennigs(vat_rate.substr(0, rate_chars));
    amounts.whole_amount = read_pfennigs(amount_text.substr(0, whole_dm_chars)) / 100;
    amounts.gross_amount = read_pfennigs(amount_text.substr(0, amount_chars));
    amounts.net_amount = divided_to_the_pfennig(amounts.gross_amount * 10'000, 10'000 + rate);
    amounts.vat_amount = amounts.gross_amount - amounts.net_amount;
    return amounts;
}

}  // namespace velmora
