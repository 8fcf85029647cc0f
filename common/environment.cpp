#include "common/environment.h"

#include <cstdlib>

namespace velmora {

const char* process_environment(const char* name) { return std::getenv(name); }

}  // namespace velmora
