#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {

// The printer did not take output: time-out, I/O error, paper out, a
// device that is missing or refuses, a print command that failed.
class PrinterFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A byte sink with the PC printer's failures. Opens its target at the
// first byte of a print job and closes it at end_job(), so one print
// command is one job.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    virtual void send(std::string_view bytes) = 0;  // PrinterFailure
    virtual void end_job() = 0;                     // PrinterFailure
};

struct PrinterSettings {
    // A device or file path, or "|command" to pipe each job to a command.
    std::string target = "/dev/lp0";
    std::chrono::milliseconds timeout = std::chrono::seconds(20);
};

std::unique_ptr<PrinterPort> make_printer_port(const PrinterSettings& settings);

// --printer wins over VELMORA_PRINTER; VELMORA_PRINTER_TIMEOUT in seconds.
// std::invalid_argument with a German message for a bad time-out.
PrinterSettings printer_settings_from_environment();

}  // namespace velmora
