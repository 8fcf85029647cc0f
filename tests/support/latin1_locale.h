#pragma once

#include <filesystem>

namespace velmora::test {

// A locale whose encoding is not UTF-8, for typing tests: ISO-8859-1,
// where ä is the one byte E4.
inline constexpr const char* latin1_locale_name = "de_DE.ISO-8859-1";

// Builds that locale into folder with localedef (Debian package locales),
// so that LOCPATH=folder makes it available without touching the system;
// std::runtime_error when it cannot be built.
void build_latin1_locale(const std::filesystem::path& folder);

}  // namespace velmora::test
