#include "tests/support/terminal/cell_contrast.h"

#include <cmath>
#include <utility>

#include "platform/terminal/cell_colors.h"
#include "tests/support/terminal/pc_colors.h"

namespace velmora::harness {

namespace {

// sRGB channel to linear light.
double linear(unsigned channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relative_luminance(unsigned rgb) {
    return 0.2126 * linear(rgb >> 16 & 0xFF) + 0.7152 * linear(rgb >> 8 & 0xFF) +
           0.0722 * linear(rgb & 0xFF);
}

}  // namespace

double contrast_ratio(unsigned a, unsigned b) {
    double lighter = relative_luminance(a);
    double darker = relative_luminance(b);
    // Makes the argument order irrelevant: equal colours give 1, black and white (1 + 0.05) / 0.05
    // = 21.
    if (lighter < darker) std::swap(lighter, darker);
    return (lighter + 0.05) / (darker + 0.05);
}

ShownPalette shown_palette(std::string_view term) {
    return term == "linux" || term.starts_with("linux-") ? ShownPalette::linux_console
                                                         : ShownPalette::xterm;
}

std::optional<double> shown_contrast(const VtermScreen& screen, int row, int col,
                                     ShownPalette palette) {
    const TermColor fg = screen.fg(row, col);
    const TermColor bg = screen.bg(row, col);
    if (fg.is_default || bg.is_default) return std::nullopt;
    int fg_index = fg.index;
    if (screen.bold(row, col) && fg_index < 8) fg_index += 8;
    // The console's sixteen colours are the VGA's, in ANSI order.
    const auto rgb = [palette](int index) {
        if (palette == ShownPalette::linux_console && index < 16) {
            return vga_rgb(swap_red_blue(index));
        }
        return xterm_palette_rgb(index);
    };
    return contrast_ratio(rgb(fg_index), rgb(bg.index));
}

// 0x1E is foreground 14 on background 1; attr must lie in 0 to 255, since attr >> 4 indexes
// sixteen entries.
double vga_contrast(int attr) { return contrast_ratio(vga_rgb(attr & 0x0F), vga_rgb(attr >> 4)); }

}  // namespace velmora::harness
