#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/config_keys.h"
#include "common/environment.h"

namespace velmora {

// A configuration file and the place it stands for.
struct ConfigFileName {
    std::filesystem::path path;
    ConfigPlace place;
};

// The configuration files in the order they are read:
// /etc/velmora/velmora.conf, $XDG_CONFIG_HOME/velmora/velmora.conf (with
// ~/.config when that is unset or not absolute; none without a home), and
// velmora.conf in the working folder.
std::vector<ConfigFileName> config_file_names(const EnvironmentLookup& environment);

// What a program reads its settings from, the later winning over the
// earlier: the files in their order, the environment, the options.
struct ConfigSources {
    std::vector<ConfigFileName> files;
    EnvironmentLookup environment = process_environment;
    // The options given, by the name of their key: {"printer", "|lp"}.
    std::map<std::string, std::string, std::less<>> options;
};

// The program's own: the files of config_file_names(), the process's
// environment, and these options.
ConfigSources process_config_sources(std::map<std::string, std::string, std::less<>> options);

// The settings in force for the keys a program takes, each with where it
// came from. A file that cannot be read or is refused gives none of its
// values; its problem is kept, for the program to refuse to start with,
// or to tell with its help. Values mean nothing here: the program parts
// that use them parse them.
class Configuration {
public:
    // An empty environment variable counts as unset.
    Configuration(std::span<const std::string_view> taken, const ConfigSources& sources);

    // The value in force parsed by `parse`, nothing when the key is unset.
    // `parse` throws std::invalid_argument saying what is allowed; that
    // becomes a CommandLineError that also names where the value came from.
    template <typename Parse>
    auto get(std::string_view key, Parse parse) const
        -> std::optional<decltype(parse(std::string_view{}))> {
        const Setting& setting = setting_of(key);
        if (!setting.value) return std::nullopt;
        try {
            return parse(std::string_view(*setting.value));
        } catch (const std::invalid_argument& error) {
            refuse(setting, error.what());
        }
    }

    // A value in force that the program cannot use, for `cause`: a
    // CommandLineError naming where it came from.
    [[noreturn]] void refuse(std::string_view key, std::string_view cause) const;

    // Why each file that was not read was not read.
    const std::vector<std::string>& problems() const { return problems_; }
    // CommandLineError with the first problem, if there is one.
    void refuse_problems() const;

    // Every value in force and where it came from, then each file and what
    // became of it: what --settings shows.
    std::string report() const;

private:
    struct Setting {
        const ConfigKey* key;
        std::optional<std::string> value;
        std::string origin;         // "velmora.conf, Zeile 3", "Vorgabe"
        std::string value_written;  // "velmora.conf, Zeile 3: printer = \"|lp\""
    };

    const Setting& setting_of(std::string_view key) const;
    [[noreturn]] void refuse(const Setting& setting, std::string_view cause) const;

    std::vector<Setting> settings_;
    std::vector<std::string> file_states_;  // "velmora.conf: gelesen"
    std::vector<std::string> problems_;
};

}  // namespace velmora
