#include "common/config_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "common/file_descriptor.h"
#include "common/messages.h"
#include "common/regular_file.h"
#include "common/write_permission.h"

namespace velmora {
namespace {

constexpr std::string_view blanks = " \t";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string known_keys() {
    std::string names;
    for (const ConfigKey& key : config_keys()) {
        if (!names.empty()) names += ", ";
        names += key.name;
    }
    return names;
}

std::string places_of(const ConfigKey& key) {
    std::string names;
    for (const ConfigPlace place : {ConfigPlace::system, ConfigPlace::user, ConfigPlace::folder}) {
        if ((key.places & static_cast<unsigned>(place)) == 0) continue;
        if (!names.empty()) names += " oder ";
        names += config_place_name(place);
    }
    return names;
}

std::string file_text(int fd, const std::filesystem::path& file) {
    std::string text;
    if (!read_to_end(fd, text)) {
        throw ConfigFileError(file.string() + ": Datei kann nicht gelesen werden (" +
                              errno_text(errno) + ")");
    }
    return text;
}

std::vector<ConfigEntry> entries_of(std::string_view text, const std::filesystem::path& file,
                                    ConfigPlace place) {
    std::vector<ConfigEntry> entries;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++number;
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = trimmed(line);
        if (line.empty() || line.starts_with('#')) continue;
        const std::string at = file.string() + ", Zeile " + std::to_string(number) + ": ";
        const std::size_t equals = line.find('=');
        const std::string_view name = trimmed(line.substr(0, equals));
        if (equals == std::string_view::npos || name.empty()) {
            throw ConfigFileError(at + "erwartet wird SCHLÜSSEL = WERT, nicht \"" +
                                  std::string(line) + "\"");
        }
        const ConfigKey* key = find_config_key(name);
        if (key == nullptr) {
            throw ConfigFileError(at + "unbekannter Schlüssel \"" + std::string(name) +
                                  "\", bekannt sind " + known_keys());
        }
        if ((key->places & static_cast<unsigned>(place)) == 0) {
            throw ConfigFileError(at + std::string(name) + " gehört nicht hierher, nur in " +
                                  places_of(*key));
        }
        const auto earlier = std::find_if(entries.begin(), entries.end(),
                                          [key](const ConfigEntry& e) { return e.key == key; });
        if (earlier != entries.end()) {
            throw ConfigFileError(at + std::string(name) + " steht schon in Zeile " +
                                  std::to_string(earlier->line));
        }
        entries.push_back({key, std::string(trimmed(line.substr(equals + 1))), number});
    }
    return entries;
}

}  // namespace

std::optional<std::string> owner_refusal(const struct stat& status, uid_t reader) {
    if (status.st_uid != reader && status.st_uid != 0) {
        const std::string readers = reader == 0 ? "root" : user_name(reader) + " oder root";
        return "die Datei gehört " + user_name(status.st_uid) + ", nicht " + readers +
               " (eine gemeinsame Konfiguration gehört root oder nach " +
               std::string(config_place_name(ConfigPlace::system)) + ")";
    }
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return "auch andere als " + user_name(status.st_uid) +
               " dürfen die Datei ändern (chmod go-w hilft)";
    }
    return std::nullopt;
}

std::optional<std::vector<ConfigEntry>> read_config_file(const std::filesystem::path& file,
                                                         ConfigPlace place) {
    // Not there, or in a folder the user may not look into: no file to read.
    // The checks are made on the file opened, which the open reaches only
    // through links that cannot hand over a colleague's file.
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 &&
        (errno == ENOENT || errno == ENOTDIR || errno == EACCES)) {
        return std::nullopt;
    }
    FileDescriptor fd;
    try {
        fd = open_regular_file(file, O_RDONLY, 0, FileAccess::read);
    } catch (const std::runtime_error& error) {
        throw ConfigFileError(error.what());
    }
    if (::fstat(fd.get(), &status) != 0) {
        throw ConfigFileError(file.string() + ": Datei kann nicht gelesen werden (" +
                              errno_text(errno) + ")");
    }
    if (const auto refusal = owner_refusal(status, ::geteuid())) {
        throw ConfigFileError(file.string() + ": nicht gelesen: " + *refusal);
    }
    return entries_of(file_text(fd.get(), file), file, place);
}

}  // namespace velmora
