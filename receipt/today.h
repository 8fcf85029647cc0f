#pragma once

#include <ctime>
#include <string>

namespace velmora {

// DD.MM.YYYY, the receipt date's form.
std::string format_today(const std::tm& date);

// Today by the system clock in local time.
std::string system_today_text();

}  // namespace velmora
