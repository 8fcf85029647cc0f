#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

// A copy that could not be kept: the file it was to be, and why (what()).
class JobArchiveFailure : public std::runtime_error {
public:
    JobArchiveFailure(std::filesystem::path file, const std::string& cause)
        : std::runtime_error(cause), file_(std::move(file)) {}
    const std::filesystem::path& file() const noexcept { return file_; }

private:
    std::filesystem::path file_;
};

// Keeps a copy of the print jobs the printer took, for the books.
class JobArchive {
public:
    virtual ~JobArchive() = default;
    // A copy of the last job the printer finished, named by the time, the
    // receipt's number (none when empty) and the payer (code page 437
    // text); the file written, nothing for a job that printed no
    // character. JobArchiveFailure when it cannot be kept.
    virtual std::optional<std::filesystem::path> keep_last_job(std::string_view number,
                                                               std::string_view payer) = 0;
};

}  // namespace velmora
