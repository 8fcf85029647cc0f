#include "escp/escp_layout.h"

#include "escp/escp_commands.h"
#include "escp/print_head.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace velmora {

namespace {

constexpr std::uint8_t esc = 0x1B;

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

// The longest parameters of a command: ESC * m nL nH.
constexpr std::size_t most_parameters = 4;

}  // namespace

// Splits the printout into text, control codes and ESC commands with their
// parameters and data, wherever the pieces it is given end.
class EscpInterpreter::Parser {
public:
    Parser(const PageGeometry& page, PageSink sink) : head_(page, std::move(sink)) {}

    void feed(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (state_ == State::data) {
                // Bit-image data: passed over in one step.
                const auto skipped =
                    static_cast<long>(std::min<std::size_t>(bytes.size() - i, data_left_));
                data_left_ -= skipped;
                i += skipped - 1;
                if (data_left_ == 0) state_ = State::text;
                continue;
            }
            take(static_cast<std::uint8_t>(bytes[i]));
        }
    }

    void finish() {
        if (state_ == State::escape) ++ignored_[control_name(esc)];
        if (state_ == State::parameters) ++ignored_[escape_name(command_->code)];
        state_ = State::text;
        head_.finish();
    }

    const std::map<std::string, int>& ignored() const { return ignored_; }

private:
    enum class State { text, escape, parameters, data };

    void take(std::uint8_t byte) {
        switch (state_) {
            case State::text: return text(byte);
            case State::escape: return begin_command(byte);
            case State::parameters: return parameter(byte);
            case State::data: break;
        }
    }

    void text(std::uint8_t byte) {
        if (byte >= 0x20) return head_.print(byte);
        if (byte == esc) {
            state_ = State::escape;
        } else if (const ControlCode* control = find_control_code(byte)) {
            control->apply(head_);
        } else {
            ++ignored_[control_name(byte)];
        }
    }

    void begin_command(std::uint8_t byte) {
        command_ = find_esc_command(byte);
        if (!command_) {
            // An unknown command: only the byte that names it is taken.
            ++ignored_[escape_name(byte)];
            state_ = State::text;
            return;
        }
        parameter_count_ = 0;
        wanted_ = command_->parameters;
        extended_ = false;
        if (wanted_ == 0) return complete();
        state_ = State::parameters;
    }

    void parameter(std::uint8_t byte) {
        parameters_[parameter_count_++] = byte;
        if (parameter_count_ < wanted_) return;
        if (command_->more_parameters && !extended_) {
            extended_ = true;
            wanted_ += command_->more_parameters(parameters_.data());
            if (parameter_count_ < wanted_) return;
        }
        complete();
    }

    void complete() {
        if (command_->apply) command_->apply(head_, parameters_.data());
        if (command_->ignored) ++ignored_[escape_name(command_->code)];
        data_left_ = command_->data_bytes ? command_->data_bytes(parameters_.data()) : 0;
        state_ = data_left_ > 0 ? State::data : State::text;
    }

    PrintHead head_;
    State state_ = State::text;
    const EscCommand* command_ = nullptr;
    std::array<std::uint8_t, most_parameters> parameters_{};
    int parameter_count_ = 0;
    int wanted_ = 0;
    bool extended_ = false;
    long data_left_ = 0;
    std::map<std::string, int> ignored_;
};

EscpInterpreter::EscpInterpreter(const PageGeometry& page, PageSink sink)
    : parser_(std::make_unique<Parser>(page, std::move(sink))) {}

EscpInterpreter::~EscpInterpreter() = default;

void EscpInterpreter::feed(std::string_view bytes) { parser_->feed(bytes); }

void EscpInterpreter::finish() { parser_->finish(); }

const std::map<std::string, int>& EscpInterpreter::ignored() const { return parser_->ignored(); }

EscpLayout lay_out_escp(std::string_view stream, const PageGeometry& page) {
    EscpLayout layout;
    EscpInterpreter interpreter(
        page, [&layout](const EscpPage& sheet) { layout.pages.push_back(sheet); });
    interpreter.feed(stream);
    interpreter.finish();
    layout.ignored = interpreter.ignored();
    return layout;
}

std::string ignored_summary(const std::map<std::string, int>& ignored) {
    if (ignored.empty()) return {};
    std::string summary = "Nicht ausgewertete Steuerzeichen:";
    const char* separator = " ";
    for (const auto& [name, count] : ignored) {
        summary += separator + name + " " + std::to_string(count) + "-mal";
        separator = ", ";
    }
    return summary;
}

}  // namespace velmora
