#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// What the start of a printout looks like when it is for another printer
// language than ESC/P, in German ("PostScript", "PCL", ...); nothing when
// it may be ESC/P. A job-language preamble (@PJL) is looked past.
std::optional<std::string> foreign_printer_language(std::string_view start);

}  // namespace velmora
