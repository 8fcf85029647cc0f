#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Writes the UTF-8 bytes of one character (at most four) to out; how many.
std::size_t encode_utf8(char32_t ch, char* out) noexcept;
void append_utf8(std::string& out, char32_t ch);

// Decodes one character at the start of text and removes it; a malformed
// sequence gives nothing and loses its first byte only.
std::optional<char32_t> take_utf8(std::string_view& text);

}  // namespace velmora
