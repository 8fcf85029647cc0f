#include "escp/raster_reader.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr std::uint8_t tiff_exit = 0xE3;

}  // namespace

RasterReader::RasterReader(const std::uint8_t* p) {
    const std::uint8_t compression = p[0];
    const std::uint8_t horizontal = p[2];  // 1/3600 inch a dot
    const long rows = p[3];
    const long dots = p[4] + 256L * p[5];
    width_ = dots * horizontal;
    const long bytes = rows * ((dots + 7) / 8);
    if (compression == 1) {
        decoded_ = bytes;
        state_ = bytes > 0 ? State::run_counter : State::done;
    } else if (compression == 2) {
        state_ = State::tiff_command;
    } else {
        skip(bytes, State::done);
    }
}

void RasterReader::skip(long bytes, State then) {
    skip_ = bytes;
    after_skip_ = then;
    state_ = bytes > 0 ? State::bytes : then;
}

std::size_t RasterReader::take(std::string_view bytes) {
    std::size_t taken = 0;
    while (taken < bytes.size() && state_ != State::done) {
        if (state_ == State::bytes) {
            const long step = std::min<long>(skip_, static_cast<long>(bytes.size() - taken));
            skip_ -= step;
            taken += static_cast<std::size_t>(step);
            if (skip_ == 0) state_ = after_skip_;
            continue;
        }
        const auto byte = static_cast<std::uint8_t>(bytes[taken++]);
        switch (state_) {
            case State::run_counter:
                // 0 to 127: that many bytes and one more follow; 128 to 255:
                // the next byte stands 257 - counter times.
                if (byte < 128) {
                    decoded_ -= byte + 1;
                    skip(byte + 1, decoded_ > 0 ? State::run_counter : State::done);
                } else {
                    repeat_ = 257 - byte;
                    state_ = State::run_byte;
                }
                break;
            case State::run_byte:
                decoded_ -= repeat_;
                state_ = decoded_ > 0 ? State::run_counter : State::done;
                break;
            case State::tiff_command: tiff_command(byte); break;
            case State::tiff_count:
                // A count longer than three bytes is read past, not summed.
                if (count_shift_ < 24) count_ |= static_cast<long>(byte) << count_shift_;
                count_shift_ += 8;
                if (--count_bytes_ == 0) {
                    skip(count_is_data_ ? count_ : 0, State::tiff_command);
                }
                break;
            case State::bytes:
            case State::done: break;
        }
    }
    return taken;
}

// XFER 0x2n: n data bytes; 0x3n: n count bytes, then that many data bytes;
// MOVX 0x5n and MOVY 0x7n: n bytes of distance; 0x4n, 0x6n, COLR 0x8n and
// the single-byte commands carry nothing more.
void RasterReader::tiff_command(std::uint8_t command) {
    const int high = command >> 4;
    const int low = command & 0x0F;
    if (command == tiff_exit) {
        state_ = State::done;
    } else if (high == 0x2) {
        skip(low, State::tiff_command);
    } else if ((high == 0x3 || high == 0x5 || high == 0x7) && low > 0) {
        count_bytes_ = low;
        count_shift_ = 0;
        count_ = 0;
        count_is_data_ = high == 0x3;
        state_ = State::tiff_count;
    }
}

}  // namespace velmora
