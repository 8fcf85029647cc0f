#pragma once

#include <string>
#include <vector>

#include "tests/support/screen_golden.h"
#include "tests/support/terminal/vterm_screen.h"

namespace velmora::harness {

using test::GoldenScreen;
using test::parse_golden;

// Where the emulated screen differs from the golden, read back as PC
// characters and attributes.
std::vector<std::string> golden_differences(const VtermScreen& screen, const GoldenScreen& golden,
                                            size_t max = 30);

}  // namespace velmora::harness
