#pragma once

#include <string_view>

namespace velmora {

// Whether a receipt date's text, DD.MM.YYYY, names a day of the Gregorian
// calendar that a receipt can carry: month 1 to 12, the day within that
// month (29 February in leap years only), year 1900 to 9999. Any other
// text is no date.
bool date_exists(std::string_view text);

}  // namespace velmora
