#pragma once

#include "platform/printer/printer_job.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

// Opens a print-to-file target at the resolved path for a job, creating
// it where may_create; PrinterFailure when it cannot, or when the file
// opened is, by then, one of own_files.
std::unique_ptr<PrinterJob> start_file_job(const std::string& target, const std::string& path,
                                           bool may_create, JobWait wait,
                                           const std::vector<std::filesystem::path>& own_files);

}  // namespace velmora
