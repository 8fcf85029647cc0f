/*
 * Picks the colour mode; an unset variable or another spelling such as ANSI gives vga.
 */
#include "platform/terminal/color_mode.h"

#include <cstdlib>
#include <string_view>

namespace velmora {

ColorMode color_mode_from_environment() {
    const char* value = std::getenv("VELMORA_COLORS");
    return value != nullptr && std::string_view(value) == "ansi" ? ColorMode::ansi : ColorMode::vga;
}

}  // namespace velmora
