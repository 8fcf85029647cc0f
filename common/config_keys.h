#pragma once

#include <span>
#include <string_view>

namespace velmora {

// The three configuration files, read in this order, each later one winning.
enum class ConfigPlace : unsigned {
    system = 1,  // /etc/velmora/velmora.conf: the shop's, kept by root
    user = 2,    // $XDG_CONFIG_HOME/velmora/velmora.conf: the clerk's own
    folder = 4,  // velmora.conf in the working folder: the till's
};

// A set of places, for the ones a key may be set in.
constexpr unsigned operator|(ConfigPlace a, ConfigPlace b) {
    return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}
constexpr unsigned operator|(unsigned a, ConfigPlace b) { return a | static_cast<unsigned>(b); }
inline constexpr unsigned every_config_place =
    ConfigPlace::system | ConfigPlace::user | ConfigPlace::folder;

// One setting of the program family and where it may come from. After the
// files come the environment variable, then the option; an empty name
// means the setting has none. What a value means, and which values are
// allowed, is the business of the program part that uses it.
struct ConfigKey {
    std::string_view name;           // in velmora.conf: "printer-timeout"
    std::string_view variable;       // "VELMORA_PRINTER_TIMEOUT"
    std::string_view option;         // "--printer"
    unsigned places;                 // the ConfigPlaces of the files it may be in
    std::string_view default_value;  // in force when nothing sets it; empty: unset
};

// How messages name a place: "/etc/velmora/velmora.conf".
std::string_view config_place_name(ConfigPlace place);

// Every key that any of our programs takes; each program takes some of them.
std::span<const ConfigKey> config_keys();

// The key of that name, nullptr for a name no program knows.
const ConfigKey* find_config_key(std::string_view name);

}  // namespace velmora
