#include "escp/render.h"

#include "common/cp437.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace velmora {

namespace {

constexpr double points_per_unit = 72.0 / units_per_inch;
constexpr double font_size = 12;  // one line at 6 lines per inch
constexpr double baseline = 9.5;  // below the top of the line

bool joins_neighbours(std::uint8_t byte) {
    return byte == 0xC4 || byte == 0xCD || byte == '_';  // "─", "═", "_"
}

struct SurfaceFree {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextFree {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;

void check(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("Der Ausdruck kann nicht gezeichnet werden: ") +
                                 cairo_status_to_string(status));
    }
}

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// What is drawn as one glyph: a character in its cell, or a run of rule
// characters drawn as one glyph stretched over all their cells, so the
// rule has no seams and no overlaps at any resolution.
struct Piece {
    std::uint8_t byte = 0;
    int line = 0;
    int x = 0;      // units
    int width = 0;  // units
    int count = 1;  // characters it stands for
};

std::vector<Piece> pieces_of(const std::vector<PlacedGlyph>& glyphs) {
    std::vector<Piece> pieces;
    for (const PlacedGlyph& glyph : glyphs) {
        if (!pieces.empty() && joins_neighbours(glyph.byte)) {
            Piece& last = pieces.back();
            if (last.byte == glyph.byte && last.line == glyph.line &&
                last.x + last.width == glyph.x) {
                last.width += glyph.width;
                ++last.count;
                continue;
            }
        }
        pieces.push_back({glyph.byte, glyph.line, glyph.x, glyph.width, 1});
    }
    return pieces;
}

// How a piece is drawn: its horizontal font scale and where its origin
// lies relative to the left edge of its cells.
struct GlyphForm {
    double x_scale = 0;
    double x_offset = 0;
    bool operator==(const GlyphForm&) const = default;
};

GlyphForm glyph_form(const PrinterFont& font, const Piece& piece) {
    const double width = piece.width * points_per_unit;
    const double ink = font.ink_width(piece.byte);
    if (joins_neighbours(piece.byte) && ink > 0) {
        const double x_scale = width / ink;
        return {x_scale, -x_scale * font.ink_left(piece.byte)};
    }
    // Narrowed, never re-spaced: the glyph fills its cell as on paper.
    return {width / font.advance(), 0};
}

struct Run {
    GlyphForm form;
    int line = 0;
    std::string text;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
};

void draw_run(cairo_t* cr, const Run& run) {
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, run.form.x_scale, font_size);
    cairo_set_font_matrix(cr, &matrix);
    cairo_show_text_glyphs(cr, run.text.data(), static_cast<int>(run.text.size()),
                           run.glyphs.data(), static_cast<int>(run.glyphs.size()),
                           run.clusters.data(), static_cast<int>(run.clusters.size()),
                           cairo_text_cluster_flags_t{});
}

void draw_page(cairo_t* cr, const std::vector<PlacedGlyph>& glyphs, const PageGeometry& page,
               const PrinterFont& font) {
    cairo_set_font_face(cr, font.face());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_set_source_rgb(cr, 0, 0, 0);

    // Pieces of one line and one form go out together, each at its own
    // position, with its text for search and copy.
    Run run;
    for (const Piece& piece : pieces_of(glyphs)) {
        const GlyphForm form = glyph_form(font, piece);
        if (!run.glyphs.empty() && (form != run.form || piece.line != run.line)) {
            draw_run(cr, run);
            run = Run{};
        }
        run.form = form;
        run.line = piece.line;
        const std::string text = cp437_to_utf8(std::string(1, static_cast<char>(piece.byte)));
        for (int i = 0; i < piece.count; ++i) run.text += text;
        run.glyphs.push_back({font.glyph(piece.byte),
                              page.left + piece.x * points_per_unit + form.x_offset,
                              page.top + piece.line * font_size + baseline});
        run.clusters.push_back({static_cast<int>(text.size()) * piece.count, 1});
    }
    if (!run.glyphs.empty()) draw_run(cr, run);
    check(cairo_status(cr));
}

}  // namespace

std::string render_pdf(const EscpLayout& layout, const PageGeometry& page,
                       const PrinterFont& font) {
    std::string pdf;
    Surface surface(
        cairo_pdf_surface_create_for_stream(append_to_string, &pdf, page.width, page.height));
    check(cairo_surface_status(surface.get()));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "VELMORA");
    Context cr(cairo_create(surface.get()));
    if (layout.pages.empty()) cairo_show_page(cr.get());
    for (const auto& glyphs : layout.pages) {
        draw_page(cr.get(), glyphs, page, font);
        cairo_show_page(cr.get());
    }
    check(cairo_status(cr.get()));
    cr.reset();
    cairo_surface_finish(surface.get());
    check(cairo_surface_status(surface.get()));
    return pdf;
}

std::vector<std::string> render_png(const EscpLayout& layout, const PageGeometry& page,
                                    const PrinterFont& font, int dots_per_inch) {
    const double scale = dots_per_inch / 72.0;
    const int width = static_cast<int>(std::ceil(page.width * scale));
    const int height = static_cast<int>(std::ceil(page.height * scale));
    const std::vector<PlacedGlyph> blank;

    std::vector<std::string> pngs;
    const std::size_t count = std::max<std::size_t>(layout.pages.size(), 1);
    for (std::size_t i = 0; i < count; ++i) {
        Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
        check(cairo_surface_status(surface.get()));
        Context cr(cairo_create(surface.get()));
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        cairo_scale(cr.get(), scale, scale);
        draw_page(cr.get(), layout.pages.empty() ? blank : layout.pages[i], page, font);
        cr.reset();
        cairo_surface_flush(surface.get());
        std::string png;
        check(cairo_surface_write_to_png_stream(surface.get(), append_to_string, &png));
        pngs.push_back(std::move(png));
    }
    return pngs;
}

}  // namespace velmora
