#include "escp/converter.h"
#include "escp/converter_options.h"

#include <exception>
#include <iostream>
#include <stdexcept>

int main(int argc, char** argv) {
    using namespace velmora;
    const auto command_line_fault = [](const std::invalid_argument& error) {
        std::cerr << "velmora-pdf: " << error.what() << "\n"
                  << "Hilfe: velmora-pdf --help\n";
        return 2;
    };
    ConverterOptions options;
    try {
        options = parse_converter_options(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        return command_line_fault(error);
    }
    if (options.help) {
        std::cout << converter_help();
        return 0;
    }
    if (options.version) {
        std::cout << "velmora-pdf " << VELMORA_VERSION << '\n';
        return 0;
    }
    try {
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
    } catch (const InputIsOutput& error) {
        return command_line_fault(error);
    } catch (const std::exception& error) {
        std::cerr << "velmora-pdf: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
