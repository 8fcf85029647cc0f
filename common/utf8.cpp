/*
 * Converts between code points and UTF-8, with the decoder as a small state machine.
 * Utf8Decoder::take gathers payload bits over several calls and judges the value only at its last
 * byte; take_utf8 runs a fresh decoder over the front of a view and decides how much to remove.
 */
#include "common/utf8.h"

namespace velmora {

std::size_t encode_utf8(char32_t ch, char* out) noexcept {
    if (ch < 0x80) {
        out[0] = static_cast<char>(ch);
        return 1;
    }
    if (ch < 0x800) {
        out[0] = static_cast<char>(0xC0 | (ch >> 6));
        out[1] = static_cast<char>(0x80 | (ch & 0x3F));
        return 2;
    }
    // U+20AC, for example, splits into 2, 0x02 and 0x2C and becomes E2 82 AC.
    if (ch < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (ch >> 12));
        out[1] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (ch & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (ch >> 18));
    out[1] = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (ch & 0x3F));
    return 4;
}

void append_utf8(std::string& out, char32_t ch) {
    char bytes[4];
    out.append(bytes, encode_utf8(ch, bytes));
}

std::optional<char32_t> Utf8Decoder::take(unsigned char byte) noexcept {
    if (needed_ > 0) {
        if ((byte & 0xC0) == 0x80) {
            ch_ = (ch_ << 6) | (byte & 0x3F);
            if (--needed_ > 0) return std::nullopt;
            // The range can only be judged on the whole value: E0 80 80 yields 0, below lowest_
            // 0x800, and F4 90 80 80 yields 0x110000.
            if (ch_ < lowest_ || ch_ > 0x10FFFF || (ch_ >= 0xD800 && ch_ <= 0xDFFF)) {
                return std::nullopt;
            }
            return ch_;
        }
        needed_ = 0;  // cut short: this byte starts afresh
    }
    if (byte < 0x80) return byte;
    // C0 and C1 could only start overlong forms, so they fall through and are dropped like stray
    // continuation bytes.
    if (byte >= 0xC2 && byte <= 0xDF) {
        ch_ = byte & 0x1F;
        needed_ = 1;
        lowest_ = 0x80;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        ch_ = byte & 0x0F;
        needed_ = 2;
        lowest_ = 0x800;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        ch_ = byte & 0x07;
        needed_ = 3;
        lowest_ = 0x10000;
    }
    return std::nullopt;
}

// The text must not be empty, since a failure removes one byte.
std::optional<char32_t> take_utf8(std::string_view& text) {
    Utf8Decoder decoder;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Without this check the decoder would start afresh and E2 82 41 would return 'A' at once;
        // instead only E2 goes, and 82 and 41 are left for later calls.
        if (i > 0 && (byte & 0xC0) != 0x80) break;  // cut short
        const std::optional<char32_t> ch = decoder.take(byte);
        if (ch) {
            text.remove_prefix(i + 1);
            return ch;
        }
        if (!decoder.unfinished()) break;  // malformed
    }
    text.remove_prefix(1);
    return std::nullopt;
}

}  // namespace velmora
