#include "platform/terminal/terminal_caps.h"

#include <cstddef>

#include "common/environment.h"
#include "platform/terminal/curses_wide.h"
// After curses: term.h defines macros named like every capability.
#include <term.h>

namespace velmora {

namespace {

// tigetstr gives null for a capability the terminal lacks and -1 for a name that is no string
// capability; both become empty, so callers need only test for that.
std::string string_cap(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return {};
    }
    return value;
}

// Padding is written "$<5>", "$<2*/>" and the like.
std::string without_delays(const char* text) {
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = p + 2;
            // Only a complete delay is dropped: "a$<5>b" becomes "ab", while in "$<x>" the scan
            // stops at the x and the text is copied unchanged.
            while (*end != '\0' && *end != '>' &&
                   ((*end >= '0' && *end <= '9') || *end == '.' || *end == '*' || *end == '/')) {
                ++end;
            }
            if (*end == '>') {
                // The loop's own ++p then steps past the '>'.
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

}  // namespace

TerminalCaps terminal_caps_from_terminfo() {
    TerminalCaps t;
    // clang-format off
    for (auto [field, name] : {
             std::pair{&t.cup, "cup"},     {&t.home, "home"},   {&t.hpa, "hpa"},
             {&t.vpa, "vpa"},              {&t.cuf, "cuf"},     {&t.cuf1, "cuf1"},
             {&t.cub, "cub"},              {&t.cub1, "cub1"},   {&t.cud, "cud"},
             {&t.cuu, "cuu"},              {&t.cuu1, "cuu1"},   {&t.cr, "cr"},
             {&t.civis, "civis"},          {&t.cnorm, "cnorm"}, {&t.sgr0, "sgr0"},
             {&t.setaf, "setaf"},          {&t.setab, "setab"}, {&t.setf, "setf"},
             {&t.setb, "setb"},            {&t.bold, "bold"},   {&t.rev, "rev"},
             {&t.acsc, "acsc"},            {&t.enacs, "enacs"}, {&t.smacs, "smacs"},
             {&t.rmacs, "rmacs"},          {&t.rmam, "rmam"},   {&t.smam, "smam"},
             {&t.smir, "smir"},            {&t.rmir, "rmir"},   {&t.ich1, "ich1"},
             {&t.ich, "ich"},              {&t.ech, "ech"},     {&t.clear, "clear"},
             {&t.rmkx, "rmkx"},            {&t.xm, "XM"},       {&t.rmcup, "rmcup"},
             {&t.ss, "Ss"},                {&t.se, "Se"},       {&t.be, "BE"},
             {&t.bd, "BD"},
         }) {
        // clang-format on
        *field = string_cap(name);
    }
    t.colors = tigetnum("colors");
    t.am = tigetflag("am") > 0;
    t.xenl = tigetflag("xenl") > 0;
    t.bce = tigetflag("bce") > 0;
    return t;
}

std::string_view terminal_name() {
    const char* term = process_environment("TERM");
    return term == nullptr ? std::string_view() : term;
}

std::string cursor_shape_sequence(const TerminalCaps& caps, CursorShape shape) {
    // With Ss alone a changed shape could not be undone, so it is not used.
    if (caps.ss.empty() || caps.se.empty()) {
        return {};
    }
    // The steady shapes: cnorm may switch blinking off again anyway.
    constexpr int steady_block = 2;
    constexpr int steady_bar = 6;
    switch (shape) {
        case CursorShape::block: return expand(caps.ss, steady_block);
        case CursorShape::bar: return expand(caps.ss, steady_bar);
        case CursorShape::normal: break;
    }
    return expand(caps.se);
}

std::string expand(const std::string& cap, int p1, int p2) {
    if (cap.empty()) {
        return {};
    }
    // Strings without a % take no parameters and skip tiparm. Its result lies in a buffer that a
    // later call may overwrite, so it is copied into a string of our own at once.
    const char* text =
        cap.find('%') == std::string::npos ? cap.c_str() : tiparm(cap.c_str(), p1, p2);
    return text == nullptr ? std::string() : without_delays(text);
}

}  // namespace velmora
