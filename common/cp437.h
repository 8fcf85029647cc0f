#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The PC glyph of every code page 437 byte, 0x00 to 0x1F and 0x7F included.
char32_t cp437_to_unicode(std::uint8_t byte);

// The CP437 byte that shows this character, if the code page has it.
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch);

// CP437 bytes as UTF-8 text; every byte becomes its glyph, none a control.
std::string cp437_to_utf8(std::string_view bytes);

// UTF-8 text as CP437 bytes; characters the code page lacks are dropped.
// For source literals: the program's own texts are written in UTF-8.
std::string utf8_to_cp437(std::string_view text);

}  // namespace velmora
