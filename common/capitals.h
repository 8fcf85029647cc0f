#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// a-z and the accented small letters CP437 has capitals for; every other
// byte, ß included, stays.
std::uint8_t to_capital(std::uint8_t byte);
std::string capitals(std::string_view text);

}  // namespace velmora
