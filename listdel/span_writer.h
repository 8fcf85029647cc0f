#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// Writes a file's content to fd piece by piece, in order, gathered into
// blocks. A long piece that lies in `source_bytes`, the bytes of the open
// file `source` as they stand in it, is copied from that file by the kernel
// instead (copy_file_range): no copy passes through the program, and a file
// system with shared extents may share them rather than copy. Without a
// source (-1) every piece is written from memory.
class SpanWriter {
public:
    SpanWriter(int fd, int source, std::string_view source_bytes);

    void add(std::string_view piece);
    // Writes what is gathered; false with errno set if any write failed.
    bool finish();

private:
    bool flush();
    bool copy_from_source(std::string_view piece);

    int fd_;
    int source_;
    std::string_view source_bytes_;
    std::string block_;
    bool ok_ = true;
};

}  // namespace velmora
