#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <string>

namespace velmora {

inline constexpr const char* default_printer_font = "DejaVu Sans Mono";

// The monospaced font the printer's characters are drawn in, found through
// fontconfig. Refuses a stand-in: fontconfig answers every request with
// some font, and a proportional one would break the columns.
class PrinterFont {
public:
    // std::runtime_error with a German message when fontconfig has no font
    // of this family or the font lacks a character of CP437 0x20 to 0xFF.
    explicit PrinterFont(const std::string& family = default_printer_font);
    ~PrinterFont();
    PrinterFont(const PrinterFont&) = delete;
    PrinterFont& operator=(const PrinterFont&) = delete;

    cairo_font_face_t* face() const { return face_; }
    unsigned long glyph(std::uint8_t byte) const { return glyphs_[byte]; }
    // The advance of every glyph, in em.
    double advance() const { return advance_; }
    // Where the ink of a glyph starts and how wide it is, in em.
    double ink_left(std::uint8_t byte) const { return ink_left_[byte]; }
    double ink_width(std::uint8_t byte) const { return ink_width_[byte]; }

private:
    cairo_font_face_t* face_ = nullptr;
    std::array<unsigned long, 256> glyphs_{};
    std::array<double, 256> ink_left_{};
    std::array<double, 256> ink_width_{};
    double advance_ = 0;
};

}  // namespace velmora
