#pragma once

#include <string>
#include <string_view>

namespace velmora::test {

// The content as an interrupted in-place rewrite leaves it in its recovery
// file: followed by its length, its FNV-1a checksum (eight bytes each,
// lowest first) and "VELMORA1".
std::string sealed_recovery(std::string_view content);

}  // namespace velmora::test
