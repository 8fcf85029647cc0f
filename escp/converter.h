#pragma once

#include "common/program_main.h"
#include "escp/converter_options.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

struct Conversion {
    std::vector<std::filesystem::path> written;
    std::string ignored;       // ignored_summary of the input; empty if none
    bool blank_input = false;  // nothing printable: one blank page written
};

// An output file that is the input itself (the same name, a hard link, a
// symbolic link): writing it would destroy the printouts it is made from.
// A fault of the command line.
class InputIsOutput : public CommandLineError {
public:
    using CommandLineError::CommandLineError;
};

// A printer file for another printer language than ESC/P.
class NotEscp : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Renders the printer file options.input into options.output. FileError
// for a file that cannot be read or written, InputIsOutput before anything
// is written over the input, NotEscp before anything is written for a
// printout of another language, std::runtime_error when the font is missing or
// drawing fails.
Conversion convert_printout(const ConverterOptions& options);

// NAME-PAGE.png, the name of one sheet (counted from 1).
std::filesystem::path png_page_file(const std::filesystem::path& output, std::size_t page);

}  // namespace velmora
