#pragma once

#include "escp/print_head.h"
#include "escp/raster_decoder.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

namespace velmora {

// A control code below 0x20 that the printer acts on.
struct ControlCode {
    std::uint8_t code = 0;
    void (*apply)(PrintHead& head) = nullptr;
};

using Parameters = const std::uint8_t*;

// What follows a command's parameters.
enum class Tail : std::uint8_t {
    none,
    data,             // data_bytes(parameters) bytes
    list,             // values up to a NUL
    raster,           // ESC . and ESC i: raster graphics, whose length depends on their compression
    user_characters,  // ESC & NUL n m: the data of characters n to m, as long as each says
};

// A raster command: how its data comes and where its dots go.
struct RasterCommand {
    RasterFormat format;
    int dots_per_inch = 0;  // across
    int rows_per_inch = 0;
    long width = 0;  // units the print position moves on by
};

// An ESC command: the byte after ESC, the parameter bytes it reads, what
// follows them, and what it does with them.
struct EscCommand {
    std::uint8_t code = 0;
    int parameters = 0;
    // Parameters that depend on the first ones (ESC C 0 n), or nullptr.
    int (*more_parameters)(Parameters parameters) = nullptr;
    // What it does to the print position or the type; nullptr: nothing.
    void (*apply)(PrintHead& head, Parameters parameters) = nullptr;
    Tail tail = Tail::none;
    long (*data_bytes)(const PrintHead& head, Parameters parameters) = nullptr;
    // What it does with its data or list; nullptr: read past.
    void (*apply_data)(PrintHead& head, Parameters parameters, std::string_view data) = nullptr;
    // Read but not rendered: named in the summary of ignored commands.
    bool ignored = false;
    // Tail::raster: the raster its parameters announce; nothing when they
    // are another command's of the same name (ESC i n of the 9-pin
    // printers), whose parameters after the first are then read again.
    std::optional<RasterCommand> (*raster)(const PrintHead& head, Parameters parameters) = nullptr;
};

// ESC ( c nL nH and its nL + 256 nH bytes: what it does with them.
struct CountedCommand {
    std::uint8_t code = 0;
    void (*apply)(PrintHead& head, std::string_view data) = nullptr;
};

// The command ESC ( that introduces every counted command.
inline constexpr std::uint8_t counted_command = '(';

// nullptr for a code the table does not have.
// The first entry of a command table with this code, or nullptr.
template <typename Entry, std::size_t size>
const Entry* find_by_code(const Entry (&table)[size], std::uint8_t code) {
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [code](const Entry& entry) { return entry.code == code; });
    return found == std::end(table) ? nullptr : found;
}

const ControlCode* find_control_code(std::uint8_t code);
const EscCommand* find_esc_command(std::uint8_t code);
// The commands after FS of the NEC 24-pin printers.
const EscCommand* find_fs_command(std::uint8_t code);
const CountedCommand* find_counted_command(std::uint8_t code);

}  // namespace velmora
