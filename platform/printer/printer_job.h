#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/printer/printer_port.h"

namespace velmora {

// One print job on one target, from its first byte to its end. Destroying
// a job that was not finished abandons it. Both calls throw PrinterFailure.
class PrinterJob {
public:
    virtual ~PrinterJob() = default;
    virtual void send(std::string_view bytes) = 0;
    virtual void finish() = 0;
};

// How long to wait before trying again a target that said it was ready
// but took nothing (the parallel-port driver has no poll of its own).
constexpr std::chrono::milliseconds printer_retry_step{10};

// How long a job may wait for its target to take a byte or for its command
// to end, and who may end the wait at once.
struct JobWait {
    using Clock = std::chrono::steady_clock;

    // A slow printer takes nothing for a moment now and then as it prints;
    // a wait this long is a printer that hangs. Shorter ones are not asked
    // about, so that Esc there keeps its meaning for the print.
    static constexpr std::chrono::seconds hanging_after{2};

    std::chrono::milliseconds timeout;
    PrinterPort::StopCheck stop_asked;  // empty: nobody

    // PrinterFailure when the wait began at `since`, has become a hang,
    // and stop_asked says so.
    void stop_if_asked(Clock::time_point since, const std::string& target) const;
    // How much of the time left one wait may take before stop_asked is
    // asked again.
    std::chrono::milliseconds next_wait(std::chrono::milliseconds left) const;
};

// An errno value as the printer-error window names it: what it means for a
// printer where that differs, otherwise errno_text.
std::string printer_cause(int error);
// PrinterFailure "Drucker TARGET: CAUSE".
[[noreturn]] void fail_printer(const std::string& target, const std::string& cause);
[[noreturn]] void fail_printer_timeout(const std::string& target);

}  // namespace velmora
