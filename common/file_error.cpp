#include "common/file_error.h"

namespace velmora {

// The message goes to standard error once the terminal is handed back, so
// it is UTF-8 like the terminal, not CP437.
FileError::FileError(const std::filesystem::path& file, const std::string& cause)
    : std::runtime_error(file.string() + ": " + cause), file_(file) {}

}  // namespace velmora
