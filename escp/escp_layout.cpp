#include "escp/escp_layout.h"

#include "escp/escp_commands.h"
#include "escp/print_head.h"
#include "escp/raster_decoder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace velmora {

namespace {

constexpr std::uint8_t esc = 0x1B;
constexpr std::uint8_t fs = 0x1C;  // the NEC printers' second command byte

// Indexed by the byte itself, so the order must follow the codes from 0x00 to 0x1F.
constexpr std::array<const char*, 32> control_names = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

std::string hex(std::uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// Only for bytes below 0x20, as the index is not checked; 0x0E gives "SO (0x0E)".
std::string control_name(std::uint8_t byte) {
    return std::string(control_names[byte]) + " (" + hex(byte) + ")";
}

// The byte that names a command: its letter, or the name of a control code.
std::string letter(std::uint8_t command) {
    // Space is left out because it would be invisible in the summary: ESC and a space come out as
    // "ESC 0x20 (0x1B 0x20)".
    if (command >= 0x21 && command <= 0x7E) return std::string(1, static_cast<char>(command));
    if (command < control_names.size()) return control_names[command];
    return hex(command);
}

std::string escape_name(std::uint8_t command, std::uint8_t prefix = esc) {
    return std::string(control_names[prefix]) + " " + letter(command) + " (" + hex(prefix) + " " +
           hex(command) + ")";
}

std::string counted_name(std::uint8_t command) {
    return "ESC ( " + letter(command) + " (0x1B 0x28 " + hex(command) + ")";
}

// The longest parameters of a command: ESC i r c b nL nH mL mH.
constexpr std::size_t most_parameters = 7;

constexpr std::uint8_t start_of_header = 0x01;  // ESC SOH: job language follows
constexpr std::uint8_t remote_mode = 'R';       // ESC ( R

}  // namespace

// Splits the printout into text, control codes and ESC commands with their
// parameters, lists and data, wherever the pieces it is given end.
class EscpInterpreter::Parser {
public:
    Parser(const PageGeometry& page, const PinModel& pins, SheetSink sink)
        : head_(page, pins, std::move(sink)) {}

    void feed(std::string_view bytes) {
        // The loop does not advance by itself: each branch moves i by what it consumed. The state
        // is looked at again each time, because one byte can end a command and the next be text.
        for (std::size_t i = 0; i < bytes.size();) {
            switch (state_) {
                case State::data: i += take_data(bytes.substr(i)); break;
                case State::raster: i += take_raster(bytes.substr(i)); break;
                default: take(static_cast<std::uint8_t>(bytes[i++])); break;
            }
        }
    }

    void finish() {
        if (state_ == State::escape) ++ignored_[control_name(prefix_)];
        if (state_ == State::parameters || state_ == State::list) {
            ++ignored_[escape_name(command_->code, prefix_)];
        }
        if (state_ == State::counted_code) ++ignored_[escape_name(counted_command)];
        if (state_ == State::counted_size) ++ignored_[counted_name(counted_code_)];
        state_ = State::text;
        head_.finish();
    }

    const std::map<std::string, int>& ignored() const { return ignored_; }

    // The printer the printout has shown it is for, once it has.
    std::optional<PinModel> pins_shown() const { return pins_shown_; }

private:
    void hint(PinHint hint) {
        if (pins_shown_ || hint == PinHint::none) return;
        pins_shown_ = hint == PinHint::twenty_four ? twenty_four_pins : nine_pins;
    }

    enum class State {
        text,
        escape,
        parameters,
        list,
        counted_code,
        counted_size,
        data,
        raster,
        remote,
        job_language,
        job_language_line,
        universal_exit,
        user_characters,
    };

    void take(std::uint8_t byte) {
        switch (state_) {
            case State::text: return text(byte);
            case State::escape: return begin_command(byte);
            case State::parameters: return parameter(byte);
            case State::list: return list_value(byte);
            case State::counted_code: return begin_counted(byte);
            case State::counted_size: return counted_size(byte);
            case State::remote: return remote(byte);
            case State::job_language: return job_language(byte);
            case State::job_language_line:
                if (byte == '\n') state_ = State::job_language;
                return;
            case State::universal_exit:
                if (byte == 'X') state_ = State::job_language;
                return;
            case State::user_characters: return user_character(byte);
            case State::data:
            case State::raster: break;
        }
    }

    void text(std::uint8_t byte) {
        if (byte >= 0x20) {
            hint(PinHint::printing_begins);
            return head_.print(byte);
        }
        if (byte == esc || byte == fs) {
            prefix_ = byte;
            state_ = State::escape;
        } else if (const ControlCode* control = find_control_code(byte)) {
            control->apply(head_);
        } else {
            ++ignored_[control_name(byte)];
        }
    }

    void begin_command(std::uint8_t byte) {
        if (prefix_ == esc && byte == counted_command) {
            state_ = State::counted_code;
            return;
        }
        if (prefix_ == esc && byte == start_of_header) {
            state_ = State::job_language;
            return;
        }
        command_ = prefix_ == esc ? find_esc_command(byte) : find_fs_command(byte);
        if (!command_) {
            // Not a command of the printer: only the byte that names it is taken.
            ++ignored_[escape_name(byte, prefix_)];
            state_ = State::text;
            return;
        }
        parameter_count_ = 0;
        wanted_ = command_->parameters;
        extended_ = false;
        if (wanted_ == 0) return parameters_read();
        state_ = State::parameters;
    }

    // Collects the fixed parameters, then asks once whether the values call for more. With one
    // fixed parameter and an answer of 1, wanted_ goes from 1 to 2 and the next byte completes the
    // command. Fixed and extra parameters together must fit in most_parameters, since the index is
    // not checked.
    void parameter(std::uint8_t byte) {
        parameters_[parameter_count_++] = byte;
        if (parameter_count_ < wanted_) return;
        if (command_->more_parameters && !extended_) {
            // Without this flag the question would come again once the extra bytes were in, and
            // wanted_ would keep growing.
            extended_ = true;
            wanted_ += command_->more_parameters(parameters_.data());
            if (parameter_count_ < wanted_) return;
        }
        parameters_read();
    }

    void parameters_read() {
        if (prefix_ == esc && command_->code == '%' && parameters_[0] == '-') {
            // ESC % -12345X: the universal exit of a job language.
            state_ = State::universal_exit;
            return;
        }
        if (prefix_ == esc) hint(esc_command_hint(command_->code, parameters_.data()));
        if (prefix_ == fs) hint(PinHint::twenty_four);
        if (command_->apply) command_->apply(head_, parameters_.data());
        if (command_->ignored) ++ignored_[escape_name(command_->code, prefix_)];
        data_.clear();
        switch (command_->tail) {
            case Tail::none: state_ = State::text; return;
            case Tail::list: state_ = State::list; return;
            case Tail::data: return expect_data(command_->data_bytes(head_, parameters_.data()));
            case Tail::raster: return begin_raster();
            case Tail::user_characters:
                user_code_ = parameters_[1];
                last_user_code_ = parameters_[2];
                state_ = user_code_ <= last_user_code_ ? State::user_characters : State::text;
                return;
        }
    }

    // ESC & NUL n m: each character's data, n to m, defined as it is read.
    void user_character(std::uint8_t byte) {
        data_ += static_cast<char>(byte);
        if (static_cast<long>(data_.size()) < UserCharacters::bytes_of(data_, head_.pins)) return;
        head_.user_characters.define(static_cast<std::uint8_t>(user_code_), data_, head_.pins);
        data_.clear();
        if (user_code_++ == last_user_code_) state_ = State::text;
    }

    void begin_raster() {
        raster_command_ = command_->raster(head_, parameters_.data());
        if (!raster_command_) {
            // Another command of the same name, of fewer parameters.
            ++ignored_[escape_name(command_->code, prefix_)];
            state_ = State::text;
            const int read = parameter_count_;
            const auto again = parameters_;
            for (int i = 1; i < read; ++i) take(again[static_cast<std::size_t>(i)]);
            return;
        }
        hint(PinHint::twenty_four);
        raster_.emplace(raster_command_->format);
        state_ = State::raster;
        if (raster_->done()) raster_read();
    }

    // Lists end with NUL, or at a value not greater than the one before.
    void list_value(std::uint8_t byte) {
        if (byte != 0 && (data_.empty() || byte > static_cast<std::uint8_t>(data_.back()))) {
            if (data_.size() < longest_list) data_ += static_cast<char>(byte);
            return;
        }
        data_read();
    }

    // Data is handed on whole to the command that draws it, else passed over.
    std::size_t take_data(std::string_view bytes) {
        // Takes no more than this piece holds or the command still lacks. With 300 bytes announced
        // and a piece of 100, it takes 100, leaves 200 in data_left_ and stays in State::data.
        const std::size_t taken = std::min<std::size_t>(bytes.size(), data_left_);
        if (wants_data()) data_.append(bytes.substr(0, taken));
        data_left_ -= static_cast<long>(taken);
        if (data_left_ == 0) data_read();
        return taken;
    }

    // counted_ is set only while a counted command's data is read; otherwise the data belongs to
    // command_.
    bool wants_data() const {
        return counted_ ? counted_->apply != nullptr : command_->apply_data != nullptr;
    }

    void data_read() {
        if (counted_) {
            if (counted_->apply) counted_->apply(head_, data_);
        } else if (command_->apply_data) {
            command_->apply_data(head_, parameters_.data(), data_);
        }
        counted_ = nullptr;
        data_.clear();
        state_ = after_data_;
        after_data_ = State::text;
    }

    std::size_t take_raster(std::string_view bytes) {
        const std::size_t taken = raster_->take(bytes);
        if (raster_->done()) raster_read();
        return taken;
    }

    // The dots go down from the print position, which moves across by their
    // width; the TIFF commands' moves down take the paper with them.
    void raster_read() {
        const RasterCommand& command = *raster_command_;
        head_.print_raster(raster_->dots(), command.dots_per_inch, command.rows_per_inch);
        head_.pass_width(command.width);
        if (raster_->rows_moved() > 0 && command.rows_per_inch > 0) {
            head_.feed(static_cast<int>(std::min<long>(
                raster_->rows_moved() * feed_units_per_inch / command.rows_per_inch, 1L << 24)));
        }
        raster_.reset();
        state_ = State::text;
    }

    // ESC ( R nL nH 0 REMOTE1: commands of two letters, a count and that
    // many bytes, up to ESC NUL NUL NUL; none of them reaches the paper.
    void remote(std::uint8_t byte) {
        remote_header_ += static_cast<char>(byte);
        if (remote_header_.size() < 4) return;
        if (remote_header_ == std::string_view("\x1B\0\0\0", 4)) {
            remote_header_.clear();
            state_ = State::text;
            return;
        }
        const long count = static_cast<std::uint8_t>(remote_header_[2]) +
                           256L * static_cast<std::uint8_t>(remote_header_[3]);
        remote_header_.clear();
        static constexpr CountedCommand read_past{};
        counted_ = &read_past;
        after_data_ = State::remote;
        expect_data(count);
    }

    // The lines of a job language (@EJL, @PJL) before ESC/P goes on.
    void job_language(std::uint8_t byte) {
        if (byte == '@') {
            state_ = State::job_language_line;
        } else if (byte != '\r' && byte != '\n') {
            state_ = State::text;
            take(byte);
        }
    }

    // ESC ( c nL nH: the count says how many bytes follow.
    void begin_counted(std::uint8_t byte) {
        counted_code_ = byte;
        hint(counted_command_hint(byte));
        parameter_count_ = 0;
        state_ = State::counted_size;
    }

    void counted_size(std::uint8_t byte) {
        parameters_[parameter_count_++] = byte;
        if (parameter_count_ < 2) return;
        const CountedCommand* found = find_counted_command(counted_code_);
        if (counted_code_ == remote_mode) {
            after_data_ = State::remote;
        } else if (!found) {
            ++ignored_[counted_name(counted_code_)];
        }
        static constexpr CountedCommand read_past{};
        counted_ = found ? found : &read_past;
        data_.clear();
        expect_data(parameters_[0] + 256L * parameters_[1]);
    }

    // The data bytes a command's parameters announce, read before it acts.
    void expect_data(long bytes) {
        data_left_ = bytes;
        // With nothing to wait for, the command acts at once and not only when another byte
        // arrives.
        if (bytes == 0) return data_read();
        state_ = State::data;
    }

    // More tab stops than any list holds are read and dropped.
    static constexpr std::size_t longest_list = 64;

    PrintHead head_;
    State state_ = State::text;
    std::uint8_t prefix_ = esc;  // of the command being read
    const EscCommand* command_ = nullptr;
    const CountedCommand* counted_ = nullptr;
    std::uint8_t counted_code_ = 0;
    std::array<std::uint8_t, most_parameters> parameters_{};
    int parameter_count_ = 0;
    int wanted_ = 0;
    bool extended_ = false;
    long data_left_ = 0;
    std::string data_;
    std::optional<RasterCommand> raster_command_;
    std::optional<RasterDecoder> raster_;
    State after_data_ = State::text;
    int user_code_ = 0;
    int last_user_code_ = 0;
    std::string remote_header_;
    std::map<std::string, int> ignored_;
    std::optional<PinModel> pins_shown_;
};

namespace {

// A printout that has not shown its printer after this much is for 9 pins.
constexpr std::size_t most_held = 1 << 20;

}  // namespace

EscpInterpreter::EscpInterpreter(const PageGeometry& page, SheetSink sink,
                                 std::optional<PinModel> pins)
    : page_(page), sink_(std::move(sink)) {
    if (pins) {
        print_with(*pins);
    } else {
        probe_ = std::make_unique<Parser>(page, nine_pins, [](const Sheet&) {});
    }
}

// Defined here because unique_ptr can only delete Parser where the class is complete.
EscpInterpreter::~EscpInterpreter() = default;

void EscpInterpreter::print_with(const PinModel& pins) {
    parser_ = std::make_unique<Parser>(page_, pins, sink_);
    probe_.reset();
    parser_->feed(held_);
    held_ = std::string();
}

void EscpInterpreter::feed(std::string_view bytes) {
    if (!probe_) return parser_->feed(bytes);
    held_ += bytes;
    probe_->feed(bytes);
    if (const auto pins = probe_->pins_shown()) return print_with(*pins);
    if (held_.size() >= most_held) print_with(nine_pins);
}

void EscpInterpreter::finish() {
    if (probe_) print_with(probe_->pins_shown().value_or(nine_pins));
    parser_->finish();
}

const std::map<std::string, int>& EscpInterpreter::ignored() const {
    return parser_ ? parser_->ignored() : probe_->ignored();
}

EscpLayout lay_out_escp(std::string_view stream, const PageGeometry& page,
                        std::optional<PinModel> pins) {
    EscpLayout layout;
    EscpInterpreter interpreter(
        page, [&layout](const Sheet& sheet) { layout.pages.push_back(sheet); }, pins);
    interpreter.feed(stream);
    interpreter.finish();
    layout.ignored = interpreter.ignored();
    return layout;
}

// Entries follow the map's order, by name. Three BEL bytes alone give "Nicht ausgewertete
// Steuerzeichen: BEL (0x07) 3-mal".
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
