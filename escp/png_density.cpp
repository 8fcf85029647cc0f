#include "escp/png_density.h"

#include <cmath>
#include <cstdint>
#include <string_view>

namespace velmora {

namespace {

// The signature and the IHDR chunk, which comes first and is 13 bytes long.
constexpr std::size_t after_header = 8 + 4 + 4 + 13 + 4;

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

void append_big_endian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

}  // namespace

std::string with_density(std::string png, int dots_per_inch) {
    if (png.size() < after_header) return png;
    const auto per_metre = static_cast<std::uint32_t>(std::lround(dots_per_inch / 0.0254));
    std::string chunk = "pHYs";
    append_big_endian(chunk, per_metre);
    append_big_endian(chunk, per_metre);
    chunk += '\1';  // the unit is the metre
    std::string framed;
    append_big_endian(framed, 9);
    framed += chunk;
    append_big_endian(framed, crc32(chunk));
    png.insert(after_header, framed);
    return png;
}

}  // namespace velmora
