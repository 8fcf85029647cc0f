#pragma once

#include <filesystem>
#include <string_view>

namespace velmora {

// Replaces the file with these bytes: written to a temporary file in the
// same folder, flushed to disk and renamed over it, so a failure leaves
// no half-written output. FileError on failure.
void write_output_file(const std::filesystem::path& file, std::string_view bytes);

}  // namespace velmora
