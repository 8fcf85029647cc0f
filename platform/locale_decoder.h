#pragma once

#include <cwchar>
#include <optional>

namespace velmora {

// Typed bytes as characters of the locale's encoding (LC_CTYPE), one byte
// at a time. Bytes that make no character of the encoding are dropped, and
// a byte that cannot go on with an unfinished character starts afresh, so
// a stray byte costs nothing but itself and the keys after it still count.
class LocaleDecoder {
public:
    // The character this byte completes; nothing while one is unfinished
    // or when the bytes make none.
    std::optional<char32_t> take(unsigned char byte);
    // Forgets an unfinished character: a key came between its bytes.
    void reset();

private:
    std::mbstate_t state_{};
    bool unfinished_ = false;
};

}  // namespace velmora
