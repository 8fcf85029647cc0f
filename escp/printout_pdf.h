#pragma once

#include "escp/printer_font.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Print jobs drawn as the dot-matrix printer prints them on A4, into a PDF.
// The font is loaded with the first job.
class PrintoutPdf {
public:
    // Nothing for a job without a printed character. std::runtime_error
    // with a German message when the font is missing or drawing fails.
    std::optional<std::string> render(std::string_view job);

private:
    std::optional<PrinterFont> font_;
};

}  // namespace velmora
