#include "common/configuration.h"
#include "common/program_main.h"
#include "escp/converter.h"
#include "escp/converter_options.h"
#include "platform/process/cleanup_on_signals.h"

#include <iostream>

namespace {

int convert(const std::vector<std::string>& arguments) {
    using namespace velmora;
    // A signal that ends the conversion takes its half-written output along.
    clean_up_on_ending_signals();
    const ConverterOptions options = parse_converter_options(arguments);
    // No key of its own yet: the files are read for what is wrong with them.
    const Configuration configuration({}, process_config_sources({}));
    if (options.help || options.version) {
        std::cout << (options.help ? converter_help()
                                   : std::string("velmora-pdf ") + VELMORA_VERSION + "\n");
        if (!configuration.problems().empty()) {
            std::cerr << "velmora-pdf: " << configuration.problems().front()
                      << "\nvelmora-pdf: so startet velmora-pdf nicht.\n";
        }
        return 0;
    }
    configuration.refuse_problems();
    const Conversion conversion = convert_printout(options);
    if (!conversion.ignored.empty()) {
        std::cerr << "velmora-pdf: " << conversion.ignored << "\n";
    }
    if (conversion.blank_input) {
        std::cerr << "velmora-pdf: " << options.input.string()
                  << ": kein druckbares Zeichen, also eine leere Seite.\n";
    }
    if (conversion.written.size() > 1) {
        std::cout << conversion.written.size() << " Seiten:";
        for (const auto& file : conversion.written) std::cout << " " << file.string();
        std::cout << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return velmora::program_main("velmora-pdf", [&arguments] { return convert(arguments); });
}
