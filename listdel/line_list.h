#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "listdel/byte_block.h"
#include "listdel/line_starts.h"

namespace velmora {

// The lines of a text line file as the list tool holds them: the file's
// bytes in one block, where each line starts, and one mark flag a line.
// Lines are kept whole, however long, so no byte of a kept line is lost.
class LineList {
public:
    LineList() = default;
    // The lines of these bytes, split as a text line file is read.
    explicit LineList(ByteBlock bytes);

    std::size_t size() const noexcept { return marks_.size(); }
    bool empty() const noexcept { return marks_.empty(); }
    // The line without its line end. Precondition: index < size().
    std::string_view line(std::size_t index) const noexcept;

    bool marked(std::size_t index) const noexcept { return marks_[index] != 0; }
    void flip_mark(std::size_t index) noexcept { marks_[index] ^= 1; }
    bool any_marked() const noexcept;

private:
    ByteBlock bytes_;
    std::size_t end_ = 0;  // just after the last line: its CR, a Ctrl-Z or the last byte
    LineStarts starts_;
    std::vector<std::uint8_t> marks_;
};

// How much of a file is read before the rest, for a look at its beginning.
inline constexpr std::size_t file_beginning_size = 65536;

// The named file's lines. A file longer than its beginning is shown to
// `beginning` first, while the rest is still to be read. FileError if the
// file cannot be read or does not fit in memory.
LineList read_line_list(const std::filesystem::path& file,
                        const std::function<void(std::string_view bytes)>& beginning = {});

}  // namespace velmora
