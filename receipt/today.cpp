/*
 * Turns a calendar date into text, either a given one or the current local date.
 */
#include "receipt/today.h"

#include <array>

namespace velmora {

std::string format_today(const std::tm& date) {
    std::array<char, 16> text{};
    // A four-digit year makes 10 characters and the terminator, which fit into 16.
    const std::size_t length = std::strftime(text.data(), text.size(), "%d.%m.%Y", &date);
    return std::string(text.data(), length);
}

std::string system_today_text() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return format_today(local);
}

}  // namespace velmora
