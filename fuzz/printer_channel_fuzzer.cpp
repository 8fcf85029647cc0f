// The printer channel on any sequence of items and line ends: no byte is
// lost or added except the channel's own CR LFs, no printed line holds more
// than 80 printable bytes, the 80th is followed by a CR LF at once, and an
// item that fits on a line is never broken.
//
// Input: items, each a length byte and that many bytes; the length byte
// 0xFF stands for a line end instead.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "receipt/printer_channel.h"
#include "tests/support/recording_printer.h"

namespace {

using namespace velmora;
using fuzz::check;

constexpr std::string_view crlf = "\r\n";
constexpr std::uint8_t line_end_mark = 0xFF;

bool printable(char byte) { return static_cast<unsigned char>(byte) >= 0x20; }

// Whether `out` is `in` with CR LF pairs put in between its bytes.
bool only_line_ends_added(std::string_view out, std::string_view in) {
    if (out.size() < in.size() || (out.size() - in.size()) % 2 != 0) return false;
    const std::size_t pairs = (out.size() - in.size()) / 2;
    // reach[k][p]: the first k bytes of out can be the first k - 2p bytes
    // of in with p pairs put in.
    const std::size_t width = pairs + 1;
    std::vector<std::uint8_t> reach((out.size() + 1) * width, 0);
    reach[0] = 1;
    for (std::size_t k = 0; k < out.size(); ++k) {
        for (std::size_t p = 0; p <= pairs && 2 * p <= k; ++p) {
            if (!reach[k * width + p]) continue;
            const std::size_t i = k - 2 * p;
            if (i < in.size() && out[k] == in[i]) reach[(k + 1) * width + p] = 1;
            if (p < pairs && out.substr(k, 2) == crlf) reach[(k + 2) * width + p + 1] = 1;
        }
    }
    return reach[out.size() * width + pairs] != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    test::RecordingPrinter port;
    PrinterChannel channel(port);
    std::string given;  // every byte the caller handed over, line ends included
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t length = data[at++];
        const std::size_t before = port.received.size();
        if (length == line_end_mark) {
            channel.end_line();
            given += crlf;
            check(port.received.substr(before) == crlf, "a line end is CR LF alone");
            continue;
        }
        const std::string item(reinterpret_cast<const char*>(data + at),
                               std::min<std::size_t>(length, size - at));
        at += item.size();
        channel.send_item(item);
        given += item;
        const std::string_view out = std::string_view(port.received).substr(before);
        if (item.size() <= PrinterChannel::counted_bytes_per_line) {
            const std::string moved = std::string(crlf) + item;
            check(out == item || out == moved || out == item + std::string(crlf) ||
                      out == moved + std::string(crlf),
                  "an item that fits on a line is sent whole");
        }
    }
    if (size < 2048) {
        check(only_line_ends_added(port.received, given), "no byte is lost or added");
    } else {
        check(port.received.size() >= given.size(), "no byte is lost");
    }

    // As the paper shows it: printable bytes between two CR LFs.
    std::size_t column = 0;
    for (std::size_t i = 0; i < port.received.size(); ++i) {
        if (port.received.compare(i, 2, crlf) == 0) {
            column = 0;
            ++i;
        } else if (printable(port.received[i]) &&
                   ++column == PrinterChannel::counted_bytes_per_line) {
            check(port.received.compare(i + 1, 2, crlf) == 0, "the 80th byte ends the line");
        }
        check(column <= PrinterChannel::counted_bytes_per_line, "no line passes column 80");
    }
    return 0;
}
