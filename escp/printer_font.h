#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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
    // Of every character a character table prints; glyph 0 for others.
    unsigned long glyph(bool bold, char32_t ch) const { return metrics(bold, ch).glyph; }
    // The advance of every glyph, in em.
    double advance() const { return advance_; }
    // Where the ink of a glyph starts and how wide it is, in em.
    double ink_left(bool bold, char32_t ch) const { return metrics(bold, ch).ink_left; }
    double ink_width(bool bold, char32_t ch) const { return metrics(bold, ch).ink_width; }
    // How far the ink of any character of CP437 0x20 to 0xFF, in either
    // weight, reaches above and below the baseline, in em.
    double ink_top() const { return ink_top_; }
    double ink_bottom() const { return ink_bottom_; }

private:
    struct Metrics {
        unsigned long glyph = 0;
        double ink_left = 0;
        double ink_width = 0;
    };
    struct Weight {
        cairo_font_face_t* face = nullptr;
        std::vector<Metrics> metrics;  // by index_; the first for unknown characters
    };
    const Metrics& metrics(bool bold, char32_t ch) const {
        return weights_[bold].metrics[ch < index_.size() ? index_[ch] : 0];
    }
    // Metrics of `characters` in the order index_ numbers them.
    void measure(Weight& weight, const std::string& family,
                 const std::vector<char32_t>& characters);

    // Every character the tables print lies below U+2700.
    std::array<std::uint16_t, 0x2700> index_{};
    std::array<Weight, 2> weights_;
    double advance_ = 0;
    double ink_top_ = 0;
    double ink_bottom_ = 0;
};

}  // namespace velmora
