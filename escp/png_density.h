#pragma once

#include <string>

namespace velmora {

// A PNG from cairo, which says nothing of its density, with a pHYs chunk
// after its header: so many dots per inch across and down, in dots per
// metre as PNG counts them.
std::string with_density(std::string png, int dots_per_inch);

}  // namespace velmora
