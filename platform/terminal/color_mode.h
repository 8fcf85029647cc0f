#pragma once

#include <string_view>

#include "common/configuration.h"

namespace velmora {

enum class ColorMode {
    vga,   // the VGA picture: fixed palette entries nearest its colours where the
           // terminal has 256, else colours as readable as on it
    ansi,  // the terminal's own 16 colours
};

inline constexpr std::string_view colors_key = "colors";

// The colours in force: "vga" or "ansi". A CommandLineError naming where
// the value came from for any other value.
ColorMode color_mode_from(const Configuration& configuration);

}  // namespace velmora
