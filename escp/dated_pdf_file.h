#pragma once

#include <ctime>
#include <filesystem>
#include <string_view>

namespace velmora {

// Writes the PDF as a new file in folder, named after the local time when:
// "quittung-2026-03-07-101500.pdf", or "...-101500-2.pdf", "-3", ... when
// that name is taken. An existing file is never replaced. Returns the new
// file. PrinterFailure when the folder is missing or cannot be written; a
// file begun is removed again.
std::filesystem::path write_dated_pdf_file(const std::filesystem::path& folder, std::time_t when,
                                           std::string_view pdf);

}  // namespace velmora
