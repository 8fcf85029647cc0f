#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <string>

namespace velmora {

inline constexpr const char* default_printer_font = "DejaVu Sans Mono";

// The monospaced font the printer's characters are drawn in, found through
// fontconfig, in its regular and its bold weight. Refuses a stand-in:
// fontconfig answers every request with some font, and a proportional one
// would break the columns.
class PrinterFont {
public:
    // std::runtime_error with a German message when fontconfig has no font
    // of this family or the font lacks a character of CP437 0x20 to 0xFF.
    explicit PrinterFont(const std::string& family = default_printer_font);
    ~PrinterFont();
    PrinterFont(const PrinterFont&) = delete;
    PrinterFont& operator=(const PrinterFont&) = delete;

    cairo_font_face_t* face(bool bold) const { return weights_[bold].face; }
    unsigned long glyph(bool bold, std::uint8_t byte) const { return weights_[bold].glyphs[byte]; }
    // The advance of every glyph, in em.
    double advance() const { return advance_; }
    // Where the ink of a glyph starts and how wide it is, in em.
    double ink_left(bool bold, std::uint8_t byte) const { return weights_[bold].ink_left[byte]; }
    double ink_width(bool bold, std::uint8_t byte) const { return weights_[bold].ink_width[byte]; }
    // How far the ink of any character of CP437 0x20 to 0xFF, in either
    // weight, reaches above and below the baseline, in em.
    double ink_top() const { return ink_top_; }
    double ink_bottom() const { return ink_bottom_; }

private:
    struct Weight {
        cairo_font_face_t* face = nullptr;
        std::array<unsigned long, 256> glyphs{};
        std::array<double, 256> ink_left{};
        std::array<double, 256> ink_width{};
    };
    void measure(Weight& weight, const std::string& family);

    std::array<Weight, 2> weights_;
    double advance_ = 0;
    double ink_top_ = 0;
    double ink_bottom_ = 0;
};

}  // namespace velmora
