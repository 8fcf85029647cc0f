#pragma once

#include <string_view>

namespace velmora {

// The word the receipt program puts after the payer list's name when it
// starts the list tool. No small letters, so it survives the tool's case
// folding; it starts with "//", which no file name holds and no tidy path
// needs, and a shell takes it without quoting.
inline constexpr std::string_view launch_token = "//Q";

}  // namespace velmora
