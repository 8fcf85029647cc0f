#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

// A fresh folder for one test's files, removed with everything in it.
class TempFolder {
public:
    explicit TempFolder(const std::filesystem::path& base = std::filesystem::temp_directory_path());
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Whole files in this folder, byte for byte.
    void write(std::string_view name, std::string_view bytes) const;
    std::string read(std::string_view name) const;
    bool exists(std::string_view name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};

// Whole files, byte for byte; std::runtime_error when that fails.
void write_bytes(const std::filesystem::path& file, std::string_view bytes);
std::string read_bytes(const std::filesystem::path& file);

// The names of the files in a folder, sorted, without the lock files the
// programs keep beside their files (".NAME.lock"), which stay by design.
std::vector<std::string> file_names(const std::filesystem::path& folder);
bool is_lock_file_name(std::string_view name);

}  // namespace velmora::test
