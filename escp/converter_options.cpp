#include "escp/converter_options.h"

#include "common/program_main.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace velmora {

namespace {

bool has_extension(const std::filesystem::path& file, std::string_view wanted) {
    std::string extension = file.extension().string();
    // Lower-cases the extension, so OUT.PNG matches too; wanted must itself be lower case and
    // include the dot. The unsigned char parameter keeps bytes above 127 from reaching tolower as
    // negative numbers, which is undefined.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    return extension == wanted;
}

int parse_dpi(const std::string& text) {
    int dpi = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
    // from_chars stops at the first character that is no digit, so "150dpi" parses as 150 but
    // leaves end short of the text's end and is refused. A number too large for int comes back as
    // an error.
    if (error != std::errc() || end != text.data() + text.size() || dpi < min_png_dpi ||
        dpi > max_png_dpi) {
        throw CommandLineError("--png verlangt " + std::to_string(min_png_dpi) + " bis " +
                               std::to_string(max_png_dpi) + " dpi, nicht \"" + text + "\".");
    }
    return dpi;
}

PaperSize parse_paper(const std::string& text) {
    if (const auto paper = paper_size_from_name(text)) return *paper;
    throw CommandLineError("--page kennt a4, letter und fanfold, nicht \"" + text + "\".");
}

PinModel parse_pins(const std::string& text) {
    if (text == "9") return nine_pins;
    if (text == "24") return twenty_four_pins;
    throw CommandLineError("--pins kennt 9 und 24, nicht \"" + text + "\".");
}

}  // namespace

ConverterOptions parse_converter_options(const std::vector<std::string>& arguments) {
    enum : int { png = 'p', page = 'g', pins = 'n', version = 'v' };
    static const option long_options[] = {
        {"png", required_argument, nullptr, png},   {"page", required_argument, nullptr, page},
        {"pins", required_argument, nullptr, pins}, {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, version}, {nullptr, 0, nullptr, 0}};
    // getopt_long reads an argv; its elements stay where `arguments` has them.
    std::vector<char*> argv{const_cast<char*>("velmora-pdf")};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int argc = static_cast<int>(argv.size()) - 1;

    ConverterOptions options;
    std::vector<std::string> files;
    opterr = 0;
    optind = 0;  // a fresh start for every command line
    for (;;) {
        const int at = std::max(optind, 1);
        const int got = getopt_long(argc, argv.data(), "-:h", long_options, nullptr);
        if (got == -1) break;
        switch (got) {
            case 1: files.emplace_back(optarg); break;
            case png: options.png_dpi = parse_dpi(optarg); break;
            case page: options.paper = parse_paper(optarg); break;
            case pins: options.pins = parse_pins(optarg); break;
            case 'h': options.help = true; return options;
            case version: options.version = true; return options;
            case ':':
                throw CommandLineError(std::string(argv[static_cast<std::size_t>(at)]) +
                                       " verlangt einen Wert.");
            default:
                throw CommandLineError("Unbekannte Option \"" +
                                       std::string(argv[static_cast<std::size_t>(at)]) + "\".");
        }
    }
    // After "--", every argument is a file, whatever it begins with.
    for (int i = optind; i < argc; ++i) files.emplace_back(argv[static_cast<std::size_t>(i)]);
    if (files.size() != 2) {
        throw CommandLineError("Es braucht genau eine Eingabe- und eine Ausgabedatei.");
    }
    options.input = files[0];
    options.output = files[1];
    if (!options.png_dpi && has_extension(options.output, ".png"))
        options.png_dpi = default_png_dpi;
    if (options.png_dpi && has_extension(options.output, ".pdf")) {
        throw CommandLineError("--png schreibt PNG, die Ausgabedatei endet aber auf .pdf.");
    }
    return options;
}

std::string converter_help() {
    return "Aufruf: velmora-pdf [--png DPI] [--page a4|letter|fanfold] [--pins 9|24]\n"
           "                   EIN.prn AUS.pdf|AUS.png\n"
           "\n"
           "Setzt einen in eine Datei gedruckten VELMORA-Ausdruck (ESC/P-Bytes in\n"
           "Codepage 437) so, wie ihn der Nadeldrucker druckt: 10 Zeichen je Zoll,\n"
           "Schmalschrift, 6 Zeilen je Zoll. Ergebnis ist ein PDF mit durchsuchbarem\n"
           "Text oder ein PNG je Seite. Ausdrucke anderer Programme für 9- und\n"
           "24-Nadel- oder ESC/P2-Drucker werden ebenso gesetzt.\n"
           "\n"
           "  --png DPI     PNG mit DPI Punkten je Zoll (" +
           std::to_string(min_png_dpi) + " bis " + std::to_string(max_png_dpi) +
           "); AUS.png ohne --png: " + std::to_string(default_png_dpi) +
           " dpi.\n"
           "                Mehrere Seiten: AUS-1.png, AUS-2.png, ...\n"
           "  --page SIZE   Papier: a4 (Vorgabe), letter (US Letter) oder fanfold\n"
           "                (Endlospapier 8,5 x 12 Zoll, 72 Zeilen).\n"
           "  --pins 9|24   Der Ausdruck ist für einen 9-Nadel- oder einen 24-Nadel-\n"
           "                bzw. ESC/P2-Drucker; ohne die Option entscheidet der\n"
           "                Ausdruck selbst an seinen Befehlen.\n"
           "  -h, --help    Diese Hilfe.\n"
           "  --version     Die Version.\n";
}

}  // namespace velmora
