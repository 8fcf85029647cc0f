#include "escp/pin_model.h"

#include <string_view>

namespace velmora {

PinHint esc_command_hint(std::uint8_t code, const std::uint8_t* parameters) {
    switch (code) {
        case '*': return parameters[0] >= 32 ? PinHint::twenty_four : PinHint::printing_begins;
        case '+':
        case '.': return PinHint::twenty_four;
        case 'K':
        case 'L':
        case 'Y':
        case 'Z':
        case '^': return PinHint::printing_begins;
        default: return PinHint::none;
    }
}

PinHint counted_command_hint(std::uint8_t code) {
    // ESC ( U, G, C, V, v and R: units, graphics mode, page length,
    // vertical position and remote mode.
    constexpr std::string_view escp2_only = "UGCVvR";
    return escp2_only.find(static_cast<char>(code)) != std::string_view::npos ? PinHint::twenty_four
                                                                              : PinHint::none;
}

}  // namespace velmora
