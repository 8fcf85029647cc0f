#include "common/file_error.h"

#include "common/errno_text.h"

namespace velmora {

// The message goes to standard error once the terminal is handed back, so
// it is UTF-8 like the terminal, not CP437.
FileError::FileError(const std::filesystem::path& file, const std::string& cause)
    : std::runtime_error(file.string() + ": " + cause), file_(file) {}

void throw_read_error(const std::filesystem::path& file, int error_number) {
    throw FileError(file, "Datei kann nicht gelesen werden (" + errno_text(error_number) + ")");
}

void throw_write_error(const std::filesystem::path& file, int error_number) {
    throw FileError(file, "Datei kann nicht geschrieben werden (" + errno_text(error_number) + ")");
}

}  // namespace velmora
