#include "escp/converter_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace velmora {

namespace {

bool has_extension(const std::filesystem::path& file, std::string_view wanted) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    return extension == wanted;
}

int parse_dpi(const std::string& text) {
    int dpi = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
    if (error != std::errc() || end != text.data() + text.size() || dpi < min_png_dpi ||
        dpi > max_png_dpi) {
        throw std::invalid_argument("--png verlangt " + std::to_string(min_png_dpi) + " bis " +
                                    std::to_string(max_png_dpi) + " dpi, nicht \"" + text + "\".");
    }
    return dpi;
}

PaperSize parse_paper(const std::string& text) {
    if (const auto paper = paper_size_from_name(text)) return *paper;
    throw std::invalid_argument("--page kennt a4, letter und fanfold, nicht \"" + text + "\".");
}

}  // namespace

ConverterOptions parse_converter_options(const std::vector<std::string>& arguments) {
    ConverterOptions options;
    std::vector<std::string> files;
    bool options_end = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (options_end || argument.size() < 2 || argument[0] != '-') {
            files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options_end = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            return options;
        }
        if (argument == "--version") {
            options.version = true;
            return options;
        }
        std::string name = argument;
        std::optional<std::string> value;
        if (const auto equals = argument.find('='); equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        if (name != "--png" && name != "--page") {
            throw std::invalid_argument("Unbekannte Option \"" + argument + "\".");
        }
        if (!value) {
            if (i + 1 == arguments.size()) {
                throw std::invalid_argument(name + " verlangt einen Wert.");
            }
            value = arguments[++i];
        }
        if (name == "--png") {
            options.png_dpi = parse_dpi(*value);
        } else {
            options.paper = parse_paper(*value);
        }
    }
    if (files.size() != 2) {
        throw std::invalid_argument("Es braucht genau eine Eingabe- und eine Ausgabedatei.");
    }
    options.input = files[0];
    options.output = files[1];
    if (!options.png_dpi && has_extension(options.output, ".png"))
        options.png_dpi = default_png_dpi;
    if (options.png_dpi && has_extension(options.output, ".pdf")) {
        throw std::invalid_argument("--png schreibt PNG, die Ausgabedatei endet aber auf .pdf.");
    }
    return options;
}

std::string converter_help() {
    return "Aufruf: velmora-pdf [--png DPI] [--page a4|letter|fanfold] EIN.prn AUS.pdf|AUS.png\n"
           "\n"
           "Setzt einen in eine Datei gedruckten VELMORA-Ausdruck (ESC/P-Bytes in\n"
           "Codepage 437) so, wie ihn der Nadeldrucker druckt: 10 Zeichen je Zoll,\n"
           "Schmalschrift, 6 Zeilen je Zoll. Ergebnis ist ein PDF mit durchsuchbarem\n"
           "Text oder ein PNG je Seite.\n"
           "\n"
           "  --png DPI     PNG mit DPI Punkten je Zoll (" +
           std::to_string(min_png_dpi) + " bis " + std::to_string(max_png_dpi) +
           "); AUS.png ohne --png: " + std::to_string(default_png_dpi) +
           " dpi.\n"
           "                Mehrere Seiten: AUS-1.png, AUS-2.png, ...\n"
           "  --page SIZE   Papier: a4 (Vorgabe), letter (US Letter) oder fanfold\n"
           "                (Endlospapier 8,5 x 12 Zoll, 72 Zeilen).\n"
           "  -h, --help    Diese Hilfe.\n"
           "  --version     Die Version.\n";
}

}  // namespace velmora
