#include "common/capitals.h"

namespace velmora {

std::uint8_t to_capital(std::uint8_t byte) {
    if (byte >= 'a' && byte <= 'z') {
        return static_cast<std::uint8_t>(byte - 'a' + 'A');
    }
    switch (byte) {
        case 0x84: return 0x8E;  // ä Ä
        case 0x94: return 0x99;  // ö Ö
        case 0x81: return 0x9A;  // ü Ü
        case 0x82: return 0x90;  // é É
        case 0xA4: return 0xA5;  // ñ Ñ
        case 0x86: return 0x8F;  // å Å
        case 0x87: return 0x80;  // ç Ç
        default: return byte;
    }
}

std::string capitals(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        ch = static_cast<char>(to_capital(static_cast<std::uint8_t>(ch)));
    }
    return out;
}

}  // namespace velmora
