// velmora-pdf on any ESC/P commands, with any bytes as their parameters,
// lists and data, in front of a known line: after ESC @ and CR the line
// stands at the left margin in its cells, and it is all that is printed.
// No parameter byte becomes text or a control, wherever the input is cut.
//
// Input: commands, each a command byte followed by what the generator
// below takes for its parameters; the first byte sets where the printout
// is cut into the pieces the interpreter is fed.
//
// The generator writes out the command forms of Epson's reference once
// more, on their own, to check the interpreter's table against.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "escp/escp_layout.h"
#include "escp/page_format.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace velmora;
using fuzz::check;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    void append(std::string& out, long count) {
        for (long i = 0; i < count; ++i) out += static_cast<char>(next());
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

constexpr std::string_view known_line = "KNOWN LINE 0123";

// Commands by the parameter bytes they take.
constexpr std::string_view no_parameters = "#012456789<=>@EFGHMOPTg\x0E\x0F";
constexpr std::string_view one_parameter = " !+-/3AIJNQRSUWahjklmpqrstwx\x19";
constexpr std::string_view two_parameters = "$\\cef";
constexpr std::string_view three_parameters = ":X";
constexpr std::string_view image_letters = "KLYZ";

bool is_one_of(std::string_view set, std::uint8_t code) {
    return set.find(static_cast<char>(code)) != std::string_view::npos;
}

// The bytes of one dot column in ESC * mode m.
int column_bytes(std::uint8_t m) { return m < 32 ? 1 : m < 64 ? 3 : 6; }

// nL nH with a small high byte, so that data stays short.
long count(Input& in, std::string& out) {
    const std::uint8_t low = in.next();
    const std::uint8_t high = in.next() & 0x03;
    out += static_cast<char>(low);
    out += static_cast<char>(high);
    return low + 256L * high;
}

// Values that rise, as a list ends at one not greater than the one before.
void list(Input& in, std::string& out) {
    int value = 0;
    for (int values = in.next() % 40; values > 0 && value < 255; --values) {
        value = std::min(255, value + 1 + in.next() % 8);
        out += static_cast<char>(value);
    }
    out += '\0';
}

void run_length_data(Input& in, std::string& out, long bytes) {
    while (bytes > 0) {
        const std::uint8_t counter = in.next();
        if (counter < 128 || bytes == 1) {
            const long literal = std::min<long>(counter % 128 + 1, bytes);
            out += static_cast<char>(literal - 1);
            in.append(out, literal);
            bytes -= literal;
        } else {
            const long repeat = std::min<long>(257 - counter, bytes);
            out += static_cast<char>(257 - repeat);
            out += static_cast<char>(in.next());
            bytes -= repeat;
        }
    }
}

void tiff_data(Input& in, std::string& out) {
    for (int commands = in.next() % 16; commands > 0; --commands) {
        std::uint8_t command = in.next();
        if (command == 0xE3) continue;
        const int high = command >> 4;
        if (high == 0x2) {
            out += static_cast<char>(command);
            in.append(out, command & 0x0F);
        } else if (high == 0x3 || high == 0x5 || high == 0x7) {
            const int count_bytes = 1 + (command & 1);
            out += static_cast<char>((high << 4) | count_bytes);
            const long value = in.next() % 64;
            out += static_cast<char>(value);
            if (count_bytes == 2) out += '\0';
            if (high == 0x3) in.append(out, value);
        } else {
            out += static_cast<char>(command);
        }
    }
    out += '\xE3';
}

void raster(Input& in, std::string& out) {
    const std::uint8_t compression = in.next() % 4;
    out += static_cast<char>(compression);
    in.append(out, 2);  // v h
    const std::uint8_t rows = in.next() % 32;
    out += static_cast<char>(rows);
    const long bytes = rows * ((count(in, out) + 7) / 8);
    if (compression == 1) return run_length_data(in, out, bytes);
    if (compression >= 2) return tiff_data(in, out);
    in.append(out, bytes);
}

// ESC i r c b nL nH mL mH: m rows of n bytes, run-length encoded or not.
void inkjet_raster(Input& in, std::string& out) {
    in.append(out, 1);  // the ink
    const std::uint8_t compression = in.next() % 2;
    out += static_cast<char>(compression);
    out += static_cast<char>(1 + in.next() % 2);
    const long row = in.next() % 64;
    out += static_cast<char>(row);
    out += '\0';
    const long rows = in.next() % 8;
    out += static_cast<char>(rows);
    out += '\0';
    if (compression == 1) return run_length_data(in, out, row * rows);
    in.append(out, row * rows);
}

// What the printout has shown of its printer: the first 24-pin command, or
// the first 8-dot image, decides; ESC & reads its characters by that.
enum class Pins { undecided, nine, twenty_four };

void shows(Pins& pins, Pins shown) {
    if (pins == Pins::undecided) pins = shown;
}

// ESC & NUL n m: 12 bytes a character on 9 pins; on 24, the space left,
// the width a, the space right and a columns of three bytes.
void user_characters(Input& in, std::string& out, Pins pins) {
    const std::uint8_t first = in.next();
    const std::uint8_t last = first + in.next() % 4;
    out += '\0';
    out += static_cast<char>(first);
    out += static_cast<char>(last);
    for (int code = first; code <= last; ++code) {
        if (pins != Pins::twenty_four) {
            in.append(out, 12);
            continue;
        }
        const std::uint8_t width = in.next() % 12;
        in.append(out, 1);
        out += static_cast<char>(width);
        in.append(out, 1);
        in.append(out, 3L * width);
    }
}

void command(Input& in, std::string& out, std::vector<std::uint8_t>& image_modes, Pins& pins) {
    const std::uint8_t code = in.next();
    out += '\x1B';
    out += static_cast<char>(code);
    if (code == '+') shows(pins, Pins::twenty_four);
    if (is_one_of(image_letters, code) || code == '^') shows(pins, Pins::nine);
    if (code == '%') {
        // Any selection but "-", which begins the universal exit of a job language.
        const std::uint8_t selection = in.next();
        out += static_cast<char>(selection == '-' ? '0' : selection);
    } else if (code == 'i') {
        // The 9-pin ESC i n, followed by a command, or the inkjets' raster.
        if (in.next() % 2 == 0) {
            in.append(out, 1);
        } else {
            shows(pins, Pins::twenty_four);
            inkjet_raster(in, out);
        }
    } else if (is_one_of(no_parameters, code)) {
        if (code == '@') image_modes = {0, 1, 2, 3};
    } else if (is_one_of(one_parameter, code)) {
        in.append(out, 1);
    } else if (is_one_of(two_parameters, code)) {
        in.append(out, 2);
    } else if (is_one_of(three_parameters, code)) {
        in.append(out, 3);
    } else if (code == 'C') {
        const std::uint8_t n = in.next();
        out += static_cast<char>(n);
        if (n == 0) in.append(out, 1);
    } else if (code == 'D' || code == 'B') {
        list(in, out);
    } else if (code == 'b') {
        in.append(out, 1);
        list(in, out);
    } else if (code == '?') {
        const std::uint8_t letter = image_letters[in.next() % 4];
        const std::uint8_t mode = in.next();
        out += static_cast<char>(letter);
        out += static_cast<char>(mode);
        image_modes[image_letters.find(static_cast<char>(letter))] = mode;
    } else if (is_one_of(image_letters, code)) {
        const int bytes = column_bytes(image_modes[image_letters.find(static_cast<char>(code))]);
        in.append(out, count(in, out) * bytes);
    } else if (code == '*') {
        const std::uint8_t m = in.next();
        shows(pins, m >= 32 ? Pins::twenty_four : Pins::nine);
        out += static_cast<char>(m);
        in.append(out, count(in, out) * column_bytes(m));
    } else if (code == '^') {
        in.append(out, 1);
        in.append(out, count(in, out) * 2);
    } else if (code == '&') {
        if (pins == Pins::undecided) {
            // The form of the characters is the printer's: a command that
            // decides comes first, ESC + or an empty 8-dot image.
            const bool twenty_four = in.next() % 2 == 1;
            out.insert(out.size() - 2,
                       twenty_four ? std::string("\x1B+\x18", 3) : std::string("\x1BK\0\0", 4));
            pins = twenty_four ? Pins::twenty_four : Pins::nine;
        }
        user_characters(in, out, pins);
    } else if (code == '.') {
        shows(pins, Pins::twenty_four);
        raster(in, out);
    } else if (code == '(') {
        // Any counted command but ESC ( ^, which prints its data; remote
        // mode ends with ESC NUL NUL NUL.
        std::uint8_t counted = in.next();
        if (counted == '^') counted = '-';
        if (std::string_view("UGCVvR").find(static_cast<char>(counted)) != std::string_view::npos) {
            shows(pins, Pins::twenty_four);
        }
        out += static_cast<char>(counted);
        in.append(out, count(in, out));
        if (counted == 'R') out += std::string("\x1B\0\0\0", 4);
    }
    // Any other code is not a command: ESC and the code are all it takes.
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 61;
    Input in(data + 1, size - 1);
    std::string stream;
    std::vector<std::uint8_t> image_modes = {0, 1, 2, 3};
    Pins pins = Pins::undecided;
    while (!in.empty()) command(in, stream, image_modes, pins);
    stream += "\x1B@\r";
    stream += known_line;

    std::vector<Sheet> pages;
    EscpInterpreter interpreter(page_geometry(PaperSize::a4),
                                [&pages](const Sheet& sheet) { pages.push_back(sheet); });
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        interpreter.feed(std::string_view(stream).substr(at, piece));
    }
    interpreter.finish();

    check(!pages.empty(), "the known line is printed");
    std::size_t printed = 0;
    for (const Sheet& sheet : pages) printed += sheet.glyphs.size();
    check(printed == known_line.size(), "nothing but the known line is printed");
    const std::vector<PlacedGlyph>& line = pages.back().glyphs;
    check(line.size() == known_line.size(), "the known line is on the last sheet");
    for (std::size_t i = 0; i < line.size(); ++i) {
        check(line[i].character == static_cast<char32_t>(known_line[i]), "its characters");
        check(line[i].x == static_cast<int>(i) * normal_width, "its columns");
        check(line[i].width == normal_width && line[i].style == style_plain, "its type");
        check(line[i].y == line[0].y, "one line");
    }
    return 0;
}
