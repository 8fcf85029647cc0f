/*
 * Turns a fixture's text into rows of characters and attribute letters, then compares them with a
 * screen cell by cell. Parsing checks only that the rows pair up; row count, row width and unknown
 * letters come to light in the comparison, which knows the screen's size.
 */
#include "tests/support/screen_golden.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "common/utf8.h"

namespace velmora::test {

namespace {

std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    // Ends only because take_utf8 shortens s, which it must do also when it yields no character;
    // such a call adds nothing to the row.
    while (!s.empty()) {
        if (const std::optional<char32_t> c = take_utf8(s)) out += *c;
    }
    return out;
}

std::string encode_utf8(char32_t c) {
    std::string out;
    append_utf8(out, c);
    return out;
}

std::string hex(int attr) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", attr & 0xFF);
    // The sign is tested on the unmasked value: -1 & 0xFF alone would read as FF.
    return attr < 0 ? "default" : buf;
}

}  // namespace

GoldenScreen parse_golden(std::string_view text) {
    GoldenScreen g;
    std::istringstream in{std::string(text)};
    std::string line;
    bool chars_next = true;
    while (std::getline(in, line)) {
        // Comment and legend lines leave chars_next alone, so they may stand even between the two
        // lines of a pair. An empty line is not skipped: it counts as a row.
        if (line.starts_with("#")) continue;
        if (line.starts_with("legend ")) {
            std::istringstream entries(line.substr(7));
            // "B=F7" maps B to 0xF7: the letter is at 0, the hex digits start at 2. A letter given
            // twice keeps its last value.
            std::string entry;
            while (entries >> entry) g.legend[entry[0]] = std::stoi(entry.substr(2), nullptr, 16);
            continue;
        }
        if (chars_next) {
            g.chars.push_back(decode_utf8(line));
        } else {
            g.attrs.push_back(line);
        }
        chars_next = !chars_next;
    }
    if (g.chars.size() != g.attrs.size()) throw std::invalid_argument("golden rows unpaired");
    return g;
}

std::vector<std::string> golden_differences(int rows, int cols, const ShownCellAt& shown,
                                            const GoldenScreen& golden, size_t max) {
    std::vector<std::string> out;
    if (static_cast<int>(golden.chars.size()) != rows) {
        out.push_back("golden has " + std::to_string(golden.chars.size()) + " rows");
        return out;
    }
    for (int r = 1; r <= rows; ++r) {
        const std::u32string& chars = golden.chars[static_cast<size_t>(r - 1)];
        const std::string& attrs = golden.attrs[static_cast<size_t>(r - 1)];
        for (int c = 1; c <= cols; ++c) {
            // Editors drop blanks at the end of a line: they are blanks.
            char32_t want_char =
                c <= static_cast<int>(chars.size()) ? chars[static_cast<size_t>(c - 1)] : U' ';
            // Attribute rows are not padded as characters are: 80 columns need at least 80
            // letters. Extra letters are ignored.
            if (c > static_cast<int>(attrs.size()))
                throw std::invalid_argument("attribute row short");
            auto it = golden.legend.find(attrs[static_cast<size_t>(c - 1)]);
            if (it == golden.legend.end()) throw std::invalid_argument("letter not in legend");
            int want_attr = it->second;
            const ShownCell got = shown(r, c);
            if (got.ch != want_char || got.attr != want_attr) {
                // The mark comes on top of max: with max 30, a 31st difference adds "..." as entry
                // 31 and ends the search.
                if (out.size() == max) {
                    out.push_back("...");
                    return out;
                }
                out.push_back(std::string("(") + std::to_string(r) + ", " + std::to_string(c) +
                              "): '" + encode_utf8(got.ch) + "' " + hex(got.attr) + ", expected '" +
                              encode_utf8(want_char) + "' " + hex(want_attr));
            }
        }
    }
    return out;
}

}  // namespace velmora::test
