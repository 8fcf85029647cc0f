#pragma once

#include "escp/page_format.h"
#include "escp/printer_font.h"
#include "escp/sheet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Draws sheets into a PDF whose text can be selected and searched, each
// written out as it is added, so the PDF never has to be held whole.
// std::runtime_error with a German message when cairo fails, and when
// write refuses a piece of the PDF.
class PdfRenderer {
public:
    using Writer = std::function<bool(std::string_view piece)>;

    PdfRenderer(const PageGeometry& page, const PrinterFont& font, Writer write);
    ~PdfRenderer();
    PdfRenderer(const PdfRenderer&) = delete;
    PdfRenderer& operator=(const PdfRenderer&) = delete;

    void add(const Sheet& sheet);
    // Ends the PDF; without any sheet it gets one blank page.
    void finish();

private:
    struct Surface;
    const PageGeometry page_;
    const PrinterFont& font_;
    Writer write_;
    std::unique_ptr<Surface> surface_;
    bool has_pages_ = false;
};

// One sheet as grey levels, 0 black to 255 white, row by row, x_dpi
// across and y_dpi down: a picture to hold against another one of the
// same sheet.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};
GreyImage render_grey(const Sheet& sheet, const PageGeometry& page, const PrinterFont& font,
                      int x_dpi, int y_dpi);

// One sheet as a PNG at dots_per_inch, which its pHYs chunk says.
std::string render_png(const Sheet& sheet, const PageGeometry& page, const PrinterFont& font,
                       int dots_per_inch);

// Sheets all at once as a PDF.
std::string render_pdf(const std::vector<Sheet>& sheets, const PageGeometry& page,
                       const PrinterFont& font);

}  // namespace velmora
