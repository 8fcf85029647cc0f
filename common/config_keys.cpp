#include "common/config_keys.h"

#include <algorithm>
#include <array>

namespace velmora {
namespace {

constexpr std::array keys{
    ConfigKey{"printer", "VELMORA_PRINTER", "--printer", every_config_place, "/dev/lp0"},
    ConfigKey{"printer-timeout", "VELMORA_PRINTER_TIMEOUT", "", every_config_place, "20"},
    ConfigKey{"currency", "VELMORA_CURRENCY", "--currency", every_config_place, "DM"},
    ConfigKey{"archive", "VELMORA_ARCHIVE", "--archive", every_config_place, ""},
    ConfigKey{"colors", "VELMORA_COLORS", "", every_config_place, "vga"},
    // The books are the shop's: a folder's or the machine's, never one clerk's.
    ConfigKey{"numbering", "", "", ConfigPlace::system | ConfigPlace::folder, "no"},
    ConfigKey{"series-prefix", "", "", ConfigPlace::system | ConfigPlace::folder, ""},
    ConfigKey{"kleinunternehmer", "", "", ConfigPlace::system | ConfigPlace::folder, "no"},
    ConfigKey{"tax-number", "", "", ConfigPlace::system | ConfigPlace::folder, ""},
};

}  // namespace

std::string_view config_place_name(ConfigPlace place) {
    switch (place) {
        case ConfigPlace::system: return "/etc/velmora/velmora.conf";
        case ConfigPlace::user: return "~/.config/velmora/velmora.conf";
        case ConfigPlace::folder: break;
    }
    return "velmora.conf im Arbeitsordner";
}

std::span<const ConfigKey> config_keys() { return keys; }

const ConfigKey* find_config_key(std::string_view name) {
    const auto found = std::find_if(keys.begin(), keys.end(),
                                    [name](const ConfigKey& key) { return key.name == name; });
    return found == keys.end() ? nullptr : &*found;
}

}  // namespace velmora
