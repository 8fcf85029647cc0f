/*
 * Builds the printer settings from the command-line option and the environment, which is read
 * through a lookup function the caller can replace. The target is settled and checked first, then
 * the time-out, so with both wrong the target's message is the one thrown. Values not given keep
 * the defaults of PrinterSettings.
 */
#include "platform/printer/printer_settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/messages.h"

namespace velmora {
namespace {

using std::chrono::milliseconds;

constexpr std::int64_t longest_timeout_seconds = 24 * 60 * 60;

[[noreturn]] void bad_timeout(std::string_view text) {
    throw std::invalid_argument("VELMORA_PRINTER_TIMEOUT=\"" + std::string(text) +
                                "\" ist keine gültige Wartezeit: erwartet werden Sekunden, mehr "
                                "als 0 und höchstens 86400, zum Beispiel 20 oder 0.5");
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
    // "5.", ".5", "-1" and "1.2.3" fail here, the last because its fraction is "2.3". Only plain
    // digits reach the arithmetic below.
    if (whole.empty() || !digits_only(whole) || !digits_only(fraction) ||
        (point != std::string_view::npos && fraction.empty())) {
        bad_timeout(text);
    }
    // Leading zeros do not count towards the five digits that 86400 needs, and the limit keeps the
    // conversion far from overflow. For "000" the search finds nothing and min() gives the size,
    // so no digits count.
    const std::size_t first_digit = std::min(whole.find_first_not_of('0'), whole.size());
    if (whole.size() - first_digit > 5) bad_timeout(text);
    std::int64_t millis = std::stoll(std::string(whole)) * 1000;
    // Tenths, hundredths, thousandths: "1.2345" gives 1000 + 200 + 30 + 4 = 1234 ms, and later
    // digits are dropped.
    std::int64_t scale = 100;
    for (std::size_t i = 0; i < fraction.size() && i < 3; ++i, scale /= 10) {
        millis += (fraction[i] - '0') * scale;
    }
    // Checked after the cut to milliseconds, so "0.0009" counts as 0 and is refused.
    if (millis <= 0 || millis > longest_timeout_seconds * 1000) bad_timeout(text);
    return milliseconds(millis);
}

}  // namespace

const char* process_environment(const char* name) { return std::getenv(name); }

PrinterSettings printer_settings_from_environment(const std::optional<std::string>& printer_option,
                                                  const EnvironmentLookup& environment) {
    PrinterSettings settings;
    if (printer_option) {
        if (printer_option->empty()) {
            throw std::invalid_argument(
                "--printer braucht ein Ziel: ein Gerät, eine Datei oder "
                "|Befehl");
        }
        settings.target = *printer_option;
    } else if (const char* target = environment("VELMORA_PRINTER"); target && *target) {
        settings.target = target;
    }
    // Covers the option and the variable alike; a "|" followed by nothing but blanks and tabs
    // names no command.
    if (settings.target.starts_with('|') &&
        settings.target.find_first_not_of(" \t", 1) == std::string::npos) {
        throw std::invalid_argument(printer_target_text(
            settings.target, ": nach \"|\" fehlt der Druckbefehl, zum Beispiel \"|lp -o raw\""));
    }
    if (const char* timeout = environment("VELMORA_PRINTER_TIMEOUT"); timeout && *timeout) {
        settings.timeout = parse_timeout(timeout);
    }
    return settings;
}

}  // namespace velmora
