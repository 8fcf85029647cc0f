#pragma once

#include <string_view>

namespace velmora {

// Writes all of bytes to fd: again after a signal, and, when fd would block
// (a terminal another program left non-blocking), once it takes more. A
// terminal that is gone is not written to. Safe in a signal handler.
void write_to_terminal(int fd, std::string_view bytes) noexcept;

}  // namespace velmora
