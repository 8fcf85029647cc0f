#include "receipt/archive_copy.h"

#include <utility>
#include <vector>

#include "common/cp437.h"
#include "receipt/main_screen_layout.h"
#include "receipt/message_window.h"

namespace velmora {
namespace {

// Enough for a folder's path; the window stays on the screen.
constexpr std::size_t most_cause_lines = 6;

// A cause names a folder, which may be long: it goes on over more lines,
// broken at blanks where it can be.
std::vector<std::string> wrapped(const std::string& utf8_text) {
    std::string rest = utf8_to_cp437(utf8_text);
    std::vector<std::string> lines;
    while (rest.size() > main_screen::message_text_width && lines.size() + 1 < most_cause_lines) {
        const std::size_t blank = rest.rfind(' ', main_screen::message_text_width);
        const std::size_t end =
            blank == std::string::npos || blank == 0 ? main_screen::message_text_width : blank;
        lines.push_back(cp437_to_utf8(rest.substr(0, end)));
        rest.erase(0, rest[end] == ' ' ? end + 1 : end);
    }
    lines.push_back(cp437_to_utf8(rest));
    return lines;
}

}  // namespace

std::optional<MissingArchiveCopy> keep_archive_copy(const ReceiptState& state,
                                                    const ReceiptContext& context) {
    if (context.archive == nullptr) return std::nullopt;
    try {
        context.archive->keep_last_job(state.field(payer));
    } catch (const JobArchiveFailure& failure) {
        return MissingArchiveCopy{failure.file(), failure.what()};
    }
    return std::nullopt;
}

void show_missing_archive_copy(Toolkit& toolkit, const MissingArchiveCopy& missing) {
    std::vector<std::string> lines{"Die Archivkopie dieser Quittung fehlt:",
                                   missing.file.filename().string()};
    for (std::string& line : wrapped(missing.cause)) lines.push_back(std::move(line));
    lines.push_back("Die Quittung ist gedruckt und in der Liste eingetragen.");
    show_message(toolkit, error_look, lines);
}

}  // namespace velmora
