#pragma once

#include <cstddef>
#include <string_view>

#include "platform/printer/printer_port.h"

namespace velmora {

// The line printer's line rule on the way to the port. It counts the bytes
// from 0x20 up sent since the last line end: the text's characters, and
// also the parameter bytes of escape sequences, whatever the pitch; bytes
// below 0x20 do not count. That count is not the print head's column (a
// condensed character is narrower, ESC W's "W1" takes no room), but it is
// what the receipts' layouts were made for, and it decides where a line
// breaks: an item is sent whole, and if the count plus the item's length
// (its control bytes included) would pass the limit while the item fits
// in it, a CR LF goes first; the limit's own byte is followed by a CR LF
// at once.
class PrinterChannel {
public:
    static constexpr std::size_t counted_bytes_per_line = 80;

    explicit PrinterChannel(PrinterPort& port) : port_(port) {}

    void send_item(std::string_view item);  // PrinterFailure
    void end_line();                        // CR LF; PrinterFailure

private:
    PrinterPort& port_;
    std::size_t counted_bytes_ = 0;  // from 0x20 up, since the last line end
};

}  // namespace velmora
