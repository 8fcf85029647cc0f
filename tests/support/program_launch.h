#pragma once

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/support/terminal/pty_session.h"

namespace velmora::test {

// The programs under test, from the build.
std::string velmora_program();
std::string velmora_b_program();
std::string zeilex_program();

// A program started in dir, its standard error kept apart.
harness::SessionOptions program_in(const TempFolder& dir, std::string program,
                                   std::vector<std::string> args = {});

}  // namespace velmora::test
