#include "common/file_error.h"

#include "common/messages.h"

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

void throw_folder_error(const std::filesystem::path& file_in_it, int error_number) {
    std::error_code ignored;
    const std::filesystem::path folder =
        std::filesystem::absolute(file_in_it, ignored).parent_path();
    throw FileError(folder,
                    "Ordner kann nicht beschrieben werden (" + errno_text(error_number) + ")");
}

void throw_out_of_memory(const std::filesystem::path& file) {
    throw FileError(file, "Datei kann nicht bearbeitet werden (nicht genug Arbeitsspeicher)");
}

}  // namespace velmora
