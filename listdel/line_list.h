#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "listdel/line_starts.h"

namespace velmora {

// The lines of a text line file as the list tool holds them: the file's
// bytes in one block, where each line starts, and one mark flag a line.
// Lines are kept whole, however long, so no byte of a kept line is lost.
class LineList {
public:
    LineList() = default;
    // The lines of these bytes, split as a text line file is read.
    explicit LineList(std::string bytes);

    std::size_t size() const noexcept { return marks_.size(); }
    bool empty() const noexcept { return marks_.empty(); }
    // The line without its line end. Precondition: index < size().
    std::string_view line(std::size_t index) const noexcept;

    bool marked(std::size_t index) const noexcept { return marks_[index] != 0; }
    void flip_mark(std::size_t index) noexcept { marks_[index] ^= 1; }
    bool any_marked() const noexcept;

private:
    std::string bytes_;
    std::size_t end_ = 0;  // just after the last line: its CR, a Ctrl-Z or the last byte
    LineStarts starts_;
    std::vector<std::uint8_t> marks_;
};

// The named file's lines. FileError if the file cannot be read or does not
// fit in memory.
LineList read_line_list(const std::filesystem::path& file);

}  // namespace velmora
