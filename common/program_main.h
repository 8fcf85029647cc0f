#pragma once

#include <functional>
#include <stdexcept>
#include <string_view>

namespace velmora {

// A bad command line: told with a pointer to the program's help.
class CommandLineError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// How each of our programs starts and ends: under the user's locale, with a
// write past a file-size limit failing instead of ending the program. What
// escapes `body` is told on standard error as "NAME: MESSAGE": a
// CommandLineError followed by "Hilfe: NAME --help" with exit status 2,
// anything else with status 1. Otherwise the status `body` returns.
int program_main(std::string_view name, const std::function<int()>& body);

}  // namespace velmora
