#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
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
// command is one job. A failure closes the job at once: the bytes already
// taken stay sent, end_job() then has nothing left to do, and the next
// send() starts a new job.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    virtual void send(std::string_view bytes) = 0;  // PrinterFailure
    virtual void end_job() = 0;                     // PrinterFailure
};

struct PrinterSettings {
    // A device or file path, or "|command" to pipe each job to a command.
    std::string target = "/dev/lp0";
    // How long the target may take no byte (and a print command may take
    // to finish after its last byte) before the job fails.
    std::chrono::milliseconds timeout = std::chrono::seconds(20);
};

// Targets, told apart by where the path leads once its links are followed:
// - an existing character device or FIFO is opened for writing; a missing
//   path under /dev is a failure and is never created; on a Linux printer
//   device abort-on-error is turned on and the status is read after every
//   send where the driver offers it;
// - any other path is a file, created if missing and appended to;
// - "|command" runs the command through /bin/sh -c with the job's bytes on
//   its standard input and its output discarded; it failing to start or
//   ending with a status other than 0 is a failure.
// SIGPIPE never ends the program.
std::unique_ptr<PrinterPort> make_printer_port(const PrinterSettings& settings);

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
