#pragma once

#include <string>
#include <string_view>

#include "platform/printer/printer_job.h"

namespace velmora {

// Writes every byte to the descriptor (which does not block); the target
// may go up to the wait's time-out without taking one, and the wait's stop
// check may end the waiting sooner. SIGPIPE is blocked meanwhile.
// PrinterFailure naming target when a write fails, the time runs out or
// the job is stopped.
void write_within_timeout(int fd, std::string_view bytes, const JobWait& wait,
                          const std::string& target);

}  // namespace velmora
