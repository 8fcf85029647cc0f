#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/config_keys.h"

namespace velmora {

// One "key = value" line of a configuration file.
struct ConfigEntry {
    const ConfigKey* key;
    std::string value;
    int line;
};

// A configuration file that is not read: what() names the file (and the
// line) and says why, in German.
class ConfigFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why a file of that owner and mode must not configure a program that
// `reader` runs; nothing when it may. As ssh treats its own files: it
// belongs to the reader or to root, and nobody else may write it, so that
// no colleague's file in a shared folder chooses what this clerk's program
// runs.
std::optional<std::string> owner_refusal(const struct stat& status, uid_t reader);

// The entries of the configuration file in that place; nothing when there
// is no such file. Lines are "key = value", blanks around both ignored;
// empty lines and lines starting with "#" are skipped. ConfigFileError for
// a file that cannot be read or is refused by owner_refusal, a line that
// is not of that form, a key no program knows, one that may not be set in
// this place, and a key given twice.
std::optional<std::vector<ConfigEntry>> read_config_file(const std::filesystem::path& file,
                                                         ConfigPlace place);

}  // namespace velmora
