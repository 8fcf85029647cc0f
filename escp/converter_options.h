#pragma once

#include "escp/page_format.h"
#include "escp/pin_model.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct ConverterOptions {
    bool help = false;
    bool version = false;
    PaperSize paper = PaperSize::a4;
    std::optional<int> png_dpi;    // set: PNG output
    std::optional<PinModel> pins;  // unset: the printout decides
    std::filesystem::path input;
    std::filesystem::path output;
};

inline constexpr int default_png_dpi = 150;
inline constexpr int min_png_dpi = 30;
inline constexpr int max_png_dpi = 600;

// velmora-pdf [--png DPI] [--page a4|letter|fanfold] [--pins 9|24] IN.prn OUT.pdf|OUT.png
// An output name ending in ".png" asks for PNG at default_png_dpi.
// CommandLineError with a German message for a bad command line.
ConverterOptions parse_converter_options(const std::vector<std::string>& arguments);

std::string converter_help();

}  // namespace velmora
