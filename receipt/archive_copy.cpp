#include "receipt/archive_copy.h"

#include "receipt/message_window.h"

namespace velmora {

std::optional<MissingArchiveCopy> keep_archive_copy(const ReceiptState& state,
                                                    ReceiptContext& context) {
    if (context.archive == nullptr) return std::nullopt;
    try {
        context.archive->keep_last_job(state.field(payer));
    } catch (const JobArchiveFailure& failure) {
        return MissingArchiveCopy{failure.file(), failure.what()};
    }
    return std::nullopt;
}

void show_missing_archive_copy(Toolkit& toolkit, const MissingArchiveCopy& missing) {
    show_message(toolkit, error_look,
                 {"Die Archivkopie dieser Quittung fehlt:", missing.file.filename().string(),
                  missing.cause, "Die Quittung ist gedruckt und in der Liste eingetragen."});
}

}  // namespace velmora
