#pragma once

#include "escp/print_head.h"

#include <cstdint>

namespace velmora {

// A control code below 0x20 that the printer acts on.
struct ControlCode {
    std::uint8_t code = 0;
    void (*apply)(PrintHead& head) = nullptr;
};

// An ESC command: the byte after ESC, the parameter bytes it reads, and
// what it does with them.
struct EscCommand {
    std::uint8_t code = 0;
    int parameters = 0;
    // Parameters that depend on the first ones (ESC C 0 n), or nullptr.
    int (*more_parameters)(const std::uint8_t* parameters) = nullptr;
    // Data bytes after the parameters (bit images), or nullptr.
    long (*data_bytes)(const std::uint8_t* parameters) = nullptr;
    // What it does to the print position or the type; nullptr: nothing.
    void (*apply)(PrintHead& head, const std::uint8_t* parameters) = nullptr;
    // Read but not rendered: named in the summary of ignored commands.
    bool ignored = false;
};

// nullptr for a code the table does not have.
const ControlCode* find_control_code(std::uint8_t code);
const EscCommand* find_esc_command(std::uint8_t code);

}  // namespace velmora
