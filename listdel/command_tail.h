#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The command tail as the tool reads it: the arguments joined by blanks,
// leading blanks removed.
std::string command_tail(const std::vector<std::string_view>& arguments);

// The file the receipt program named before the launch token, with the
// letters as typed and the blanks around it removed; only the search for
// the token ignores case. No file without the token or without a name
// before it.
std::optional<std::string> list_file_name(std::string_view tail);

}  // namespace velmora
