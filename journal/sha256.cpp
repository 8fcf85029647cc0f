#include "journal/sha256.h"

#include <fcntl.h>
#include <array>

#include <nettle/sha2.h>

#include "common/file_descriptor.h"

namespace velmora {
namespace {

class Sha256 {
public:
    Sha256() { sha256_init(&context_); }
    void add(std::string_view bytes) {
        sha256_update(&context_, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    }
    std::string hex() {
        std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest;
        sha256_digest(&context_, digest.size(), digest.data());
        static constexpr char digits[] = "0123456789abcdef";
        std::string text;
        for (const std::uint8_t byte : digest) {
            text += digits[byte >> 4];
            text += digits[byte & 0x0F];
        }
        return text;
    }

private:
    sha256_ctx context_;
};

}  // namespace

std::string sha256_hex(std::string_view bytes) {
    Sha256 sha;
    sha.add(bytes);
    return sha.hex();
}

std::optional<std::string> sha256_of_file(const std::filesystem::path& file) {
    const FileDescriptor fd(open_file(file, O_RDONLY));
    if (fd.get() < 0) return std::nullopt;
    Sha256 sha;
    if (!read_blocks(fd.get(), [&sha](std::string_view block) {
            sha.add(block);
            return true;
        })) {
        return std::nullopt;
    }
    return sha.hex();
}

}  // namespace velmora
