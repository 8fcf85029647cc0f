#pragma once

namespace velmora {

enum class ColorMode {
    vga,   // the VGA picture: fixed palette entries nearest its colours where the
           // terminal has 256, else colours as readable as on it
    ansi,  // the terminal's own 16 colours
};

// VELMORA_COLORS=ansi selects ColorMode::ansi, anything else vga.
ColorMode color_mode_from_environment();

}  // namespace velmora
