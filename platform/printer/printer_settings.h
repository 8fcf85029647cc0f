#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/configuration.h"

namespace velmora {

struct PrinterSettings {
    // A device or file path, or "|command" to pipe each job to a command.
    std::string target = "/dev/lp0";
    // How long the target may take no byte (and a print command may take
    // to finish after its last byte) before the job fails.
    std::chrono::milliseconds timeout = std::chrono::seconds(20);
    // The program's own files, which a file target must not be at any job.
    std::vector<std::filesystem::path> own_files{};
};

// The keys the settings are read from.
inline constexpr std::string_view printer_key = "printer";
inline constexpr std::string_view printer_timeout_key = "printer-timeout";

// The target and the time-out in force. A CommandLineError naming where the
// value came from for an empty target or command, or a time-out that is
// not a number of seconds more than 0 and at most a day (fractions allowed).
PrinterSettings printer_settings_from(const Configuration& configuration);

}  // namespace velmora
