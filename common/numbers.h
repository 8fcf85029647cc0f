#pragma once

#include <cstdint>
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

// The amount at the start of a text in whole pfennigs, read as read_number
// reads it but without an exponent (the fields it reads hold no letters);
// a third decimal rounds the pfennig half away from zero. Saturates far
// beyond any amount a field can hold.
std::int64_t read_pfennigs(std::string_view text);

// Pfennigs through the picture "#####.##", as format_amount shows the
// same amount.
std::string format_pfennigs(std::int64_t pfennigs);

}  // namespace velmora
