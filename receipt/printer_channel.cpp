#include "receipt/printer_channel.h"

#include <string>

namespace velmora {
namespace {

constexpr std::string_view crlf = "\r\n";

bool counted(char byte) { return static_cast<unsigned char>(byte) >= 0x20; }

}  // namespace

void PrinterChannel::send_item(std::string_view item) {
    std::string bytes;
    // The item's length counts its control bytes too.
    if (counted_bytes_ + item.size() > counted_bytes_per_line &&
        item.size() <= counted_bytes_per_line) {
        bytes += crlf;
        counted_bytes_ = 0;
    }
    for (const char byte : item) {
        bytes += byte;
        if (counted(byte) && ++counted_bytes_ == counted_bytes_per_line) {
            bytes += crlf;
            counted_bytes_ = 0;
        }
    }
    port_.send(bytes);
}

void PrinterChannel::end_line() {
    port_.send(crlf);
    counted_bytes_ = 0;
}

}  // namespace velmora
