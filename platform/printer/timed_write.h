#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace velmora {

// Writes every byte to the descriptor (which does not block); the target
// may go up to `timeout` without taking one. SIGPIPE is blocked meanwhile.
// PrinterFailure naming target when a write fails or the time runs out.
void write_within_timeout(int fd, std::string_view bytes, std::chrono::milliseconds timeout,
                          const std::string& target);

}  // namespace velmora
