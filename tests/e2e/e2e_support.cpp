/*
 * Pins the clock for the programs under test, flattens screens for text searches and translates
 * between the fixtures' text form and code page 437 bytes. fixture_bytes turns text into bytes,
 * and readable_bytes goes the other way for failure output. Both read the same two tables, which
 * are built on first use and not changed afterwards, so an entry added there serves both
 * directions.
 */
#include "tests/e2e/e2e_support.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace velmora::e2e {

SessionOptions at_time(SessionOptions options, std::string when) {
    // The library itself, not the faketime wrapper: the wrapper's semaphore
    // names collide when many tests start programs at once. Each program
    // starts its own clock at the time given; its timers run on the
    // monotonic clock, which is left alone.
    options.env["LD_PRELOAD"] = FAKETIME_LIBRARY;
    // The "@" makes the clock run on from this time; without it libfaketime would hold the clock
    // still.
    options.env["FAKETIME"] = "@" + std::move(when);
    options.env["FAKETIME_DONT_FAKE_MONOTONIC"] = "1";
    options.env["TZ"] = "UTC";
    return options;
}

std::string flat_text(const VtermScreen& screen) {
    std::string out;
    for (int r = 1; r <= screen.rows(); ++r) {
        // The added blank parts a row from the next, and the test below drops it if the row
        // already ended in one: rows "  zu " and "klein" give "zu klein".
        for (char c : screen.text(r) + " ") {
            if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

namespace {

// The code page 437 characters the fixtures use.
const std::map<std::string, char>& cp437_of() {
    // readable_bytes searches this table by value and writes every match, so a byte must stand
    // here only once.
    static const std::map<std::string, char> table = {
        {"Ç", '\x80'}, {"ü", '\x81'}, {"é", '\x82'}, {"ä", '\x84'}, {"Ä", '\x8E'},
        {"É", '\x90'}, {"ö", '\x94'}, {"Ö", '\x99'}, {"Ü", '\x9A'}, {"ß", '\xE1'},
        {"─", '\xC4'}, {"═", '\xCD'}, {"░", '\xB0'}, {"■", '\xFE'},
    };
    return table;
}

const std::map<std::string, std::string>& control_tokens() {
    // CRLF is the one value of two bytes; readable_bytes handles it before it scans the table for
    // single bytes.
    static const std::map<std::string, std::string> table = {
        {"SI", "\x0F"}, {"DC2", "\x12"}, {"ESC", "\x1B"}, {"FF", "\x0C"}, {"CRLF", "\r\n"},
    };
    return table;
}

// Reads the length from the lead byte alone: "Ä" starts with C3 and gives 2, "─" starts with E2
// and gives 3.
size_t utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

char cp437_byte(const std::string& utf8) {
    if (utf8.size() == 1) return utf8[0];
    auto it = cp437_of().find(utf8);
    if (it == cp437_of().end()) throw std::invalid_argument("fixture character not known: " + utf8);
    return it->second;
}

}  // namespace

std::string fixture_bytes(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // A "#" further along a line is an ordinary byte. The skip stops on the line break, which
        // the next branch consumes; min turns npos into the end of the text for a comment on the
        // last line.
        if (c == '#' && (i == 0 || text[i - 1] == '\n')) {
            i = std::min(text.find('\n', i), text.size());
        } else if (c == '\n') {
            ++i;
        } else if (c == '{') {
            size_t end = text.find('}', i + 1);
            // "{3*}}" would be ambiguous; the fixtures repeat no braces.
            if (end == std::string_view::npos) throw std::invalid_argument("unclosed {");
            std::string token(text.substr(i + 1, end - i - 1));
            i = end + 1;
            if (auto it = control_tokens().find(token); it != control_tokens().end()) {
                out += it->second;
                continue;
            }
            size_t star = token.find('*');
            // The first star parts count from character, so "{3**}" means three stars, while
            // "{*-}" has no count and is refused.
            if (star == std::string::npos || star == 0) {
                throw std::invalid_argument("bad token {" + token + "}");
            }
            int count = std::stoi(token.substr(0, star));
            std::string what = token.substr(star + 1);
            // Exactly one character may follow the star: in "{3*ab}" the lead byte "a" announces
            // one byte but two are there, so it throws.
            if (what.empty() || utf8_length(static_cast<unsigned char>(what[0])) != what.size()) {
                throw std::invalid_argument("bad repeat {" + token + "}");
            }
            out.append(static_cast<size_t>(count), cp437_byte(what));
        } else {
            size_t n = utf8_length(static_cast<unsigned char>(c));
            out += cp437_byte(std::string(text.substr(i, n)));
            i += n;
        }
    }
    return out;
}

std::string read_fixture(std::string_view name) {
    std::ifstream in(std::string(VELMORA_E2E_FIXTURES) + "/" + std::string(name), std::ios::binary);
    if (!in) throw std::runtime_error("fixture missing: " + std::string(name));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readable_bytes(std::string_view bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            out += "{CRLF}\n";
            ++i;
            continue;
        }
        bool named = false;
        for (const auto& [name, value] : control_tokens()) {
            if (value.size() == 1 && static_cast<unsigned char>(value[0]) == b) {
                out += "{" + name + "}";
                named = true;
            }
        }
        if (named) continue;
        if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
            continue;
        }
        // char may be signed, which would make the byte 81 negative, so the table's value is cast
        // before it is compared with b.
        for (const auto& [utf8, cp] : cp437_of()) {
            if (static_cast<unsigned char>(cp) == b) {
                out += utf8;
                named = true;
            }
        }
        if (!named) {
            static const char hex[] = "0123456789ABCDEF";
            // Bytes without a name show as hex, a lone CR as {x0D}. This form is for reading only:
            // fixture_bytes throws on it.
            out += std::string("{x") + hex[b >> 4] + hex[b & 15] + "}";
        }
    }
    return out;
}

}  // namespace velmora::e2e
