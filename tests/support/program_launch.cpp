/*
 * Takes the programs' names from macros and fills the options that start one in a test's folder.
 * Only the folder's path is copied, so the TempFolder must outlive the program's use of it.
 */
#include "tests/support/program_launch.h"

#include <utility>

namespace velmora::test {

std::string velmora_program() { return VELMORA_PROGRAM; }
std::string velmora_b_program() { return VELMORA_B_PROGRAM; }
std::string zeilex_program() { return ZEILEX_PROGRAM; }

harness::SessionOptions program_in(const TempFolder& dir, std::string program,
                                   std::vector<std::string> args) {
    harness::SessionOptions o;
    o.program = std::move(program);
    o.args = std::move(args);
    o.working_dir = dir.path().string();
    o.capture_stderr = true;
    return o;
}

}  // namespace velmora::test
