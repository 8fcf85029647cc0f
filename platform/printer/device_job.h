#pragma once

#include "platform/printer/printer_job.h"

#include <memory>
#include <string>

namespace velmora {

// Opens a device or FIFO at the resolved path for a job; PrinterFailure
// when it cannot.
std::unique_ptr<PrinterJob> start_device_job(const std::string& target, const std::string& path,
                                             JobWait wait);

}  // namespace velmora
