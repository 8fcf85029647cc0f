#pragma once

#include "platform/printer/printer_port.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

// A PDF file that could not be written: the file it was to be (the first
// name tried when the folder itself fails) besides the message.
class PdfFileFailure : public PrinterFailure {
public:
    PdfFileFailure(std::filesystem::path file, const std::string& message)
        : PrinterFailure(message), file_(std::move(file)) {}
    const std::filesystem::path& file() const noexcept { return file_; }

private:
    std::filesystem::path file_;
};

// "quittung-2026-03-07-101500" after the local time when, then "-" and the
// label if there is one, then "-2", "-3", ... from the second number on,
// and ".pdf".
std::string dated_pdf_file_name(std::time_t when, std::string_view label, int number);

// Why no PDF file can be made in the folder (missing, no folder, not
// writable), in German; nothing when one can.
std::optional<std::string> pdf_folder_fault(const std::filesystem::path& folder);

// Writes the PDF as a new file in folder, named after the local time when
// and the label (a file name's letters, digits and dashes, or empty): the
// first of the numbered names above that is free. An existing file is never
// replaced. Returns the new file. PdfFileFailure when the folder is missing
// or cannot be written; a file begun is removed again.
std::filesystem::path write_dated_pdf_file(const std::filesystem::path& folder, std::time_t when,
                                           std::string_view pdf, std::string_view label = {});

}  // namespace velmora
