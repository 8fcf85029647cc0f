#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "receipt/receipt_context.h"
#include "receipt/receipt_state.h"

namespace velmora {

// A copy for the books that could not be written: its file and why.
struct MissingArchiveCopy {
    std::filesystem::path file;
    std::string cause;
};

// What became of the copy for the books: the file kept, or what is missing.
struct ArchiveCopy {
    std::optional<std::filesystem::path> kept;
    std::optional<MissingArchiveCopy> missing;
};

// With an archive set: the PDF copy of the print job the printer has just
// taken, named by the receipt's number (when it has one) and the payer.
ArchiveCopy keep_archive_copy(const ReceiptState& state, const ReceiptContext& context,
                              const std::string& number);

// The window that says the copy is missing, so nobody believes it is there.
void show_missing_archive_copy(Toolkit& toolkit, const MissingArchiveCopy& missing);

}  // namespace velmora
