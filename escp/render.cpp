#include "escp/render.h"

#include "common/utf8.h"
#include "escp/bit_image_drawing.h"
#include "escp/png_density.h"

#include <cairo-pdf.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace velmora {

namespace {

constexpr double points_per_unit = 72.0 / units_per_inch;
// The ink of every character keeps this far from the ink of the lines above
// and below at 6 lines per inch, as on a 9-pin printer's paper.
constexpr double line_gap = 1;  // point
constexpr double italic_slant = 0.2;
constexpr double underline_below_baseline = 1.2;  // points
constexpr double underline_thickness = 0.6;

bool joins_neighbours(char32_t ch) { return ch == U'─' || ch == U'═' || ch == U'_'; }

struct SurfaceFree {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextFree {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using SurfacePointer = std::unique_ptr<cairo_surface_t, SurfaceFree>;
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

// The font's height on paper and where its baseline lies below the top of
// a line: every glyph's ink, from the highest accent to the lowest
// descender, fits into 1/6 inch less the gap, centred in it.
struct VerticalFit {
    double size = 0;
    double baseline = 0;
};

VerticalFit vertical_fit(const PrinterFont& font) {
    const double line = feed_points(line_pitch);
    const double size = (line - line_gap) / (font.ink_top() + font.ink_bottom());
    return {size, line_gap / 2 + font.ink_top() * size};
}

// What is drawn as one glyph: a character in its cell, or a run of rule
// characters drawn as one glyph stretched over all their cells, so the
// rule has no seams and no overlaps at any resolution.
struct Piece {
    char32_t character = 0;
    std::uint8_t style = style_plain;
    Ink ink = black_ink;
    int y = 0;
    int x = 0;      // units
    int width = 0;  // units
    int count = 1;  // characters it stands for
};

std::vector<Piece> pieces_of(const std::vector<PlacedGlyph>& glyphs) {
    std::vector<Piece> pieces;
    for (const PlacedGlyph& glyph : glyphs) {
        if (!pieces.empty() && joins_neighbours(glyph.character)) {
            Piece& last = pieces.back();
            if (last.character == glyph.character && last.style == glyph.style &&
                last.ink == glyph.ink && last.y == glyph.y && last.x + last.width == glyph.x) {
                last.width += glyph.width;
                ++last.count;
                continue;
            }
        }
        pieces.push_back(
            {glyph.character, glyph.style, glyph.ink, glyph.y, glyph.x, glyph.width, 1});
    }
    return pieces;
}

bool is_bold(std::uint8_t style) { return style & style_bold; }

// How a piece is drawn: its weight, its slant, its horizontal font scale
// and where its origin lies relative to the left edge of its cells.
struct GlyphForm {
    bool bold = false;
    bool italic = false;
    double x_scale = 0;
    double x_offset = 0;
    double y_scale = 1;   // of the font's height on the line
    double baseline = 0;  // points below the top of the line
    bool operator==(const GlyphForm&) const = default;
};

constexpr double script_scale = 2.0 / 3;

// Double height and the scripts change the glyph's height and its
// baseline; the ink of a subscript ends where a normal line's does.
void fit_height(GlyphForm& form, std::uint8_t style, const PrinterFont& font,
                const VerticalFit& fit) {
    form.baseline = fit.baseline;
    if (!(style & (style_double_height | style_superscript | style_subscript))) return;
    const double lines = style & style_double_height ? 2 : 1;
    form.y_scale = lines * (style & (style_superscript | style_subscript) ? script_scale : 1);
    const double size = fit.size * form.y_scale;
    form.baseline = style & style_subscript
                        ? lines * feed_points(line_pitch) - line_gap / 2 - font.ink_bottom() * size
                        : line_gap / 2 + font.ink_top() * size;
    if (style & (style_superscript | style_subscript)) {
        // Smaller across too, in the middle of its cell.
        form.x_offset += form.x_scale * font.advance() * (1 - script_scale) / 2;
        form.x_scale *= script_scale;
    }
}

GlyphForm glyph_form(const PrinterFont& font, const Piece& piece, const VerticalFit& fit) {
    const bool bold = is_bold(piece.style);
    const bool italic = piece.style & style_italic;
    const double width = piece.width * points_per_unit;
    const double ink = font.ink_width(bold, piece.character);
    GlyphForm form{bold, italic, width / font.advance(), 0};
    if (joins_neighbours(piece.character) && ink > 0 && !italic) {
        form.x_scale = width / ink;
        form.x_offset = -form.x_scale * font.ink_left(bold, piece.character);
    }
    // Otherwise narrowed or widened, never re-spaced: the glyph fills its cell as on paper.
    fit_height(form, piece.style, font, fit);
    return form;
}

struct Run {
    GlyphForm form;
    Ink ink = black_ink;
    int y = 0;
    std::string text;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
};

// The source colour, set only when the ink changes: a new source is a new
// pattern to cairo.
class InkSource {
public:
    explicit InkSource(cairo_t* cr) : cr_(cr) { cairo_set_source_rgb(cr_, 0, 0, 0); }
    void use(Ink ink) {
        if (ink == ink_) return;
        const InkColour colour = colour_of(ink);
        cairo_set_source_rgb(cr_, colour.red, colour.green, colour.blue);
        ink_ = ink;
    }

private:
    cairo_t* cr_;
    Ink ink_ = black_ink;
};

void draw_run(cairo_t* cr, const Run& run, const PrinterFont& font, const VerticalFit& fit) {
    cairo_set_font_face(cr, font.face(run.form.bold));
    cairo_matrix_t matrix;
    const double size = fit.size * run.form.y_scale;
    cairo_matrix_init(&matrix, run.form.x_scale, 0, run.form.italic ? -italic_slant * size : 0,
                      size, 0, 0);
    cairo_set_font_matrix(cr, &matrix);
    cairo_show_text_glyphs(cr, run.text.data(), static_cast<int>(run.text.size()),
                           run.glyphs.data(), static_cast<int>(run.glyphs.size()),
                           run.clusters.data(), static_cast<int>(run.clusters.size()),
                           cairo_text_cluster_flags_t{});
}

double line_top(const SheetOrigin& origin, int y) { return origin.top + feed_points(y); }

// Underlines of one ink are one path, so neighbours join without a seam.
void draw_underlines(cairo_t* cr, const std::vector<PlacedGlyph>& glyphs, const SheetOrigin& origin,
                     const VerticalFit& fit, InkSource& source) {
    Ink ink = black_ink;
    for (const PlacedGlyph& glyph : glyphs) {
        if (!(glyph.style & style_underline)) continue;
        if (glyph.ink != ink) {
            source.use(ink);
            cairo_fill(cr);
            ink = glyph.ink;
        }
        cairo_rectangle(cr, origin.left + glyph.x * points_per_unit,
                        line_top(origin, glyph.y) + fit.baseline + underline_below_baseline,
                        glyph.width * points_per_unit, underline_thickness);
    }
    source.use(ink);
    cairo_fill(cr);
}

void draw_sheet(cairo_t* cr, const Sheet& sheet, const PageGeometry& page,
                const PrinterFont& font) {
    const VerticalFit fit = vertical_fit(font);
    const SheetOrigin origin{page.left, feed_points(sheet.top)};
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    InkSource source(cr);

    // Pieces of one line and one form go out together, each at its own
    // position, with its text for search and copy.
    Run run;
    for (const Piece& piece : pieces_of(sheet.glyphs)) {
        const GlyphForm form = glyph_form(font, piece, fit);
        if (!run.glyphs.empty() && (form != run.form || piece.ink != run.ink || piece.y != run.y)) {
            source.use(run.ink);
            draw_run(cr, run, font, fit);
            run = Run{};
        }
        run.form = form;
        run.ink = piece.ink;
        run.y = piece.y;
        const std::size_t text_start = run.text.size();
        for (int i = 0; i < piece.count; ++i) append_utf8(run.text, piece.character);
        run.glyphs.push_back({font.glyph(form.bold, piece.character),
                              origin.left + piece.x * points_per_unit + form.x_offset,
                              line_top(origin, piece.y) + form.baseline});
        run.clusters.push_back({static_cast<int>(run.text.size() - text_start), 1});
    }
    if (!run.glyphs.empty()) {
        source.use(run.ink);
        draw_run(cr, run, font, fit);
    }
    draw_underlines(cr, sheet.glyphs, origin, fit, source);
    draw_bit_images(cr, sheet.images, origin);
    check(cairo_status(cr));
}

cairo_status_t write_piece(void* closure, const unsigned char* data, unsigned int length) {
    const auto& write = *static_cast<const PdfRenderer::Writer*>(closure);
    const bool written = write({reinterpret_cast<const char*>(data), length});
    return written ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

struct PdfRenderer::Surface {
    SurfacePointer surface;
    Context cr;
};

PdfRenderer::PdfRenderer(const PageGeometry& page, const PrinterFont& font, Writer write)
    : page_(page), font_(font), write_(std::move(write)), surface_(std::make_unique<Surface>()) {
    surface_->surface.reset(cairo_pdf_surface_create_for_stream(
        write_piece, &write_, page.width, sheet_height(page, page.form_length)));
    check(cairo_surface_status(surface_->surface.get()));
    cairo_pdf_surface_set_metadata(surface_->surface.get(), CAIRO_PDF_METADATA_CREATOR, "VELMORA");
    surface_->cr.reset(cairo_create(surface_->surface.get()));
}

PdfRenderer::~PdfRenderer() = default;

void PdfRenderer::add(const Sheet& sheet) {
    cairo_pdf_surface_set_size(surface_->surface.get(), page_.width,
                               sheet_height(page_, sheet.form_length));
    draw_sheet(surface_->cr.get(), sheet, page_, font_);
    cairo_show_page(surface_->cr.get());
    check(cairo_status(surface_->cr.get()));
    check(cairo_surface_status(surface_->surface.get()));
    has_pages_ = true;
}

void PdfRenderer::finish() {
    if (!has_pages_) cairo_show_page(surface_->cr.get());
    check(cairo_status(surface_->cr.get()));
    surface_->cr.reset();
    cairo_surface_finish(surface_->surface.get());
    check(cairo_surface_status(surface_->surface.get()));
}

namespace {

// The sheet drawn on white pixels, x_dpi across and y_dpi down.
SurfacePointer draw_pixels(const Sheet& sheet, const PageGeometry& page, const PrinterFont& font,
                           int x_dpi, int y_dpi) {
    const double x_scale = x_dpi / 72.0;
    const double y_scale = y_dpi / 72.0;
    const int width = static_cast<int>(std::ceil(page.width * x_scale));
    const int height = static_cast<int>(std::ceil(sheet_height(page, sheet.form_length) * y_scale));
    SurfacePointer surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    check(cairo_surface_status(surface.get()));
    Context cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_scale(cr.get(), x_scale, y_scale);
    draw_sheet(cr.get(), sheet, page, font);
    cr.reset();
    cairo_surface_flush(surface.get());
    return surface;
}

}  // namespace

std::string render_png(const Sheet& sheet, const PageGeometry& page, const PrinterFont& font,
                       int dots_per_inch) {
    const SurfacePointer surface = draw_pixels(sheet, page, font, dots_per_inch, dots_per_inch);
    std::string png;
    check(cairo_surface_write_to_png_stream(surface.get(), append_to_string, &png));
    return with_density(std::move(png), dots_per_inch);
}

GreyImage render_grey(const Sheet& sheet, const PageGeometry& page, const PrinterFont& font,
                      int x_dpi, int y_dpi) {
    const SurfacePointer surface = draw_pixels(sheet, page, font, x_dpi, y_dpi);
    GreyImage image;
    image.width = cairo_image_surface_get_width(surface.get());
    image.height = cairo_image_surface_get_height(surface.get());
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t pixel = row[x];
            const int sum =
                static_cast<int>((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF));
            image.pixels.push_back(static_cast<std::uint8_t>(sum / 3));
        }
    }
    return image;
}

std::string render_pdf(const std::vector<Sheet>& sheets, const PageGeometry& page,
                       const PrinterFont& font) {
    std::string pdf;
    PdfRenderer renderer(page, font, [&pdf](std::string_view piece) {
        pdf += piece;
        return true;
    });
    for (const Sheet& sheet : sheets) renderer.add(sheet);
    renderer.finish();
    return pdf;
}

}  // namespace velmora
