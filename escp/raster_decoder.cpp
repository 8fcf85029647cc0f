#include "escp/raster_decoder.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr std::uint8_t tiff_clear = 0xE1;
constexpr std::uint8_t tiff_carriage_return = 0xE2;
constexpr std::uint8_t tiff_exit = 0xE3;
constexpr std::uint8_t tiff_move_in_bytes = 0xE4;
constexpr std::uint8_t tiff_move_in_dots = 0xE5;

// A signed number of `bytes` bytes, as MOVX sends it.
long signed_value(long value, int bytes) {
    const long half = 1L << (8 * std::min(bytes, 3) - 1);
    return value >= half ? value - 2 * half : value;
}

// The dots of a byte of 2-bit dot sizes: one dot for any size but 0.
std::uint8_t dots_of_sizes(std::uint8_t byte) {
    std::uint8_t dots = 0;
    for (int i = 0; i < 4; ++i) {
        if ((byte >> (6 - 2 * i)) & 3) dots |= static_cast<std::uint8_t>(0x80 >> i);
    }
    return dots;
}

// No row is longer than this many dots: 22 inches at 5760 dots per inch.
constexpr long longest_row = 22L * 5760;

}  // namespace

RasterDecoder::RasterDecoder(const RasterFormat& format) : format_(format), colour_(format.colour) {
    if (format_.compression >= 2) {
        state_ = State::tiff_command;
        return;
    }
    left_ = format_.rows * format_.bytes_per_row;
    if (left_ > 0) state_ = format_.compression == 1 ? State::run_counter : State::bytes;
}

void RasterDecoder::put(std::uint8_t byte) {
    if (format_.compression < 2) {
        // The rows one after the other.
        const long decoded = format_.rows * format_.bytes_per_row - left_--;
        row_ = decoded / format_.bytes_per_row;
        dot_ = decoded % format_.bytes_per_row * (8 / format_.bits_per_dot);
    }
    const int count = 8 / format_.bits_per_dot;
    const std::uint8_t dots = format_.bits_per_dot == 2 ? dots_of_sizes(byte) : byte;
    const long at = dot_;
    dot_ += count;
    if (at < 0 || at + count > longest_row || row_ >= longest_row) return;
    if (dots == 0 && !repeats_rows()) return;
    row_has_data_ = true;
    std::string& row = repeats_rows() ? seeds_[colour_] : current_row_of(colour_);
    const auto last = static_cast<std::size_t>((at + count - 1) / 8);
    if (row.size() <= last) row.resize(last + 1, '\0');
    // Of compression 3 the data replaces what the row had; else it adds dots.
    for (int i = 0; i < count; ++i) {
        const long dot = at + i;
        char& cell = row[static_cast<std::size_t>(dot / 8)];
        const auto bit = static_cast<char>(0x80 >> (dot % 8));
        cell = static_cast<char>((dots & (0x80 >> i)) ? cell | bit : cell & ~bit);
    }
}

// The row being written in an ink.
std::string& RasterDecoder::current_row_of(std::uint8_t ink) {
    RasterRows& rows = dots_[ink];
    const auto wanted = static_cast<std::size_t>(row_) + 1;
    if (rows.size() < wanted) rows.resize(wanted);
    return rows[wanted - 1];
}

// After a byte of data: the end of an XFER, or of all the data.
void RasterDecoder::data_taken() {
    if (format_.compression >= 2) {
        if (--transfer_left_ == 0) state_ = State::tiff_command;
    } else if (left_ <= 0) {
        state_ = State::done;
    }
}

std::size_t RasterDecoder::take(std::string_view bytes) {
    std::size_t taken = 0;
    while (taken < bytes.size() && state_ != State::done) {
        const auto byte = static_cast<std::uint8_t>(bytes[taken++]);
        switch (state_) {
            case State::bytes: put(byte); break;
            case State::run_counter:
                // 0 to 127: that many bytes and one more follow; 128 to 255:
                // the next byte stands 257 - counter times.
                if (byte < 128) {
                    literal_ = byte + 1;
                    state_ = State::literal;
                } else {
                    repeat_ = 257 - byte;
                    state_ = State::run_byte;
                }
                break;
            case State::literal:
                put(byte);
                if (--literal_ == 0) state_ = State::run_counter;
                break;
            case State::run_byte:
                for (long i = 0; i < repeat_ && (format_.compression >= 2 || left_ > 0); ++i) {
                    put(byte);
                }
                state_ = State::run_counter;
                break;
            case State::tiff_command: tiff_command(byte); continue;
            case State::tiff_count:
                // A count longer than three bytes is read past, not summed.
                if (count_shift_ < 24) count_ |= static_cast<long>(byte) << count_shift_;
                count_shift_ += 8;
                if (--count_bytes_ == 0) tiff_count_read();
                continue;
            case State::done: continue;
        }
        data_taken();
    }
    return taken;
}

void RasterDecoder::tiff_command(std::uint8_t command) {
    const int high = command >> 4;
    const int low = command & 0x0F;
    switch (high) {
        case 0x2: return transfer(low);
        case 0x4: return move_across(low >= 8 ? low - 16 : low);
        case 0x6: return move_down(low);
        case 0x8: colour_ = static_cast<std::uint8_t>(low); return;
        case 0x3:
        case 0x5:
        case 0x7:
            if (low == 0) return;
            counted_ = command;
            count_bytes_ = count_length_ = low;
            count_shift_ = 0;
            count_ = 0;
            state_ = State::tiff_count;
            return;
        default: break;
    }
    if (command == tiff_exit) {
        if (row_has_data_) print_seeds();
        state_ = State::done;
    }
    if (command == tiff_clear) seeds_[colour_].clear();
    if (command == tiff_carriage_return) dot_ = 0;
    if (command == tiff_move_in_bytes) move_in_bytes_ = true;
    if (command == tiff_move_in_dots) move_in_bytes_ = false;
}

void RasterDecoder::tiff_count_read() {
    state_ = State::tiff_command;
    switch (counted_ >> 4) {
        case 0x3: return transfer(count_);
        case 0x5: return move_across(signed_value(count_, count_length_));
        case 0x7: return move_down(count_);
        default: return;
    }
}

void RasterDecoder::transfer(long bytes) {
    if (bytes <= 0) return;
    transfer_left_ = bytes;
    state_ = State::run_counter;
}

void RasterDecoder::move_across(long steps) {
    dot_ += move_in_bytes_ ? steps * (8 / format_.bits_per_dot) : steps;
}

// Compression 3: the row left is printed as the rows of every ink stand.
void RasterDecoder::print_seeds() {
    row_has_data_ = false;
    if (row_ >= longest_row) return;
    for (const auto& [ink, seed] : seeds_) {
        if (seed.find_first_not_of('\0') == std::string::npos) continue;
        std::string& row = current_row_of(ink);
        row = seed;
    }
}

void RasterDecoder::move_down(long rows) {
    if (repeats_rows()) print_seeds();
    row_ += rows;
    dot_ = 0;
}

}  // namespace velmora
