#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// The number at the start of a text: leading blanks, tabs and line feeds
// skipped, an optional sign, digits with at most one point; reading stops
// at the first other character; no digit gives 0.
double read_number(std::string_view text);

// The most decimals an amount's minor unit may have.
inline constexpr int most_minor_digits = 3;

// The amount at the start of a text in whole minor units of minor_digits
// decimals (0 to most_minor_digits), read as read_number reads it but
// without an exponent (the fields it reads hold no letters); the next
// decimal rounds the unit half away from zero. Saturates far beyond any
// amount a field can hold.
std::int64_t read_minor_units(std::string_view text, int minor_digits);

// Minor units through the picture of five places, the point and the minor
// digits ("#####.##" for two): right-aligned, the "-" taking one of the
// five places; "%" and the full number when it needs more.
std::string format_minor_units(std::int64_t units, int minor_digits);

// Minor units as a plain decimal, as data files keep them: "484.79",
// "-0.05", "519" for no decimals.
std::string decimal_minor_units(std::int64_t units, int minor_digits);

// Such a decimal as German texts write it: "484,79".
std::string with_decimal_comma(std::string_view decimal);

}  // namespace velmora
