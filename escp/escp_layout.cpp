#include "escp/escp_layout.h"

#include <array>
#include <cstdio>

namespace velmora {

namespace {

constexpr char esc = '\x1B';

constexpr std::array<const char*, 32> control_names = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

std::string hex(std::uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

std::string control_name(std::uint8_t byte) {
    return std::string(control_names[byte]) + " (" + hex(byte) + ")";
}

std::string escape_name(std::uint8_t command) {
    std::string name = "ESC ";
    if (command >= 0x21 && command <= 0x7E) {
        name += static_cast<char>(command);
    } else {
        name += hex(command);
    }
    return name + " (0x1B " + hex(command) + ")";
}

class Printer {
public:
    Printer(EscpLayout& layout, int lines_per_page)
        : layout_(layout), lines_per_page_(lines_per_page) {}

    void print(std::uint8_t byte) {
        const int width = condensed_ ? condensed_width : normal_width;
        if (x_ + width > line_units) {
            x_ = 0;
            line_feed();
        }
        if (layout_.pages.size() <= page_) layout_.pages.resize(page_ + 1);
        layout_.pages[page_].push_back({byte, line_, x_, width});
        x_ += width;
    }

    void carriage_return() { x_ = 0; }

    void line_feed() {
        if (++line_ >= lines_per_page_) form_feed();
    }

    void form_feed() {
        ++page_;
        line_ = 0;
    }

    void next_sheet() {
        form_feed();
        x_ = 0;
    }

    void condensed(bool on) { condensed_ = on; }

private:
    EscpLayout& layout_;
    int lines_per_page_;
    std::size_t page_ = 0;
    int line_ = 0;
    int x_ = 0;
    bool condensed_ = false;
};

}  // namespace

EscpLayout lay_out_escp(std::string_view stream, int lines_per_page) {
    EscpLayout layout;
    Printer printer(layout, lines_per_page);
    for (std::size_t i = 0; i < stream.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(stream[i]);
        if (byte >= 0x20) {
            printer.print(byte);
            continue;
        }
        switch (byte) {
        case '\r': printer.carriage_return(); break;
        case '\n': printer.line_feed(); break;
        case '\f': printer.next_sheet(); break;
        case 0x0F: printer.condensed(true); break;
        case 0x12: printer.condensed(false); break;
        case esc:
            if (i + 1 == stream.size()) {
                ++layout.ignored[control_name(byte)];
            } else if (stream[++i] == '@') {
                printer.condensed(false);
            } else {
                // The byte after ESC names a command, so it is never text.
                ++layout.ignored[escape_name(static_cast<std::uint8_t>(stream[i]))];
            }
            break;
        default: ++layout.ignored[control_name(byte)]; break;
        }
    }
    return layout;
}

std::string ignored_summary(const EscpLayout& layout) {
    if (layout.ignored.empty()) return {};
    std::string summary = "Nicht ausgewertete Steuerzeichen:";
    const char* separator = " ";
    for (const auto& [name, count] : layout.ignored) {
        summary += separator + name + " " + std::to_string(count) + "-mal";
        separator = ", ";
    }
    return summary;
}

}  // namespace velmora
