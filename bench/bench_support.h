#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/program_launch.h"
#include "tests/support/terminal/pty_session.h"

namespace velmora::bench {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

using test::program_in;
using test::velmora_program;
using test::zeilex_program;

// The session in the colour mode to measure, as the user set it for the
// benchmark.
harness::SessionOptions in_chosen_colours(harness::SessionOptions options);

double median(std::vector<double> values);

// The machine the figures were taken on: CPU model and count.
std::string machine();

}  // namespace velmora::bench
