#include "journal/receipt_number.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace velmora {
namespace {

bool is_ascii_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::optional<int> digits_value(std::string_view text, std::size_t min_size) {
    if (text.size() < min_size || text.size() > 9) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

std::string format_receipt_number(const ReceiptNumber& number) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%04d-%05d", number.year, number.serial);
    return number.prefix.empty() ? std::string(digits) : number.prefix + "-" + digits;
}

std::optional<ReceiptNumber> parse_receipt_number(std::string_view text) {
    const std::size_t serial_dash = text.rfind('-');
    if (serial_dash == std::string_view::npos || serial_dash < 4) return std::nullopt;
    const std::size_t year_start = serial_dash - 4;
    ReceiptNumber number;
    if (year_start > 0) {
        if (text[year_start - 1] != '-') return std::nullopt;
        number.prefix = std::string(text.substr(0, year_start - 1));
        if (!is_series_prefix(number.prefix)) return std::nullopt;
    }
    const auto year = digits_value(text.substr(year_start, 4), 4);
    const auto serial = digits_value(text.substr(serial_dash + 1), 5);
    if (!year || !serial || *serial == 0) return std::nullopt;
    number.year = *year;
    number.serial = *serial;
    // Only the form we write: 00042, not 42 or 000042.
    if (format_receipt_number(number) != text) return std::nullopt;
    return number;
}

bool is_series_prefix(std::string_view text) {
    return !text.empty() && text.size() <= 8 &&
           std::all_of(text.begin(), text.end(), is_ascii_alnum);
}

}  // namespace velmora
