#pragma once

#include "platform/printer/printer_job.h"

#include <memory>
#include <string>

namespace velmora {

// Opens a print-to-file target at the resolved path for a job, creating
// it where may_create; PrinterFailure when it cannot.
std::unique_ptr<PrinterJob> start_file_job(const std::string& target, const std::string& path,
                                           bool may_create, JobWait wait);

}  // namespace velmora
