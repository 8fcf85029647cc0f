#pragma once

#include <optional>
#include <string_view>

namespace velmora {

// What keeps a receipt date's text, DD.MM.YYYY, off a receipt: it names no
// day of the Gregorian calendar (month 1 to 12, the day within that month,
// 29 February in leap years only; any other text is no date either), or
// a day before 1900.
enum class DateFault { no_such_day, before_1900 };

// Nothing for a date a receipt can carry: 01.01.1900 to 31.12.9999.
std::optional<DateFault> date_fault(std::string_view text);

}  // namespace velmora
