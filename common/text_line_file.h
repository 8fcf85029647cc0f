#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr char eof_byte = '\x1A';  // Ctrl-Z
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

// The first lines of a regular file, one for each width, each cut to its
// width: reading stops after the last of them or at a Ctrl-Z, and nothing
// of a line beyond its width is kept, so that a huge file costs no
// memory. Fewer lines where the file has fewer. Read under the file's lock
// (open_locked_file). FileError if it cannot be opened or read or is no
// regular file.
std::vector<std::string> read_text_lines(const std::filesystem::path& file,
                                         const std::vector<std::size_t>& widths);

// Replaces the file with these lines, each followed by CR LF, as
// replace_file does: the old file's owner, group and permissions are kept
// and a failure at any point leaves it whole. FileError on failure.
void write_text_line_file(const std::filesystem::path& file,
                          const std::vector<std::string_view>& lines);
// The same with the lines given one at a time: next_line sets its argument
// and returns true, or returns false when no line is left. For long lists,
// which are written through a small buffer without gathering them first.
void write_text_line_file_from(const std::filesystem::path& file,
                               const std::function<bool(std::string_view& line)>& next_line);

// Writes each line and its CR LF to fd, from where it stands, through a
// small buffer. False with errno set.
bool write_text_lines(int fd, const std::function<bool(std::string_view& line)>& next_line);

// Adds one line and its CR LF under the file's lock (open_locked_file): a
// missing file is created; in an existing one the line goes in front of
// its first Ctrl-Z, or at its end, always on a line of its own. Bytes
// after the Ctrl-Z stay behind the new line and the Ctrl-Z, and the file is
// then replaced whole (replace_locked_file); a Ctrl-Z with nothing after it
// goes. Otherwise the line is one write at the end, so that a kill leaves
// the file as it was or with the line. Flushed to disk before it returns.
// FileError if the file cannot be written or is no regular file.
void append_text_line(const std::filesystem::path& file, std::string_view line);

}  // namespace velmora
