#include "platform/terminal/color_mode.h"

#include <stdexcept>

namespace velmora {
namespace {

ColorMode color_mode_named(std::string_view name) {
    if (name == "vga") return ColorMode::vga;
    if (name == "ansi") return ColorMode::ansi;
    throw std::invalid_argument(
        "erlaubt sind vga (die VGA-Farben) und ansi (die 16 des Terminals)");
}

}  // namespace

ColorMode color_mode_from(const Configuration& configuration) {
    return *configuration.get(colors_key, color_mode_named);
}

}  // namespace velmora
