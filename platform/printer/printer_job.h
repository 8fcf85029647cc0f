#pragma once

#include <chrono>
#include <string>
#include <string_view>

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

// An errno value as the printer-error window names it.
std::string printer_cause(int error);
// PrinterFailure "Drucker TARGET: CAUSE".
[[noreturn]] void fail_printer(const std::string& target, const std::string& cause);
[[noreturn]] void fail_printer_timeout(const std::string& target);

}  // namespace velmora
