#include "escp/converter.h"

#include "common/file_descriptor.h"
#include "common/file_error.h"
#include "common/replace_file.h"
#include "escp/escp_layout.h"
#include "escp/printer_font.h"
#include "escp/printer_language.h"
#include "escp/render.h"

#include <fcntl.h>

#include <cerrno>
#include <optional>

namespace velmora {

namespace {

// The printer file, read piece by piece into the interpreter.
class PrinterFile {
public:
    explicit PrinterFile(const std::filesystem::path& file)
        : file_(file), fd_(open_file(file, O_RDONLY)) {
        if (fd_.get() < 0) throw_read_error(file_, errno);
    }

    void read_into(EscpInterpreter& interpreter) {
        bool first = true;
        const bool read = read_blocks(fd_.get(), [&](std::string_view block) {
            if (first) refuse_foreign(block);
            first = false;
            interpreter.feed(block);
            return true;
        });
        if (!read) throw_read_error(file_, errno);  // a folder fails here, with EISDIR
        interpreter.finish();
    }

    // Before anything is written to output: writing it must not destroy
    // the printouts this is read from.
    void refuse_as_output(const std::filesystem::path& output) const {
        // Asks about the open descriptor, not the input's name, so the test concerns the very file
        // being read.
        if (is_file_named(fd_.get(), output)) {
            throw InputIsOutput("Die Ausgabe " + output.string() +
                                " ist dieselbe Datei wie die Eingabe " + file_.string() +
                                "; die Datei bleibt unverändert.");
        }
    }

private:
    // A printout for another printer language would be drawn as noise.
    void refuse_foreign(std::string_view start) const {
        if (const auto language = foreign_printer_language(start)) {
            throw NotEscp(file_.string() + ": kein ESC/P-Ausdruck, dem Anfang nach " + *language +
                          "; nichts gezeichnet.");
        }
    }

    std::filesystem::path file_;
    FileDescriptor fd_;
};

void write_output_file(const std::filesystem::path& file, std::string_view bytes) {
    replace_file(file, [bytes](int fd) { return write_all(fd, bytes); });
}

void convert_to_pdf(PrinterFile& input, const ConverterOptions& options, const PageGeometry& page,
                    const PrinterFont& font, Conversion& conversion) {
    const std::filesystem::path& output = options.output;
    input.refuse_as_output(output);
    replace_file(output, [&](int fd) {
        int write_error = 0;
        PdfRenderer renderer(page, font, [fd, &write_error](std::string_view piece) {
            if (write_all(fd, piece)) return true;
            write_error = errno;
            return false;
        });
        try {
            EscpInterpreter interpreter(
                page,
                [&](const Sheet& sheet) {
                    renderer.add(sheet);
                    conversion.blank_input = false;
                },
                options.pins);
            input.read_into(interpreter);
            conversion.ignored = ignored_summary(interpreter.ignored());
            renderer.finish();
        } catch (const std::runtime_error&) {
            // The file's own reason, not cairo's, for a write that failed.
            if (write_error == 0) throw;
            errno = write_error;
            return false;
        }
        return true;
    });
    conversion.written.push_back(output);
}

// Each sheet is written as soon as it is drawn; only the first waits, for
// its name depends on whether a second follows.
void convert_to_png(PrinterFile& input, const ConverterOptions& options, const PageGeometry& page,
                    const PrinterFont& font, Conversion& conversion) {
    const std::filesystem::path& output = options.output;
    const int dots_per_inch = *options.png_dpi;
    std::optional<std::string> first;
    std::size_t sheets = 0;
    EscpInterpreter interpreter(
        page,
        [&](const Sheet& sheet) {
            std::string png = render_png(sheet, page, font, dots_per_inch);
            conversion.blank_input = false;
            if (++sheets == 1) {
                first = std::move(png);
                return;
            }
            if (first) input.refuse_as_output(png_page_file(output, 1));
            input.refuse_as_output(png_page_file(output, sheets));
            if (first) {
                conversion.written.push_back(png_page_file(output, 1));
                write_output_file(conversion.written.back(), *first);
                first.reset();
            }
            conversion.written.push_back(png_page_file(output, sheets));
            write_output_file(conversion.written.back(), png);
        },
        options.pins);
    input.read_into(interpreter);
    conversion.ignored = ignored_summary(interpreter.ignored());
    if (sheets <= 1) {
        if (!first) first = render_png(Sheet{{}, page.form_length, {}}, page, font, dots_per_inch);
        input.refuse_as_output(output);
        write_output_file(output, *first);
        conversion.written.push_back(output);
    }
}

}  // namespace

std::filesystem::path png_page_file(const std::filesystem::path& output, std::size_t page) {
    std::filesystem::path file = output;
    // The folder and the last extension are kept: page 3 of a/out.png is a/out-3.png.
    file.replace_filename(output.stem().string() + "-" + std::to_string(page) +
                          output.extension().string());
    return file;
}

Conversion convert_printout(const ConverterOptions& options) {
    PrinterFile input(options.input);
    const PageGeometry page = page_geometry(options.paper);
    const PrinterFont font;

    Conversion conversion;
    conversion.blank_input = true;
    if (options.png_dpi) {
        convert_to_png(input, options, page, font, conversion);
    } else {
        convert_to_pdf(input, options, page, font, conversion);
    }
    return conversion;
}

}  // namespace velmora
