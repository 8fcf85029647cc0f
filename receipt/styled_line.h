#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// A receipt as the printer-neutral description of its lines: runs of text
// in a style, and rules. An encoder (escp_encoder.h) turns it into a
// printer's bytes.
namespace velmora {

struct Style {
    bool condensed = false;
    bool double_width = false;
    bool bold = false;
    bool underline = false;

    bool operator==(const Style&) const = default;
};

inline constexpr Style plain_style{};
inline constexpr Style condensed_style{.condensed = true};

enum class RuleKind : std::uint8_t { single, double_line };

// A rule across so many columns: "─" or "═".
struct Rule {
    RuleKind kind = RuleKind::single;
    std::size_t columns = 0;

    bool operator==(const Rule&) const = default;
};

// A character that the printer's own code page lacks, which an encoder
// prints as that printer can.
enum class Symbol : std::uint8_t { section };  // "§"

// Text in CP437 (the fields' texts as held), a rule, or such a character.
using Span = std::variant<std::string, Rule, Symbol>;

// Spans in one style that the printer takes as one item: a line breaks
// before an item, never inside one.
struct Run {
    std::vector<Span> spans;
    Style style = plain_style;
    // The switch into this run's style goes with it in its item, instead
    // of in an item of its own.
    bool takes_switch = false;

    bool operator==(const Run&) const = default;
};

// Its runs in order; an empty line has none. Every line starts and ends in
// the plain style.
using StyledLine = std::vector<Run>;

// What ends a print job after its copies.
enum class JobEnd : std::uint8_t { reset_printer, form_feed };

}  // namespace velmora
