#pragma once

#include "platform/printer/printer_settings.h"

#include <functional>
#include <memory>
#include <stdexcept>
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
    // Asked again and again once the port has waited a while for its target
    // to take bytes or for a print command to end; true abandons the job at
    // once.
    using StopCheck = std::function<bool()>;

    virtual ~PrinterPort() = default;
    virtual void send(std::string_view bytes) = 0;  // PrinterFailure
    virtual void end_job() = 0;                     // PrinterFailure
    // From now on the waits ask stop_asked (empty: nobody). A port that
    // never waits need not ask.
    virtual void stop_waits_when(StopCheck stop_asked) { (void)stop_asked; }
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
// SIGPIPE never ends the program. A job abandoned while it waits (see
// stop_waits_when) is a failure "der Druck wurde abgebrochen"; a print
// command's process group ends with it.
std::unique_ptr<PrinterPort> make_printer_port(const PrinterSettings& settings);

}  // namespace velmora
