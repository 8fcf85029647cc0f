/*
 * Keeps five of the form's fields in a text file, one line each. Loading and saving walk the same
 * list of fields, so its order is the file's format: reordering it would put the lines of existing
 * files into the wrong fields.
 */
#include "receipt/settings.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_error.h"
#include "common/file_exists.h"
#include "common/text_line_file.h"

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
    const std::string bytes = read_text_lines(context.settings_file, settings_fields.size());
    TextLineCursor cursor(bytes);
    for (std::size_t i = 0; i < settings_fields.size(); ++i) {
        if (cursor.at_end()) {
            throw FileError(context.settings_file,
                            "Zeile " + std::to_string(i + 1) +
                                " fehlt, die Einstellungsdatei braucht fünf Zeilen");
        }
        state.field(settings_fields[i]) = cursor.next_line();
    }
}

void save_settings(const ReceiptState& state, const ReceiptContext& context) {
    // The views point into the state's own strings, which stay unchanged until the file is
    // written.
    std::vector<std::string_view> lines;
    for (const Field f : settings_fields) lines.push_back(state.field(f));
    write_text_line_file(context.settings_file, lines);
}

}  // namespace velmora
