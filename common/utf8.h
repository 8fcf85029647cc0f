#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Writes the UTF-8 bytes of one character (at most four) to out; how many.
std::size_t encode_utf8(char32_t ch, char* out) noexcept;
void append_utf8(std::string& out, char32_t ch);

// Decodes UTF-8 one byte at a time, as it is typed or read. Bytes that make
// no character are dropped, and a byte that cannot go on with an unfinished
// character starts afresh, so a stray byte costs nothing but itself.
class Utf8Decoder {
public:
    // The character this byte completes; nothing while one is unfinished
    // or when the bytes make none.
    std::optional<char32_t> take(unsigned char byte) noexcept;
    bool unfinished() const noexcept { return needed_ > 0; }
    // Forgets an unfinished character.
    void reset() noexcept { needed_ = 0; }

private:
    char32_t ch_ = 0;
    char32_t lowest_ = 0;  // below it, the character was written too long
    int needed_ = 0;       // continuation bytes still to come
};

// Decodes one character at the start of text and removes it; a malformed
// sequence gives nothing and loses its first byte only.
std::optional<char32_t> take_utf8(std::string_view& text);

}  // namespace velmora
