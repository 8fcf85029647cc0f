/*
 * Turns the error number that posix_spawn functions return into an exception.
 */
#include "platform/process/spawn_settings.h"

#include <system_error>

namespace velmora {

void check_spawn(int error) {
    if (error != 0) throw std::system_error(error, std::generic_category(), "posix_spawn");
}

}  // namespace velmora
