#include "escp/printer_font.h"

#include "common/cp437.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace velmora {

namespace {

struct PatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

struct ScaledFontFree {
    void operator()(cairo_scaled_font_t* font) const { cairo_scaled_font_destroy(font); }
};

Pattern match_font(const std::string& family) {
    Pattern wanted(FcPatternCreate());
    if (!wanted) throw std::bad_alloc();
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    Pattern found(FcFontMatch(nullptr, wanted.get(), &result));
    if (!found) {
        throw std::runtime_error("Die Schrift \"" + family + "\" ist nicht zu finden "
                                 "(fontconfig kennt keine Schrift).");
    }
    return found;
}

std::string family_of(FcPattern* font) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &name) != FcResultMatch) return "?";
    return reinterpret_cast<const char*>(name);
}

bool has_family(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
            return true;
        }
    }
    return false;
}

std::string missing_font(const std::string& family, const std::string& why) {
    return "Die Schrift \"" + family + "\" ist nicht zu finden (" + why +
           "); \"DejaVu Sans Mono\" bringt das Paket fonts-dejavu-core mit.";
}

}  // namespace

PrinterFont::PrinterFont(const std::string& family) {
    Pattern font = match_font(family);
    if (!has_family(font.get(), family)) {
        throw std::runtime_error(
            missing_font(family, "fontconfig bietet nur \"" + family_of(font.get()) + "\""));
    }
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(font.get(), FC_SPACING, 0, &spacing);
    if (spacing != FC_MONO) {
        throw std::runtime_error("Die Schrift \"" + family +
                                 "\" hat keine festen Zeichenbreiten; der Ausdruck braucht eine "
                                 "Schrift wie \"" + default_printer_font + "\".");
    }
    FcCharSet* characters = nullptr;
    if (FcPatternGetCharSet(font.get(), FC_CHARSET, 0, &characters) != FcResultMatch) {
        throw std::runtime_error(missing_font(family, "ohne Zeichentabelle"));
    }
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        const char32_t ch = cp437_to_unicode(static_cast<std::uint8_t>(byte));
        if (!FcCharSetHasChar(characters, ch)) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", byte);
            throw std::runtime_error("Der Schrift \"" + family + "\" fehlt das Zeichen \"" +
                                     cp437_to_utf8(std::string(1, static_cast<char>(byte))) +
                                     "\" (" + code + ") der Codepage 437.");
        }
    }

    face_ = cairo_ft_font_face_create_for_pattern(font.get());
    if (cairo_font_face_status(face_) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face_);
        throw std::runtime_error(missing_font(family, "cairo kann sie nicht laden"));
    }

    // Measured unhinted at a large size, so the em fractions are exact.
    constexpr double size = 1000;
    cairo_matrix_t font_matrix;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&font_matrix, size, size);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    std::unique_ptr<cairo_scaled_font_t, ScaledFontFree> scaled(
        cairo_scaled_font_create(face_, &font_matrix, &identity, options));
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(scaled.get()) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face_);
        throw std::runtime_error(missing_font(family, "cairo kann sie nicht laden"));
    }

    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        const std::string text = cp437_to_utf8(std::string(1, static_cast<char>(byte)));
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        cairo_scaled_font_text_to_glyphs(scaled.get(), 0, 0, text.data(),
                                         static_cast<int>(text.size()), &glyphs, &count,
                                         nullptr, nullptr, nullptr);
        if (count == 1) {
            glyphs_[byte] = glyphs[0].index;
            cairo_text_extents_t extents;
            cairo_scaled_font_glyph_extents(scaled.get(), glyphs, 1, &extents);
            ink_left_[byte] = extents.x_bearing / size;
            ink_width_[byte] = extents.width / size;
            if (byte == 'M') advance_ = extents.x_advance / size;
        }
        cairo_glyph_free(glyphs);
    }
}

PrinterFont::~PrinterFont() { cairo_font_face_destroy(face_); }

}  // namespace velmora
