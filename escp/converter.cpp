#include "escp/converter.h"

#include "common/file_descriptor.h"
#include "common/replace_file.h"
#include "common/text_line_file.h"
#include "escp/escp_layout.h"
#include "escp/printer_font.h"
#include "escp/render.h"

namespace velmora {
namespace {

void write_output_file(const std::filesystem::path& file, std::string_view bytes) {
    replace_file(file, [bytes](int fd) { return write_all(fd, bytes); });
}

}  // namespace

std::vector<std::filesystem::path> png_page_files(const std::filesystem::path& output,
                                                  std::size_t pages) {
    if (pages <= 1) return {output};
    std::vector<std::filesystem::path> files;
    for (std::size_t page = 1; page <= pages; ++page) {
        std::filesystem::path file = output;
        file.replace_filename(output.stem().string() + "-" + std::to_string(page) +
                              output.extension().string());
        files.push_back(file);
    }
    return files;
}

Conversion convert_printout(const ConverterOptions& options) {
    const std::string stream = read_file_bytes(options.input);
    const PageGeometry page = page_geometry(options.paper);
    const EscpLayout layout = lay_out_escp(stream, page.lines_per_page);
    const PrinterFont font;

    Conversion conversion;
    conversion.ignored = ignored_summary(layout);
    conversion.blank_input = layout.pages.empty();
    if (!options.png_dpi) {
        write_output_file(options.output, render_pdf(layout, page, font));
        conversion.written.push_back(options.output);
        return conversion;
    }
    const std::vector<std::string> pngs = render_png(layout, page, font, *options.png_dpi);
    const auto files = png_page_files(options.output, pngs.size());
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        write_output_file(files[i], pngs[i]);
        conversion.written.push_back(files[i]);
    }
    return conversion;
}

}  // namespace velmora
