#pragma once

#include <string>
#include <vector>

namespace velmora {

// What F1 shows in the form: its keys, shortened to fit the screen, in CP437.
std::vector<std::string> form_help_lines();

}  // namespace velmora
