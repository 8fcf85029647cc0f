#pragma once

#include "platform/printer/printer_job.h"

#include <memory>
#include <string>

namespace velmora {

// Starts the "|command" target's command for a job; PrinterFailure when
// it cannot. An abandoned job ends the command's process group.
std::unique_ptr<PrinterJob> start_command_job(const std::string& target, JobWait wait);

}  // namespace velmora
