#include "journal/json_object.h"

#include <charconv>

namespace velmora {
namespace {

void append_string(std::string& out, std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += digits[byte >> 4];
            out += digits[byte & 0x0F];
        } else {
            out += c;
        }
    }
    out += '"';
}

// Reads a string written by append_string from the start of text.
std::optional<std::string> take_string(std::string_view& text) {
    if (text.empty() || text.front() != '"') return std::nullopt;
    text.remove_prefix(1);
    std::string value;
    while (!text.empty()) {
        const char c = text.front();
        text.remove_prefix(1);
        if (c == '"') return value;
        if (c != '\\') {
            value += c;
            continue;
        }
        if (text.empty()) return std::nullopt;
        const char escaped = text.front();
        text.remove_prefix(1);
        if (escaped == '"' || escaped == '\\') {
            value += escaped;
        } else if (escaped == 'u' && text.size() >= 4 && text.starts_with("00")) {
            unsigned code = 0;
            const auto [end, error] = std::from_chars(text.data() + 2, text.data() + 4, code, 16);
            if (error != std::errc{} || end != text.data() + 4) return std::nullopt;
            value += static_cast<char>(code);
            text.remove_prefix(4);
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool take(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

std::string json_object(std::span<const JsonMember> members) {
    std::string out = "{";
    for (const JsonMember& member : members) {
        if (out.size() > 1) out += ',';
        append_string(out, member.key);
        out += ':';
        append_string(out, member.value);
    }
    out += '}';
    return out;
}

std::optional<std::vector<JsonMember>> parse_json_object(std::string_view line) {
    std::string_view text = line;
    if (!take(text, '{')) return std::nullopt;
    std::vector<JsonMember> members;
    while (!take(text, '}')) {
        if (!members.empty() && !take(text, ',')) return std::nullopt;
        auto key = take_string(text);
        if (!key || !take(text, ':')) return std::nullopt;
        auto value = take_string(text);
        if (!value) return std::nullopt;
        members.push_back({std::move(*key), std::move(*value)});
    }
    // Only the form json_object writes: no blanks, no other escapes.
    if (!text.empty() || json_object(members) != line) return std::nullopt;
    return members;
}

}  // namespace velmora
