#include "listdel/command_tail.h"

#include "common/capitals.h"
#include "common/launch_token.h"

namespace velmora {

std::string command_tail(const std::vector<std::string_view>& arguments) {
    std::string tail;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            tail += ' ';
        }
        tail += arguments[i];
    }
    const std::size_t first = tail.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : tail.substr(first);
}

std::optional<std::string> list_file_name(std::string_view tail) {
    // Capitals keep every byte in its place, so a position in the converted
    // tail is the same position in the typed one.
    const std::size_t token = capitals(tail).find(launch_token);
    if (token == std::string::npos) {
        return std::nullopt;
    }
    const std::string_view before = tail.substr(0, token);
    const std::size_t first = before.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t last = before.find_last_not_of(' ');
    return std::string(before.substr(first, last - first + 1));
}

}  // namespace velmora
