#pragma once

#include "escp/escp_layout.h"
#include "escp/page_format.h"
#include "escp/printer_font.h"

#include <string>
#include <vector>

namespace velmora {

// The laid-out sheets as a PDF whose text can be selected and searched.
// A layout without sheets gives one blank page. std::runtime_error with a
// German message when cairo fails.
std::string render_pdf(const EscpLayout& layout, const PageGeometry& page,
                       const PrinterFont& font);

// One PNG per sheet (at least one) at dots_per_inch.
std::vector<std::string> render_png(const EscpLayout& layout, const PageGeometry& page,
                                    const PrinterFont& font, int dots_per_inch);

}  // namespace velmora
