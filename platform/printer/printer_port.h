#pragma once

#include <functional>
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

}  // namespace velmora
