/*
 * Hands single bytes to mbrtowc and keeps its conversion state between calls, so a multibyte
 * character comes out with its last byte.
 */
#include "platform/locale_decoder.h"

namespace velmora {

// The C library's wide characters are Unicode code points in every locale.
static_assert(__STDC_ISO_10646__ > 0);

namespace {

constexpr std::size_t invalid = static_cast<std::size_t>(-1);
constexpr std::size_t incomplete = static_cast<std::size_t>(-2);

}  // namespace

std::optional<char32_t> LocaleDecoder::take(unsigned char byte) {
    const char c = static_cast<char>(byte);
    wchar_t wide = 0;
    const std::size_t used = std::mbrtowc(&wide, &c, 1, &state_);
    if (used == incomplete) {
        unfinished_ = true;
        return std::nullopt;
    }
    if (used == invalid) {
        // Read before reset clears it. The retry then starts with unfinished_ false, so it cannot
        // retry a second time.
        const bool cut_short = unfinished_;
        reset();
        return cut_short ? take(byte) : std::nullopt;
    }
    unfinished_ = false;
    return static_cast<char32_t>(wide);
}

void LocaleDecoder::reset() {
    state_ = std::mbstate_t{};
    unfinished_ = false;
}

}  // namespace velmora
