#pragma once

#include <cstddef>
#include <string_view>

#include "platform/printer/printer_port.h"

namespace velmora {

// The line printer's 80-column rule on the way to the port. Printable bytes
// (0x20 and above) count towards the line; control bytes do not. An item
// is sent whole; if it would pass column 80 and fits on a line by itself,
// a CR LF goes first. The 80th printable byte of a line is followed by a
// CR LF at once.
class PrinterChannel {
public:
    static constexpr std::size_t line_width = 80;

    explicit PrinterChannel(PrinterPort& port) : port_(port) {}

    void send_item(std::string_view item);  // PrinterFailure
    void end_line();                        // CR LF; PrinterFailure

private:
    PrinterPort& port_;
    std::size_t count_ = 0;
};

}  // namespace velmora
