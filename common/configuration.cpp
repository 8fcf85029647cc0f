#include "common/configuration.h"

#include <algorithm>

#include "common/config_file.h"
#include "common/program_main.h"

namespace velmora {
namespace {

constexpr std::string_view file_name = "velmora.conf";

// Built up in place: gcc 12 warns falsely (-Wrestrict) on "\"" + std::string(value) + "\"" at -O2.
std::string in_quotes(std::string_view value) {
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '"';
    quoted += value;
    quoted += '"';
    return quoted;
}

std::optional<std::filesystem::path> user_config_folder(const EnvironmentLookup& environment) {
    const char* config_home = environment("XDG_CONFIG_HOME");
    if (config_home != nullptr && std::filesystem::path(config_home).is_absolute()) {
        return config_home;
    }
    const char* home = environment("HOME");
    if (home == nullptr || *home == '\0') return std::nullopt;
    return std::filesystem::path(home) / ".config";
}

}  // namespace

std::vector<ConfigFileName> config_file_names(const EnvironmentLookup& environment) {
    std::vector<ConfigFileName> files{
        {std::filesystem::path("/etc/velmora") / file_name, ConfigPlace::system}};
    if (const auto folder = user_config_folder(environment)) {
        files.push_back({*folder / "velmora" / file_name, ConfigPlace::user});
    }
    files.push_back({file_name, ConfigPlace::folder});
    return files;
}

ConfigSources process_config_sources(std::map<std::string, std::string, std::less<>> options) {
    return {config_file_names(process_environment), process_environment, std::move(options)};
}

Configuration::Configuration(std::span<const std::string_view> taken,
                             const ConfigSources& sources) {
    for (const std::string_view name : taken) {
        const ConfigKey* key = find_config_key(name);
        if (key == nullptr) throw std::logic_error("no such configuration key");
        Setting setting{key, std::nullopt, "Vorgabe", ""};
        if (!key->default_value.empty()) {
            setting.value = key->default_value;
            setting.value_written = std::string(key->name) + " = " + in_quotes(key->default_value);
        }
        settings_.push_back(std::move(setting));
    }
    const auto taken_setting = [this](const ConfigKey* key) {
        const auto found = std::find_if(settings_.begin(), settings_.end(),
                                        [key](const Setting& s) { return s.key == key; });
        return found == settings_.end() ? nullptr : &*found;
    };
    for (const ConfigFileName& file : sources.files) {
        try {
            const auto entries = read_config_file(file.path, file.place);
            file_states_.push_back(file.path.string() + (entries ? ": gelesen" : ": fehlt"));
            for (const ConfigEntry& entry : entries.value_or(std::vector<ConfigEntry>{})) {
                if (Setting* setting = taken_setting(entry.key)) {
                    setting->value = entry.value;
                    setting->origin = file.path.string() + ", Zeile " + std::to_string(entry.line);
                    setting->value_written = setting->origin + ": " + std::string(entry.key->name) +
                                             " = " + in_quotes(entry.value);
                }
            }
        } catch (const ConfigFileError& error) {
            file_states_.push_back(error.what());
            problems_.push_back(error.what());
        }
    }
    for (Setting& setting : settings_) {
        const ConfigKey& key = *setting.key;
        if (key.variable.empty()) continue;
        const char* value = sources.environment(std::string(key.variable).c_str());
        if (value == nullptr || *value == '\0') continue;
        setting.value = value;
        setting.origin = "Umgebung " + std::string(key.variable);
        setting.value_written = std::string(key.variable) + "=" + in_quotes(value);
    }
    for (const auto& [name, value] : sources.options) {
        const ConfigKey* key = find_config_key(name);
        Setting* setting = key == nullptr ? nullptr : taken_setting(key);
        if (setting == nullptr || key->option.empty()) {
            throw std::logic_error("an option for a key the program does not take");
        }
        setting->value = value;
        setting->origin = "Option " + std::string(key->option);
        setting->value_written = std::string(key->option) + " " + in_quotes(value);
    }
}

const Configuration::Setting& Configuration::setting_of(std::string_view key) const {
    const auto found = std::find_if(settings_.begin(), settings_.end(),
                                    [key](const Setting& s) { return s.key->name == key; });
    if (found == settings_.end()) throw std::logic_error("a key the program does not take");
    return *found;
}

void Configuration::refuse(const Setting& setting, std::string_view cause) const {
    throw CommandLineError(setting.value_written + ": " + std::string(cause));
}

void Configuration::refuse(std::string_view key, std::string_view cause) const {
    refuse(setting_of(key), cause);
}

void Configuration::refuse_problems() const {
    if (!problems_.empty()) throw CommandLineError(problems_.front());
}

std::string Configuration::report() const {
    constexpr std::size_t name_width = 17;
    std::string text;
    for (const Setting& setting : settings_) {
        std::string name(setting.key->name);
        name.resize(std::max(name.size() + 1, name_width), ' ');
        text += "  " + name;
        text += setting.value ? "= " + in_quotes(*setting.value) : std::string("nicht gesetzt");
        text += "  (" + setting.origin + ")\n";
    }
    text += "Konfigurationsdateien, jede spätere hat Vorrang:\n";
    for (const std::string& state : file_states_) text += "  " + state + "\n";
    return text;
}

}  // namespace velmora
