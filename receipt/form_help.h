#pragma once

#include <string>
#include <vector>

#include "receipt/currency.h"

namespace velmora {

// What F1 shows in the form: its keys, shortened to fit the screen, and the
// currency in force with how to switch it, in CP437.
std::vector<std::string> form_help_lines(const Currency& currency);

}  // namespace velmora
