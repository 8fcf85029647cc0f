#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr char end_of_file_mark = '\x1A';  // Ctrl-Z
inline constexpr std::string_view line_end = "\r\n";

// Walks the lines of a text line file held in memory: a line is every byte
// up to the next CR, an LF right after it is skipped, a lone LF is an
// ordinary byte, Ctrl-Z ends the file, trailing bytes without CR form a
// last line. The cursor never copies: lines are views into the bytes.
class TextLineCursor {
public:
    explicit TextLineCursor(std::string_view bytes);

    bool at_end() const noexcept { return rest_.empty(); }
    // Precondition: !at_end().
    std::string_view next_line() noexcept;

private:
    std::string_view rest_;
};

// The whole content of a file; FileError if it cannot be opened or read.
std::string read_file_bytes(const std::filesystem::path& file);

// Replaces the file with these lines, each followed by CR LF. Written to a
// temporary file in the same folder, flushed to disk and renamed over the
// old one with its permissions, so a failure at any point leaves the old
// file whole. FileError on failure.
void write_text_line_file(const std::filesystem::path& file,
                          const std::vector<std::string_view>& lines);
// The same with the lines given one at a time: next_line sets its argument
// and returns true, or returns false when no line is left. For long lists,
// which are written through a small buffer without gathering them first.
void write_text_line_file_from(const std::filesystem::path& file,
                               const std::function<bool(std::string_view& line)>& next_line);

// Adds one line and its CR LF: a missing file is created; in an existing
// one writing starts at the first Ctrl-Z within its last 256 bytes, or at
// its end. Flushed to disk before it returns. FileError on failure.
void append_text_line(const std::filesystem::path& file, std::string_view line);

}  // namespace velmora
