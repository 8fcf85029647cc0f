#include "platform/terminal/locale_decoder.h"

#include <langinfo.h>

#include <string_view>

namespace velmora {

// The C library's wide characters are Unicode code points in every locale.
static_assert(__STDC_ISO_10646__ > 0);

namespace {

constexpr std::size_t invalid = static_cast<std::size_t>(-1);
constexpr std::size_t incomplete = static_cast<std::size_t>(-2);

bool locale_is_ascii() { return std::string_view(nl_langinfo(CODESET)) == "ANSI_X3.4-1968"; }

}  // namespace

LocaleDecoder::LocaleDecoder() {
    if (locale_is_ascii()) {
        utf8_in_ascii_locale_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    }
}

LocaleDecoder::~LocaleDecoder() {
    if (utf8_in_ascii_locale_ != nullptr) freelocale(utf8_in_ascii_locale_);
}

std::size_t LocaleDecoder::decode(char byte, wchar_t& wide) {
    if (utf8_in_ascii_locale_ == nullptr) return std::mbrtowc(&wide, &byte, 1, &state_);
    const locale_t previous = uselocale(utf8_in_ascii_locale_);
    const std::size_t used = std::mbrtowc(&wide, &byte, 1, &state_);
    uselocale(previous);
    return used;
}

std::optional<char32_t> LocaleDecoder::take(unsigned char byte) {
    wchar_t wide = 0;
    const std::size_t used = decode(static_cast<char>(byte), wide);
    if (used == incomplete) {
        unfinished_ = true;
        return std::nullopt;
    }
    if (used == invalid) {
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
