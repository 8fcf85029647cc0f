#include "receipt/archive_copy.h"

#include <utility>
#include <vector>

#include "receipt/main_screen_layout.h"
#include "receipt/message_window.h"

namespace velmora {
ArchiveCopy keep_archive_copy(const ReceiptState& state, const ReceiptContext& context,
                              const std::string& number) {
    if (context.archive == nullptr) return {};
    try {
        return {context.archive->keep_last_job(number, state.field(payer)), std::nullopt};
    } catch (const JobArchiveFailure& failure) {
        return {std::nullopt, MissingArchiveCopy{failure.file(), failure.what()}};
    }
}

void show_missing_archive_copy(Toolkit& toolkit, const MissingArchiveCopy& missing) {
    std::vector<std::string> lines{"Die Archivkopie dieser Quittung fehlt:",
                                   missing.file.filename().string()};
    // A cause names a folder, which may be long: it goes on over more lines.
    for (std::string& line : wrapped(missing.cause, main_screen::message_text_width,
                                     main_screen::message_cause_lines)) {
        lines.push_back(std::move(line));
    }
    lines.push_back("Die Quittung ist gedruckt und in der Liste eingetragen.");
    show_message(toolkit, error_look, lines);
}

}  // namespace velmora
