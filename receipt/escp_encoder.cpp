#include "receipt/escp_encoder.h"

#include <array>
#include <string_view>

#include "common/cp437.h"

namespace velmora {
namespace {

// How a printer switches one feature of the style on and off.
struct Switch {
    bool Style::*feature;
    std::string_view on;
    std::string_view off;
};

// ESC written as \033: a hex escape would swallow the letter after it.
constexpr std::array<Switch, 4> switches{{
    {&Style::condensed, "\x0F", "\x12"},         // SI, DC2
    {&Style::double_width, "\033W1", "\033W0"},  // ESC W
    {&Style::bold, "\033E", "\033F"},
    {&Style::underline, "\033-1", "\033-0"},
}};

// What takes the printer from one style to the other: features off first.
std::string style_switch(const Style& from, const Style& to) {
    std::string bytes;
    for (const Switch& s : switches) {
        if (from.*s.feature && !(to.*s.feature)) bytes += s.off;
    }
    for (const Switch& s : switches) {
        if (!(from.*s.feature) && to.*s.feature) bytes += s.on;
    }
    return bytes;
}

// The printer's character set is code page 437.
char rule_byte(RuleKind kind) {
    static const char single = utf8_to_cp437("─")[0];
    static const char double_line = utf8_to_cp437("═")[0];
    return kind == RuleKind::double_line ? double_line : single;
}

// Code page 437's "§" is a control code to the printer; the German national
// set (ESC R 2) has it in place of "@", and ESC R 0 goes back to the USA's.
constexpr std::string_view section_bytes{"\033R\002@\033R\000", 7};

std::string span_bytes(const Span& span) {
    if (const auto* text = std::get_if<std::string>(&span)) return *text;
    if (std::holds_alternative<Symbol>(span)) return std::string(section_bytes);
    const Rule& rule = std::get<Rule>(span);
    return std::string(rule.columns, rule_byte(rule.kind));
}

}  // namespace

std::vector<std::string> escp_items(const StyledLine& line) {
    std::vector<std::string> items;
    Style style = plain_style;
    for (const Run& run : line) {
        std::string bytes = style_switch(style, run.style);
        style = run.style;
        if (!bytes.empty() && !run.takes_switch) {
            items.push_back(std::move(bytes));
            bytes.clear();
        }
        for (const Span& span : run.spans) bytes += span_bytes(span);
        items.push_back(std::move(bytes));
    }
    if (style != plain_style) items.push_back(style_switch(style, plain_style));
    return items;
}

std::string escp_job_end(JobEnd end) { return end == JobEnd::reset_printer ? "\033@" : "\x0C"; }

}  // namespace velmora
