#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// How the data of a raster command comes: ESC . c v h m nL nH and
// ESC i r c b nL nH mL mH.
struct RasterFormat {
    int compression = 0;     // 0 none, 1 run-length, 2 and 3 TIFF commands up to EXIT
    int bits_per_dot = 1;    // 2: ESC i's dot sizes, a dot for any size
    long bytes_per_row = 0;  // as sent
    long rows = 0;           // of compressions 0 and 1
    std::uint8_t colour = 0;
};

// The dots of one raster command by colour: rows of bytes, a bit a dot,
// the high bit first; a row shorter than another ends in white.
using RasterRows = std::vector<std::string>;
using RasterColours = std::map<std::uint8_t, RasterRows>;

// Decodes raster data as it arrives, wherever its pieces end. Run-length
// data: a counter 0 to 127 is followed by that many bytes and one more, a
// counter 128 to 255 by one byte that stands 257 - counter times. The TIFF
// commands: XFER 0x2n (n bytes) and 0x3n (n count bytes, then that many)
// of run-length data for the row from where it stands; MOVX 0x4n (n
// signed) and 0x5n (n bytes, signed) across, in bytes (MOVXBYTE 0xE4) or
// dots (MOVXDOT 0xE5); MOVY 0x6n and 0x7n (n bytes) down by rows, back to
// the row's start; COLR 0x8n; CR 0xE2 to the row's start; EXIT 0xE3.
// Compression 3 sends the changes from row to row: every ink keeps its
// row, whose bytes XFER replaces; MOVY prints the rows as they stand where
// the paper is and leaves those it passes white; CLR 0xE1 clears the row
// of the ink.
class RasterDecoder {
public:
    explicit RasterDecoder(const RasterFormat& format);

    // Takes what belongs to the raster data from the front of bytes and
    // says how much.
    std::size_t take(std::string_view bytes);
    bool done() const { return state_ == State::done; }

    const RasterColours& dots() const { return dots_; }
    // Rows the TIFF commands moved the paper on by.
    long rows_moved() const { return format_.compression >= 2 ? row_ : 0; }

private:
    enum class State { bytes, run_counter, literal, run_byte, tiff_command, tiff_count, done };
    void tiff_command(std::uint8_t command);
    void tiff_count_read();
    void transfer(long bytes);
    void move_across(long steps);
    void move_down(long rows);
    void put(std::uint8_t byte);
    std::string& current_row_of(std::uint8_t ink);
    void print_seeds();
    bool repeats_rows() const { return format_.compression == 3; }
    void data_taken();

    RasterFormat format_;
    State state_ = State::done;
    long left_ = 0;             // compressions 0 and 1: data bytes still to come
    long transfer_left_ = 0;    // TIFF: bytes of the XFER still to come
    long literal_ = 0;          // bytes of a literal run still to come
    long repeat_ = 0;           // times the next byte stands
    std::uint8_t counted_ = 0;  // the TIFF command whose count is read
    int count_bytes_ = 0;
    int count_length_ = 0;
    int count_shift_ = 0;
    long count_ = 0;
    bool move_in_bytes_ = true;
    std::uint8_t colour_ = 0;
    long row_ = 0;
    long dot_ = 0;  // across the row
    RasterColours dots_;
    std::map<std::uint8_t, std::string> seeds_;  // compression 3: each ink's row
    bool row_has_data_ = false;
};

}  // namespace velmora
