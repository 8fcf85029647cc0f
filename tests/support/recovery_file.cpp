#include "tests/support/recovery_file.h"

#include <cstdint>

namespace velmora::test {

std::string sealed_recovery(std::string_view content) {
    std::uint64_t sum = 14695981039346656037u;
    for (const char c : content) {
        sum ^= static_cast<unsigned char>(c);
        sum *= 1099511628211u;
    }
    std::string sealed(content);
    for (const std::uint64_t value : {static_cast<std::uint64_t>(content.size()), sum}) {
        for (int byte = 0; byte < 8; ++byte) sealed += static_cast<char>(value >> (8 * byte));
    }
    return sealed + "VELMORA1";
}

}  // namespace velmora::test
