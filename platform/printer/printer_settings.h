#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// An environment variable's value, nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;
const char* process_environment(const char* name);

// The --printer value wins over VELMORA_PRINTER (an empty variable counts
// as unset); without both /dev/lp0. VELMORA_PRINTER_TIMEOUT in seconds
// (fractions allowed, more than 0, at most a day). std::invalid_argument
// with a German message for an empty target, an empty command or a bad
// time-out.
PrinterSettings printer_settings_from_environment(
    const std::optional<std::string>& printer_option,
    const EnvironmentLookup& environment = process_environment);

}  // namespace velmora
