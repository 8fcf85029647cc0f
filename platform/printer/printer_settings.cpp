#include "platform/printer/printer_settings.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {
namespace {

using std::chrono::milliseconds;

constexpr std::int64_t longest_timeout_seconds = 24 * 60 * 60;

[[noreturn]] void bad_timeout() {
    throw std::invalid_argument(
        "erwartet werden Sekunden, mehr als 0 und höchstens 86400, zum Beispiel 20 oder 0.5");
}

// Seconds with an optional fraction: "20", "0.5".
milliseconds parse_timeout(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    const auto digits_only = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || !digits_only(whole) || !digits_only(fraction) ||
        (point != std::string_view::npos && fraction.empty())) {
        bad_timeout();
    }
    const std::size_t first_digit = std::min(whole.find_first_not_of('0'), whole.size());
    if (whole.size() - first_digit > 5) bad_timeout();
    std::int64_t millis = std::stoll(std::string(whole)) * 1000;
    std::int64_t scale = 100;
    for (std::size_t i = 0; i < fraction.size() && i < 3; ++i, scale /= 10) {
        millis += (fraction[i] - '0') * scale;
    }
    if (millis <= 0 || millis > longest_timeout_seconds * 1000) bad_timeout();
    return milliseconds(millis);
}

std::string target_named(std::string_view target) {
    if (target.empty()) {
        throw std::invalid_argument("erwartet wird ein Ziel: ein Gerät, eine Datei oder |Befehl");
    }
    if (target.starts_with('|') && target.find_first_not_of(" \t", 1) == std::string::npos) {
        throw std::invalid_argument(
            "nach \"|\" fehlt der Druckbefehl, zum Beispiel \"|lp -o raw\"");
    }
    return std::string(target);
}

}  // namespace

PrinterSettings printer_settings_from(const Configuration& configuration) {
    return {*configuration.get(printer_key, target_named),
            *configuration.get(printer_timeout_key, parse_timeout)};
}

}  // namespace velmora
