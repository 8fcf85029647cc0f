/*
 * Opens a file read-only and gathers its blocks into one string, zero bytes included. Failing to
 * open and failing to read both throw, with errno passed on before another call can change it.
 */
#include "tests/support/read_file.h"

#include "common/file_descriptor.h"
#include "common/file_error.h"

#include <cerrno>

#include <fcntl.h>

namespace velmora::test {

std::string read_file_bytes(const std::filesystem::path& file) {
    const FileDescriptor fd(open_file(file, O_RDONLY));
    if (fd.get() < 0) throw_read_error(file, errno);
    std::string bytes;
    const bool read = read_blocks(fd.get(), [&bytes](std::string_view block) {
        bytes += block;
        return true;
    });
    if (!read) throw_read_error(file, errno);  // a folder fails here, with EISDIR
    return bytes;
}

}  // namespace velmora::test
