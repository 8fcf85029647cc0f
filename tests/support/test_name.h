#pragma once

#include <cctype>
#include <string>

namespace velmora::test {

// A case's description as a test name: gtest takes letters, digits and '_'.
inline std::string test_name(std::string description) {
    for (char& ch : description) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return description;
}

}  // namespace velmora::test
