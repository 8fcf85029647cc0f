#pragma once

#include <cstdint>
#include <string_view>

namespace velmora {

// Reads past the data of raster graphics, ESC . c v h m nL nH: m rows of
// nL + 256 nH dots, uncompressed (c 0), run-length encoded (c 1) or as
// TIFF compressed commands up to their EXIT (c 2). Any other c is read as
// uncompressed.
class RasterReader {
public:
    explicit RasterReader(const std::uint8_t* parameters);

    // Takes what belongs to the raster data from the front of bytes and
    // says how much.
    std::size_t take(std::string_view bytes);
    bool done() const { return state_ == State::done; }

    // The print position moves by the width of the dots, in 1/3600 inch.
    long width() const { return width_; }

private:
    enum class State { bytes, run_counter, run_byte, tiff_command, tiff_count, done };
    void tiff_command(std::uint8_t command);
    void skip(long bytes, State then);

    State state_ = State::done;
    State after_skip_ = State::done;
    long skip_ = 0;        // bytes to pass before after_skip_
    long decoded_ = 0;     // run-length data still to come, decoded
    long repeat_ = 0;      // times the next byte stands
    int count_bytes_ = 0;  // TIFF count bytes still to read
    int count_shift_ = 0;
    long count_ = 0;
    bool count_is_data_ = false;
    long width_ = 0;
};

}  // namespace velmora
