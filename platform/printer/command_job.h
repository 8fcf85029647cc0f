#pragma once

#include "platform/printer/printer_job.h"

#include <chrono>
#include <memory>
#include <string>

namespace velmora {

// Starts the "|command" target's command for a job; PrinterFailure when
// it cannot.
std::unique_ptr<PrinterJob> start_command_job(const std::string& target,
                                              std::chrono::milliseconds timeout);

}  // namespace velmora
