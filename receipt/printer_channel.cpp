/*
 * Counts printable bytes across items to break lines at 80 columns, handing each item and its
 * breaks to the port in one send.
 */
#include "receipt/printer_channel.h"

#include <string>

namespace velmora {
namespace {

constexpr std::string_view crlf = "\r\n";

bool printable(char byte) { return static_cast<unsigned char>(byte) >= 0x20; }

}  // namespace

void PrinterChannel::send_item(std::string_view item) {
    std::string bytes;
    // The item's length counts its control bytes too.
    if (count_ + item.size() > line_width && item.size() <= line_width) {
        // With 75 counted, an item of 10 bytes moves to a new line; one of 81 bytes stays and is
        // broken by the loop below.
        bytes += crlf;
        count_ = 0;
    }
    for (const char byte : item) {
        bytes += byte;
        if (printable(byte) && ++count_ == line_width) {
            bytes += crlf;
            count_ = 0;
        }
    }
    port_.send(bytes);
}

void PrinterChannel::end_line() {
    port_.send(crlf);
    count_ = 0;
}

}  // namespace velmora
