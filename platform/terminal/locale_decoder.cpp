/*
 * Turns typed bytes into characters one at a time, by one of two decoders chosen at construction.
 * On the mbrtowc path, state_ carries an unfinished character from call to call and unfinished_
 * records that there is one.
 */
#include "platform/terminal/locale_decoder.h"

#include <langinfo.h>

#include <string_view>

namespace velmora {

// The C library's wide characters are Unicode code points in every locale.
static_assert(__STDC_ISO_10646__ > 0);

namespace {

constexpr std::size_t invalid = static_cast<std::size_t>(-1);
constexpr std::size_t incomplete = static_cast<std::size_t>(-2);

bool locale_reads_utf8() {
    const std::string_view codeset = nl_langinfo(CODESET);
    return codeset == "UTF-8" || codeset == "ANSI_X3.4-1968";
}

}  // namespace

// The codeset is read once, so LC_CTYPE must be set before construction.
LocaleDecoder::LocaleDecoder() : utf8_(locale_reads_utf8()) {}

std::optional<char32_t> LocaleDecoder::take(unsigned char byte) {
    return utf8_ ? utf8_decoder_.take(byte) : take_in_locale(byte);
}

std::optional<char32_t> LocaleDecoder::take_in_locale(unsigned char byte) {
    wchar_t wide = 0;
    const char in = static_cast<char>(byte);
    const std::size_t used = std::mbrtowc(&wide, &in, 1, &state_);
    if (used == incomplete) {
        unfinished_ = true;
        return std::nullopt;
    }
    if (used == invalid) {
        // Read before reset() clears it; the retry then starts with unfinished_ false, so it
        // cannot recurse a second time.
        const bool cut_short = unfinished_;
        reset();
        return cut_short ? take_in_locale(byte) : std::nullopt;
    }
    unfinished_ = false;
    return static_cast<char32_t>(wide);
}

void LocaleDecoder::reset() {
    utf8_decoder_.reset();
    state_ = std::mbstate_t{};
    unfinished_ = false;
}

}  // namespace velmora
