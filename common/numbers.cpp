#include "common/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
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

// The most decimals a double's exact value can have.
constexpr int exact_decimals = 1074;
// Its most digits before the point, and the point.
constexpr int whole_digits = 309 + 1;

// "%" before what does not fit the field. Appended rather than written as
// "%" + text: GCC 12 warns falsely (-Wrestrict) on that at -O3.
std::string marked_too_wide(std::string_view text) {
    std::string marked(1, '%');
    marked += text;
    return marked;
}

// Digits of an amount in pfennigs, at least three, laid out as "#####.##".
std::string picture(bool negative, std::string_view cents) {
    const std::string_view whole = cents.substr(0, cents.size() - 2);
    std::string shown = negative ? "-" : "";
    shown += whole;
    shown += '.';
    shown += cents.substr(cents.size() - 2);
    // Five places before the point, the "-" taking one of them.
    if (shown.size() - 3 > 5) return marked_too_wide(shown);
    return std::string(8 - shown.size(), ' ') + shown;
}

// Far beyond the five places of the amount field; keeps the pfennigs of
// any text inside 64 bits.
constexpr std::int64_t most_whole = 1'000'000'000'000'000;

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

std::string format_amount(double value) {
    const bool negative = value < 0;
    if (!std::isfinite(value)) {
        return marked_too_wide(std::isnan(value) ? "nan" : negative ? "-inf" : "inf");
    }

    // The exact decimal value of the double: nothing is rounded here, so the
    // third decimal alone decides whether the cent goes up.
    std::array<char, whole_digits + exact_decimals> buffer;
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                       std::fabs(value), std::chars_format::fixed, exact_decimals);
    const std::string_view exact(buffer.data(), written.ptr - buffer.data());
    const std::size_t point = exact.find('.');

    std::string cents(exact.substr(0, point));
    cents += exact.substr(point + 1, 2);
    if (exact[point + 3] >= '5') {
        std::size_t at = cents.size();
        while (at > 0 && cents[at - 1] == '9') {
            cents[--at] = '0';
        }
        if (at == 0) {
            cents.insert(0, 1, '1');
        } else {
            ++cents[at - 1];
        }
    }
    return picture(negative, cents);
}

std::int64_t read_pfennigs(std::string_view text) {
    std::size_t at = text.find_first_not_of(" \t\n");
    if (at == std::string_view::npos) return 0;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') {
        negative = text[at] == '-';
        ++at;
    }
    std::int64_t whole = 0;
    std::int64_t pfennigs = 0;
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
        } else if (++decimals <= 2) {
            pfennigs = pfennigs * 10 + (ch - '0');
        } else if (decimals == 3) {
            round_up = ch >= '5';  // half a pfennig or more, whatever follows
        }
    }
    if (decimals == 1) pfennigs *= 10;  // one decimal means tens
    const std::int64_t value = whole * 100 + pfennigs + (round_up ? 1 : 0);
    return negative ? -value : value;
}

std::string format_pfennigs(std::int64_t pfennigs) {
    const std::uint64_t magnitude = pfennigs < 0 ? 0 - static_cast<std::uint64_t>(pfennigs)
                                                 : static_cast<std::uint64_t>(pfennigs);
    std::string cents = std::to_string(magnitude);
    if (cents.size() < 3) cents.insert(0, 3 - cents.size(), '0');
    return picture(pfennigs < 0, cents);
}

}  // namespace velmora
