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
// A folder in which no file can be created, for the system's reason errno:
// the message names the folder, not the file that was to go in it.
[[noreturn]] void throw_folder_error(const std::filesystem::path& file_in_it, int error_number);
// The memory for reading or writing the file could not be had.
[[noreturn]] void throw_out_of_memory(const std::filesystem::path& file);

}  // namespace velmora
