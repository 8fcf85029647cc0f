#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "listdel/byte_block.h"
#include "listdel/line_ends.h"

namespace velmora {

// The lines of a text line file as the list tool holds them: the file's
// bytes in one block, where each line ends, and one mark flag a line.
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

    bool marked(std::size_t index) const noexcept { return (marks_[index] & marked_flag) != 0; }
    void flip_mark(std::size_t index) noexcept { marks_[index] ^= marked_flag; }
    bool any_marked() const noexcept;

    // The bytes after the first Ctrl-Z, which no reader sees as lines.
    std::string_view after_eof_byte() const noexcept;

    // The list's bytes, which the views below lie in.
    std::string_view bytes() const noexcept { return {bytes_.data(), bytes_.size()}; }
    // What writing the unmarked lines, each followed by CR LF, gives, in
    // order and without copying: each run of them that stands so in the
    // bytes already as one view into the bytes, any other line as itself
    // and then its CR LF.
    void for_each_unmarked_piece(const std::function<void(std::string_view piece)>& take) const;

    // Whether the line was left out of the file when it was last written
    // from this list: the lines not left out are what the file holds.
    bool left_out(std::size_t index) const noexcept { return (marks_[index] & left_out_flag) != 0; }
    // The lines marked now are the ones left out from now on.
    void note_written() noexcept;

    // Where this list's lines (those not left out) end in `now`, the lines
    // of the same file read again: the index of the first line added since,
    // or nothing when `now` does not begin with them.
    std::optional<std::size_t> lines_added_in(const LineList& now) const;
    // This list with the lines of `now` from `first_added` on after its own
    // lines, and the bytes after the Ctrl-Z of `now`. Marks stay.
    LineList with_lines_added(const LineList& now, std::size_t first_added) const;
    // The lines of `now`, marked where a line of the same text is marked
    // here (and not left out), as often as it is marked here.
    LineList with_marks_carried_to(LineList now) const;

private:
    static constexpr std::uint8_t marked_flag = 1;
    static constexpr std::uint8_t left_out_flag = 2;

    void take_lines(std::size_t first, std::size_t end,
                    const std::function<void(std::string_view piece)>& take) const;
    std::size_t start_of(std::size_t index) const noexcept;
    bool ends_with_cr_lf(std::size_t index) const noexcept;
    std::size_t end_of_lines() const noexcept;  // after the last line; 0 without lines

    ByteBlock bytes_;
    LineEnds ends_;               // each line's CR, or for a last line without one what follows it
    bool cr_lf_but_last_ = true;  // every line but perhaps the last ends with CR LF
    std::vector<std::uint8_t> marks_;
};

// The lines of the file open on fd from its start; `file` is its name for
// messages. A file of at least one whole block (block_size) has its first
// block shown to `beginning` while the rest is still to be read. FileError
// if the file cannot be read or does not fit in memory.
LineList read_line_list(int fd, const std::filesystem::path& file,
                        const std::function<void(std::string_view bytes)>& beginning = {});

}  // namespace velmora
