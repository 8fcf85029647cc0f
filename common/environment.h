#pragma once

#include <functional>

namespace velmora {

// An environment variable's value, nullptr when it is not set. Everything
// that reads the environment takes one, so a test can hand it its own.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The process's own environment.
const char* process_environment(const char* name);

}  // namespace velmora
