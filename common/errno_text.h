#pragma once

#include <string>

namespace velmora {

// The reason of a failed system call for the user, in German where we know
// the error, otherwise as the system words it. UTF-8, like the messages of
// FileError, which go to standard error.
std::string errno_text(int error_number);

}  // namespace velmora
