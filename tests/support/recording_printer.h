#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/printer/printer_port.h"

namespace velmora::test {

// Keeps what print jobs send. Told to, it fails at the byte numbered
// fail_at (counted from 1 over all it received): it takes the bytes before
// that one, runs on_failure (as keys typed while that byte was sent) and
// throws; it then takes bytes again.
class RecordingPrinter : public PrinterPort {
public:
    void send(std::string_view bytes) override {
        if (fail_at && received.size() + bytes.size() >= *fail_at) {
            received += bytes.substr(0, *fail_at - 1 - received.size());
            fail_at.reset();
            if (on_failure) on_failure();
            throw PrinterFailure("test printer fails");
        }
        received += bytes;
        if (on_send) on_send();
    }
    void end_job() override { ++jobs; }

    // The next send fails before it takes a byte.
    void fail_next_send() { fail_at = received.size() + 1; }

    std::string received;
    int jobs = 0;
    std::optional<std::size_t> fail_at;
    std::function<void()> on_failure;
    std::function<void()> on_send;  // after each send taken whole
};

}  // namespace velmora::test
