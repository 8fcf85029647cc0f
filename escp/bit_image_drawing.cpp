#include "escp/bit_image_drawing.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace velmora {

namespace {

// Where the dots of a run lie: their size and the offset of their grid.
struct DotGrid {
    Ink ink = black_ink;
    int column_width = 0;  // units
    int row_height = 0;    // feed units
    int x_phase = 0;
    int y_phase = 0;
    auto operator<=>(const DotGrid&) const = default;
};

DotGrid grid_of(const BitImage& image) {
    const int row_height = feed_units_per_inch / image.rows_per_inch;
    return {image.ink, image.column_width, row_height, image.x % image.column_width,
            image.y % row_height};
}

// A1 pixels are packed into 32-bit words in the machine's byte order.
void set_pixel(unsigned char* row, int x) {
    const int bit = std::endian::native == std::endian::little ? x % 32 : 31 - x % 32;
    reinterpret_cast<std::uint32_t*>(row)[x / 32] |= std::uint32_t{1} << bit;
}

// Names a mask by its dots, so that the PDF holds a mask that repeats,
// such as a logo on every sheet, once, and keeps one record of it.
void name_by_content(cairo_surface_t* mask) {
    const unsigned char* pixels = cairo_image_surface_get_data(mask);
    const int bytes = cairo_image_surface_get_stride(mask) * cairo_image_surface_get_height(mask);
    std::uint64_t hash = 14695981039346656037u;  // FNV-1a
    for (int i = 0; i < bytes; ++i) hash = (hash ^ pixels[i]) * 1099511628211u;
    const std::string name = "velmora-dots-" + std::to_string(cairo_image_surface_get_width(mask)) +
                             "x" + std::to_string(cairo_image_surface_get_height(mask)) + "-" +
                             std::to_string(hash);
    auto* copy = static_cast<unsigned char*>(std::malloc(name.size()));
    if (!copy) return;
    std::memcpy(copy, name.data(), name.size());
    if (cairo_surface_set_mime_data(mask, CAIRO_MIME_TYPE_UNIQUE_ID, copy, name.size(), std::free,
                                    copy) != CAIRO_STATUS_SUCCESS) {
        std::free(copy);
    }
}

struct SurfaceFree {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

// Every dot as wide as the step from column to column and as high as from
// row to row; dots of runs that overlap are printed over one another.
void draw_grid(cairo_t* cr, const DotGrid& grid, const std::vector<const BitImage*>& images,
               const SheetOrigin& origin) {
    int first_column = INT_MAX, end_column = 0, first_row = INT_MAX, end_row = 0;
    for (const BitImage* image : images) {
        const int column = image->x / grid.column_width;
        const int row = image->y / grid.row_height;
        first_column = std::min(first_column, column);
        end_column = std::max(end_column, column + image->column_count());
        first_row = std::min(first_row, row);
        end_row = std::max(end_row, row + image->rows);
    }
    std::unique_ptr<cairo_surface_t, SurfaceFree> mask(cairo_image_surface_create(
        CAIRO_FORMAT_A1, end_column - first_column, end_row - first_row));
    if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) {
        cairo_set_source_surface(cr, mask.get(), 0, 0);  // hands its error to cr
        return;
    }
    cairo_surface_flush(mask.get());
    unsigned char* pixels = cairo_image_surface_get_data(mask.get());
    const int stride = cairo_image_surface_get_stride(mask.get());
    for (const BitImage* image : images) {
        const int left = image->x / grid.column_width - first_column;
        const int top = image->y / grid.row_height - first_row;
        for (int row = 0; row < image->rows; ++row) {
            unsigned char* line = pixels + (top + row) * stride;
            for (int column = 0; column < image->column_count(); ++column) {
                if (image->dot(column, row)) set_pixel(line, left + column);
            }
        }
    }
    cairo_surface_mark_dirty(mask.get());
    name_by_content(mask.get());
    constexpr double points_per_unit = 72.0 / units_per_inch;
    cairo_save(cr);
    cairo_translate(
        cr, origin.left + (grid.x_phase + first_column * grid.column_width) * points_per_unit,
        origin.top + feed_points(grid.y_phase + first_row * grid.row_height));
    cairo_scale(cr, grid.column_width * points_per_unit, feed_points(grid.row_height));
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask.get());
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    // Inks print over one another as on paper: each takes away its light.
    const InkColour colour = colour_of(grid.ink);
    cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
    if (grid.ink != black_ink) cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    cairo_mask(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

}  // namespace

void draw_bit_images(cairo_t* cr, const std::vector<BitImage>& images, const SheetOrigin& origin) {
    std::map<DotGrid, std::vector<const BitImage*>> grids;
    for (const BitImage& image : images) grids[grid_of(image)].push_back(&image);
    for (const auto& [grid, members] : grids) draw_grid(cr, grid, members, origin);
}

}  // namespace velmora
