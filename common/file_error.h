#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace velmora {

// A file that cannot be created, read or written. what() is the German
// message for the user: it names the file and the cause.
class FileError : public std::runtime_error {
public:
    FileError(const std::filesystem::path& file, const std::string& cause);
    const std::filesystem::path& file() const noexcept { return file_; }

private:
    std::filesystem::path file_;
};

// A file that cannot be read, or written, for the system's reason errno.
[[noreturn]] void throw_read_error(const std::filesystem::path& file, int error_number);
[[noreturn]] void throw_write_error(const std::filesystem::path& file, int error_number);

}  // namespace velmora
