#pragma once

#include <clocale>
#include <cwchar>
#include <optional>

namespace velmora {

// Typed bytes as characters of the locale's encoding (LC_CTYPE), one byte
// at a time. Bytes that make no character of the encoding are dropped, and
// a byte that cannot go on with an unfinished character starts afresh, so
// a stray byte costs nothing but itself and the keys after it still count.
//
// The C locale's encoding is plain ASCII, which has no character above 127
// at all; there the bytes are read as UTF-8, what today's terminals send, so
// that an ü typed under LANG=C is still an ü.
class LocaleDecoder {
public:
    LocaleDecoder();
    ~LocaleDecoder();
    LocaleDecoder(const LocaleDecoder&) = delete;
    LocaleDecoder& operator=(const LocaleDecoder&) = delete;

    // The character this byte completes; nothing while one is unfinished
    // or when the bytes make none.
    std::optional<char32_t> take(unsigned char byte);
    // Forgets an unfinished character: a key came between its bytes.
    void reset();

private:
    std::size_t decode(char byte, wchar_t& wide);

    locale_t utf8_in_ascii_locale_ = nullptr;
    std::mbstate_t state_{};
    bool unfinished_ = false;
};

}  // namespace velmora
