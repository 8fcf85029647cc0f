#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/terminal/pty_session.h"

namespace velmora::bench {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

std::string velmora_program();
std::string zeilex_program();

// The program in a 80x25 pty, its standard error kept apart.
harness::SessionOptions program_in(const std::string& dir, const std::string& program,
                                   std::vector<std::string> args = {});

double median(std::vector<double> values);

// The machine the figures were taken on: CPU model and count.
std::string machine();

}  // namespace velmora::bench
