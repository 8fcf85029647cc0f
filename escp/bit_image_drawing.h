#pragma once

#include "escp/page_format.h"
#include "escp/sheet.h"

#include <cairo.h>

#include <vector>

namespace velmora {

// Where on the sheet, in points, the first line's column 1 begins.
struct SheetOrigin {
    double left = 0;
    double top = 0;
};

// The bit images of a sheet as black dots. The runs that share a dot grid
// (density and where the grid lies on the sheet) become one stencil image
// together, so a sheet holds a few images however many runs it has: the
// PDF writer keeps a record of every image until the end of the PDF.
// Failures show in cairo_status(cr).
void draw_bit_images(cairo_t* cr, const std::vector<BitImage>& images, const SheetOrigin& origin);

}  // namespace velmora
