#pragma once

#include <cwchar>
#include <optional>

#include "common/utf8.h"

namespace velmora {

// Typed bytes as characters of the locale's encoding (LC_CTYPE), one byte
// at a time. Bytes that make no character of the encoding are dropped, and
// a byte that cannot go on with an unfinished character starts afresh, so
// a stray byte costs nothing but itself and the keys after it still count.
//
// UTF-8 is decoded by the programs' own Utf8Decoder, the C library's mbrtowc
// serves the other encodings (Latin-1 and the like). The C locale's
// encoding is plain ASCII, which has no character above 127 at all; there
// the bytes are read as UTF-8, what today's terminals send, so that an ü
// typed under LANG=C is still an ü.
class LocaleDecoder {
public:
    LocaleDecoder();

    // The character this byte completes; nothing while one is unfinished
    // or when the bytes make none.
    std::optional<char32_t> take(unsigned char byte);
    // Forgets an unfinished character: a key came between its bytes.
    void reset();

private:
    std::optional<char32_t> take_in_locale(unsigned char byte);

    bool utf8_;
    Utf8Decoder utf8_decoder_;
    std::mbstate_t state_{};
    bool unfinished_ = false;
};

}  // namespace velmora
