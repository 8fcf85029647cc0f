#include "escp/printout_pdf.h"

#include "escp/escp_layout.h"
#include "escp/page_format.h"
#include "escp/render.h"

namespace velmora {

std::optional<std::string> PrintoutPdf::render(std::string_view job) {
    if (!font_) font_.emplace();
    const PageGeometry page = page_geometry(PaperSize::a4);
    const EscpLayout layout = lay_out_escp(job, page);
    if (layout.pages.empty()) return std::nullopt;
    return render_pdf(layout.pages, page, *font_);
}

}  // namespace velmora
