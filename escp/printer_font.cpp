/*
 * Finds a monospaced font in two weights through fontconfig, loads it into cairo and measures its
 * characters as fractions of an em. The constructor numbers the characters first, then runs
 * load_face() and measure() for regular and bold. Both weights share that numbering, so measure()
 * has to add one entry per character in the same order. The ink limits are the largest over both
 * weights, so one line fit serves regular and bold alike.
 */
#include "escp/printer_font.h"

#include "common/cp437.h"
#include "common/utf8.h"
#include "escp/character_tables.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace velmora {

namespace {

// Lets the pattern be released on every way out, including the many throws in load_face().
struct PatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

struct ScaledFontFree {
    void operator()(cairo_scaled_font_t* font) const { cairo_scaled_font_destroy(font); }
};

// Returns fontconfig's best match, which may be of another family or weight; load_face() checks
// that.
Pattern match_font(const std::string& family, bool bold) {
    Pattern wanted(FcPatternCreate());
    if (!wanted) throw std::bad_alloc();
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // Both substitutions have to run before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    Pattern found(FcFontMatch(nullptr, wanted.get(), &result));
    if (!found) {
        throw std::runtime_error("Die Schrift \"" + family +
                                 "\" ist nicht zu finden "
                                 "(fontconfig kennt keine Schrift).");
    }
    return found;
}

std::string family_of(FcPattern* font) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &name) != FcResultMatch) return "?";
    return reinterpret_cast<const char*>(name);
}

// A font can carry several family names, so each is compared, ignoring case, until the index runs
// past the last.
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

// The checks run from family to single characters, so the message names the first thing that rules
// the font out. The caller owns the returned face and has to destroy it.
cairo_font_face_t* load_face(const std::string& family, bool bold) {
    Pattern font = match_font(family, bold);
    if (!has_family(font.get(), family)) {
        throw std::runtime_error(
            missing_font(family, "fontconfig bietet nur \"" + family_of(font.get()) + "\""));
    }
    // Stays regular if the pattern names no weight, so a bold request is then refused.
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font.get(), FC_WEIGHT, 0, &weight);
    if (bold && weight < FC_WEIGHT_DEMIBOLD) {
        throw std::runtime_error(missing_font(family, "ohne fetten Schnitt"));
    }
    // A font that does not state its spacing counts as proportional and is refused.
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(font.get(), FC_SPACING, 0, &spacing);
    if (spacing != FC_MONO) {
        throw std::runtime_error("Die Schrift \"" + family +
                                 "\" hat keine festen Zeichenbreiten; der Ausdruck braucht eine "
                                 "Schrift wie \"" +
                                 default_printer_font + "\".");
    }
    // Belongs to the pattern and must not be destroyed here.
    FcCharSet* characters = nullptr;
    if (FcPatternGetCharSet(font.get(), FC_CHARSET, 0, &characters) != FcResultMatch) {
        throw std::runtime_error(missing_font(family, "ohne Zeichentabelle"));
    }
    // An int, because an 8-bit counter would wrap after 0xFF and the loop would never end.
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
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(font.get());
    // cairo reports failure through an error object, not a null pointer, so the status has to be
    // asked.
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        throw std::runtime_error(missing_font(family, "cairo kann sie nicht laden"));
    }
    return face;
}

}  // namespace

PrinterFont::PrinterFont(const std::string& family) {
    const std::vector<char32_t> characters = CharacterTables::all_characters();
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // Numbers start at 1 because 0 marks an unknown character. at() throws for a character
        // beyond the table instead of writing past its end.
        index_.at(characters[i]) = static_cast<std::uint16_t>(i + 1);
    }
    try {
        for (const bool bold : {false, true}) {
            weights_[bold].face = load_face(family, bold);
            measure(weights_[bold], family, characters);
        }
    } catch (...) {
        // The destructor does not run when the constructor throws, so a face already loaded is
        // released here; cairo ignores the null of one not yet loaded.
        for (const Weight& weight : weights_) cairo_font_face_destroy(weight.face);
        throw;
    }
}

void PrinterFont::measure(Weight& weight, const std::string& family,
                          const std::vector<char32_t>& characters) {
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
        cairo_scaled_font_create(weight.face, &font_matrix, &identity, options));
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(scaled.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(missing_font(family, "cairo kann sie nicht laden"));
    }

    // Entry 0 answers for unknown characters: glyph 0 without ink.
    weight.metrics.assign(1, Metrics{});
    for (const char32_t ch : characters) {
        std::string text;
        append_utf8(text, ch);
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        cairo_scaled_font_text_to_glyphs(scaled.get(), 0, 0, text.data(),
                                         static_cast<int>(text.size()), &glyphs, &count, nullptr,
                                         nullptr, nullptr);
        // Added before the count is checked: a character that does not map to exactly one glyph
        // keeps zeros, and the entries after it still match index_.
        Metrics& measured = weight.metrics.emplace_back();
        if (count == 1) {
            measured.glyph = glyphs[0].index;
            cairo_text_extents_t extents;
            cairo_scaled_font_glyph_extents(scaled.get(), glyphs, 1, &extents);
            measured.ink_left = extents.x_bearing / size;
            measured.ink_width = extents.width / size;
            // The line is fitted to code page 437, the receipts' own.
            const std::optional<std::uint8_t> byte = unicode_to_cp437(ch);
            // Blank glyphs have no ink to measure, and characters outside 0x20 to 0xFF must not
            // stretch the line.
            if (extents.height > 0 && byte && *byte >= 0x20) {
                // y runs downwards in cairo, so ink above the baseline has a negative bearing:
                // -760 with height 1000 gives 0.76 em above and 0.24 em below.
                ink_top_ = std::max(ink_top_, -extents.y_bearing / size);
                ink_bottom_ = std::max(ink_bottom_, (extents.y_bearing + extents.height) / size);
            }
            // One character is enough, since load_face() lets only monospaced fonts through.
            if (ch == U'M') advance_ = extents.x_advance / size;
        }
        cairo_glyph_free(glyphs);
    }
}

PrinterFont::~PrinterFont() {
    for (const Weight& weight : weights_) cairo_font_face_destroy(weight.face);
}

}  // namespace velmora
