#include "common/numbers.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include <locale.h>

namespace velmora {

namespace {

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

bool is_exponent_mark(char ch) { return ch == 'E' || ch == 'e' || ch == 'D' || ch == 'd'; }

// strtod reads the point of the user's locale; ours is always ".".
double c_strtod(const std::string& number) {
    static const locale_t c_locale = ::newlocale(LC_NUMERIC_MASK, "C", locale_t{});
    return ::strtod_l(number.c_str(), nullptr, c_locale);
}

// "%" before what does not fit the field. Appended rather than written as
// "%" + text: GCC 12 warns falsely (-Wrestrict) on that at -O3.
std::string marked_too_wide(std::string_view text) {
    std::string marked(1, '%');
    marked += text;
    return marked;
}

constexpr std::size_t whole_places = 5;

// Digits of an amount in minor units, more than minor_digits of them, laid
// out as five places, the point and the minor digits.
std::string picture(bool negative, std::string_view digits, std::size_t minor_digits) {
    const std::string_view whole = digits.substr(0, digits.size() - minor_digits);
    std::string shown = negative ? "-" : "";
    shown += whole;
    if (minor_digits > 0) {
        shown += '.';
        shown += digits.substr(whole.size());
    }
    const std::size_t fraction = minor_digits > 0 ? minor_digits + 1 : 0;
    if (shown.size() - fraction > whole_places) return marked_too_wide(shown);
    return std::string(whole_places + fraction - shown.size(), ' ') + shown;
}

// Far beyond the five places of the amount field; keeps the minor units of
// any text inside 64 bits.
constexpr std::int64_t most_whole = 1'000'000'000'000'000;

std::int64_t power_of_ten(int exponent) {
    std::int64_t power = 1;
    for (int i = 0; i < exponent; ++i) power *= 10;
    return power;
}

}  // namespace

double read_number(std::string_view text) {
    std::size_t at = text.find_first_not_of(" \t\n");
    if (at == std::string_view::npos) {
        return 0.0;
    }
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') {
        negative = text[at] == '-';
        ++at;
    }
    // What was taken, spelled so that strtod reads exactly that.
    std::string number;
    bool point = false;
    bool digit = false;
    for (; at < text.size(); ++at) {
        if (is_digit(text[at])) {
            digit = true;
        } else if (text[at] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number += text[at];
    }
    if (!digit) {
        return 0.0;
    }
    // An exponent mark continues the number only when digits follow it.
    if (at < text.size() && is_exponent_mark(text[at])) {
        std::size_t end = at + 1;
        if (end < text.size() && (text[end] == '+' || text[end] == '-')) {
            ++end;
        }
        const std::size_t first_digit = end;
        while (end < text.size() && is_digit(text[end])) {
            ++end;
        }
        if (end > first_digit) {
            number += 'e';
            number += text.substr(at + 1, end - at - 1);
        }
    }
    const double value = c_strtod(number);
    return negative && value != 0.0 ? -value : value;  // "-0" reads as plain 0
}

std::int64_t read_minor_units(std::string_view text, int minor_digits) {
    std::size_t at = text.find_first_not_of(" \t\n");
    if (at == std::string_view::npos) return 0;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') {
        negative = text[at] == '-';
        ++at;
    }
    std::int64_t whole = 0;
    std::int64_t minor = 0;
    int decimals = 0;
    bool point = false;
    bool round_up = false;
    for (; at < text.size(); ++at) {
        const char ch = text[at];
        if (ch == '.' && !point) {
            point = true;
        } else if (!is_digit(ch)) {
            break;
        } else if (!point) {
            whole = std::min(whole * 10 + (ch - '0'), most_whole);
        } else if (++decimals <= minor_digits) {
            minor = minor * 10 + (ch - '0');
        } else if (decimals == minor_digits + 1) {
            round_up = ch >= '5';  // half a unit or more, whatever follows
        }
    }
    // Fewer decimals than the unit has stand for its tens or hundreds.
    minor *= power_of_ten(minor_digits - std::min(decimals, minor_digits));
    const std::int64_t value = whole * power_of_ten(minor_digits) + minor + (round_up ? 1 : 0);
    return negative ? -value : value;
}

namespace {

// The digits of the amount without its sign, at least one before the minor
// digits.
std::string magnitude_digits(std::int64_t units, std::size_t fraction) {
    const std::uint64_t magnitude =
        units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::string digits = std::to_string(magnitude);
    if (digits.size() <= fraction) digits.insert(0, fraction + 1 - digits.size(), '0');
    return digits;
}

}  // namespace

std::string format_minor_units(std::int64_t units, int minor_digits) {
    const auto fraction = static_cast<std::size_t>(minor_digits);
    return picture(units < 0, magnitude_digits(units, fraction), fraction);
}

std::string with_decimal_comma(std::string_view decimal) {
    std::string text(decimal);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string decimal_minor_units(std::int64_t units, int minor_digits) {
    const auto fraction = static_cast<std::size_t>(minor_digits);
    std::string text = magnitude_digits(units, fraction);
    if (fraction > 0) text.insert(text.size() - fraction, 1, '.');
    if (units < 0) text.insert(0, 1, '-');
    return text;
}

}  // namespace velmora
