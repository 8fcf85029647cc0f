#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The number at the start of a text: leading blanks, tabs and line feeds
// skipped, an optional sign, digits with at most one point; reading stops
// at the first other character; no digit gives 0.
double read_number(std::string_view text);

// An amount through the picture "#####.##": rounded to cents (halves away
// from zero), right-aligned in 8 characters; "%" and the full number when
// it needs more than five places before the point.
std::string format_amount(double value);

}  // namespace velmora
