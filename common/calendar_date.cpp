#include "common/calendar_date.h"

#include <optional>

namespace velmora {
namespace {

// The digits at [begin, begin + count) as a number; nothing if one is no digit.
std::optional<int> digits_at(std::string_view text, std::size_t begin, std::size_t count) {
    int number = 0;
    for (std::size_t i = begin; i < begin + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

constexpr int earliest_year = 1900;

bool leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int month, int year) {
    switch (month) {
        case 2: return leap_year(year) ? 29 : 28;
        case 4:
        case 6:
        case 9:
        case 11: return 30;
        default: return 31;
    }
}

}  // namespace

std::optional<DateFault> date_fault(std::string_view text) {
    if (text.size() != 10 || text[2] != '.' || text[5] != '.') return DateFault::no_such_day;
    const std::optional<int> day = digits_at(text, 0, 2);
    const std::optional<int> month = digits_at(text, 3, 2);
    const std::optional<int> year = digits_at(text, 6, 4);
    if (!day || !month || !year) return DateFault::no_such_day;
    if (*month < 1 || *month > 12 || *day < 1 || *day > days_in_month(*month, *year)) {
        return DateFault::no_such_day;
    }
    // A year typed with one or three digits is filled with zeros: 0995.
    if (*year < earliest_year) return DateFault::before_1900;
    return std::nullopt;
}

}  // namespace velmora
