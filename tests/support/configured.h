#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "common/configuration.h"

namespace velmora::test {

using Values = std::map<std::string, std::string, std::less<>>;

// An environment of these variables alone; it reads them where they are.
inline EnvironmentLookup lookup_in(const Values& environment) {
    return [&environment](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    };
}

// The configuration of these keys from an environment of its own and the
// options given, without files.
inline Configuration configured(std::span<const std::string_view> keys, const Values& environment,
                                const Values& options = {}) {
    return Configuration(keys, ConfigSources{{}, lookup_in(environment), options});
}

}  // namespace velmora::test
