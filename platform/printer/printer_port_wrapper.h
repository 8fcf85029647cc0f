#pragma once

#include <string_view>
#include <utility>

#include "platform/printer/printer_port.h"

namespace velmora {

// A port in front of another: every byte, the end of each job and the stop
// check go on to the wrapped port. A wrapper derives from this and adds
// what it does around send() and end_job(), calling these; whatever else
// the wrapped port offers is passed on here, so that no wrapper can keep
// it from the port behind it (a print that hangs behind an archive is
// still abandoned by Esc).
class PrinterPortWrapper : public PrinterPort {
public:
    explicit PrinterPortWrapper(PrinterPort& wrapped) : wrapped_(wrapped) {}

    void send(std::string_view bytes) override { wrapped_.send(bytes); }
    void end_job() override { wrapped_.end_job(); }
    void stop_waits_when(StopCheck stop_asked) final {
        wrapped_.stop_waits_when(std::move(stop_asked));
    }

private:
    PrinterPort& wrapped_;
};

}  // namespace velmora
