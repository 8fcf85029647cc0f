#include "receipt/settings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/file_error.h"
#include "common/file_exists.h"
#include "common/text_line_file.h"
#include "common/trusted_links.h"
#include "receipt/main_screen_layout.h"

namespace velmora {
namespace {

// The settings file's lines in order, and what a new file holds.
constexpr std::array<Field, 5> settings_fields{issuer_line1, issuer_line2, issuer_line3,
                                               receipt_title, place};
// Matched to the fields above by position, the last one being the place.
constexpr std::array<std::string_view, 5> default_settings{"Morvex", "SOFTWARE", "LINDHAFEN",
                                                           "Q U I T T U N G", "Lindhafen"};

}  // namespace

void load_settings(ReceiptState& state, const ReceiptContext& context) {
    if (!file_exists(context.settings_file)) {
        write_text_line_file(context.settings_file,
                             {default_settings.begin(), default_settings.end()});
    }
    // Of each line what its field can show, as editing it would cut it.
    std::vector<std::size_t> widths;
    for (const Field f : settings_fields) widths.push_back(main_screen::fields[f - 1].mask.size());
    std::vector<std::string> lines = read_text_lines(context.settings_file, widths);
    if (lines.size() < settings_fields.size()) {
        throw FileError(context.settings_file,
                        "Zeile " + std::to_string(lines.size() + 1) +
                            " fehlt, die Einstellungsdatei braucht fünf Zeilen");
    }
    for (std::size_t i = 0; i < settings_fields.size(); ++i) {
        state.field(settings_fields[i]) = std::move(lines[i]);
    }
    const std::optional<struct stat> read = follow_trusted_links(context.settings_file);
    if (read) state.settings_read = FileIdentity::of(*read);
}

void save_settings(const ReceiptState& state, const ReceiptContext& context) {
    // Saved where it was read: a file put in its place since by another
    // hand (a second name of some other file, another user's) is refused.
    const std::optional<struct stat> now = follow_trusted_links(context.settings_file);
    if (state.settings_read && now && !still_the_file_read(*state.settings_read, *now)) {
        throw FileError(context.settings_file,
                        "wurde nach dem Lesen durch eine andere Datei ersetzt; nichts geschrieben");
    }
    save_settings_lines(settings_lines(state), context);
}

std::vector<std::string> settings_lines(const ReceiptState& state) {
    std::vector<std::string> lines;
    for (const Field f : settings_fields) lines.push_back(state.field(f));
    return lines;
}

void save_settings_lines(const std::vector<std::string>& lines, const ReceiptContext& context) {
    write_text_line_file(context.settings_file, {lines.begin(), lines.end()});
}

}  // namespace velmora
