#pragma once

#include <initializer_list>
#include <string>

namespace velmora::test {

// ESC and the bytes of a command.
inline std::string esc(const std::string& command) { return "\x1B" + command; }

// Bytes by their values, NUL included.
inline std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int value : values) out += static_cast<char>(value);
    return out;
}

}  // namespace velmora::test
