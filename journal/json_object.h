#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// One member of a flat JSON object whose values are all strings.
struct JsonMember {
    std::string key;
    std::string value;

    bool operator==(const JsonMember&) const = default;
};

// The one form we write such an object in: the members in the order given,
// no blank between tokens, `"` and `\` escaped by a backslash and control
// characters as \u00XX; everything else, UTF-8 included, as it is.
std::string json_object(std::span<const JsonMember> members);

// The members of a line written by json_object, in their order; nothing
// for any other text, so that a line in another form does not pass for one
// of ours.
std::optional<std::vector<JsonMember>> parse_json_object(std::string_view line);

}  // namespace velmora
