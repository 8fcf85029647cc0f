#include "escp/printer_language.h"

namespace velmora {

namespace {

constexpr std::string_view universal_exit = "\x1B%-12345X";
constexpr std::string_view page_printer_bands = "die Bänder eines Seitendruckers (ESC | B)";

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The @PJL lines after the universal exit; what ENTER LANGUAGE names.
std::string_view past_job_language(std::string_view& rest) {
    std::string_view language;
    while (starts_with(rest, "@PJL")) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        if (const std::size_t named = line.find("LANGUAGE"); named != std::string_view::npos) {
            language = line.substr(named);
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return language;
}

}  // namespace

std::optional<std::string> foreign_printer_language(std::string_view start) {
    std::string_view rest = start.substr(std::min(start.size(), start.find_first_not_of('\0')));
    if (starts_with(rest, "%!")) return "PostScript";
    if (starts_with(rest, "%PDF-")) return "PDF";
    if (starts_with(rest, universal_exit)) {
        rest.remove_prefix(universal_exit.size());
        const std::string_view language = past_job_language(rest);
        if (language.find("POSTSCRIPT") != std::string_view::npos) return "PostScript";
        if (language.find("PCL") != std::string_view::npos) return "PCL";
        if (language.find("PDF") != std::string_view::npos) return "PDF";
        if (starts_with(rest, "%!")) return "PostScript";
    }
    // PCL begins with its reset, ESC E, or with ESC & or ESC * and a
    // lower-case letter, which ESC/P has not; a page printer's bands come
    // with ESC |.
    if (starts_with(rest,
                    "\x1B"
                    "E\x1B"))
        rest.remove_prefix(2);
    if (rest.size() < 3 || rest[0] != '\x1B') return std::nullopt;
    const bool parametrised =
        (rest[1] == '&' || rest[1] == '*') && rest[2] >= 'a' && rest[2] <= 'z';
    if (rest[1] == '|' || (parametrised && start.find("\x1B|") != std::string_view::npos)) {
        return std::string(page_printer_bands);
    }
    if (parametrised) return "PCL";
    return std::nullopt;
}

}  // namespace velmora
