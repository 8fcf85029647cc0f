/*
 * Feeds bytes to a LocaleDecoder one at a time under different locales and compares the characters
 * that come out. The decoder works by the locale in force on the calling thread, so a test first
 * enters one through InLocale and keeps that object alive while it decodes. The Latin-1 locale is
 * built into a temporary folder once for the suite and loaded from there by enter.
 */
#include "platform/terminal/locale_decoder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tests/support/latin1_locale.h"
#include "tests/support/temp_folder.h"

namespace velmora {
namespace {

// The characters a run of typed bytes gives.
std::u32string decoded(std::string_view bytes, LocaleDecoder& decoder) {
    std::u32string out;
    for (unsigned char byte : bytes) {
        // take gives nothing for a byte that completes no character, be it the start of a longer
        // one or a byte to drop, so both simply add nothing here.
        if (std::optional<char32_t> ch = decoder.take(byte)) out += *ch;
    }
    return out;
}

// Runs the decoder under one locale's encoding, on this thread only.
class InLocale {
public:
    // Only the character type category is loaded. If the locale is missing, the throw comes before
    // uselocale, so the thread's locale is unchanged and there is nothing to put back.
    explicit InLocale(const char* name) : locale_(newlocale(LC_CTYPE_MASK, name, nullptr)) {
        if (locale_ == nullptr) throw std::runtime_error(std::string("no locale ") + name);
        previous_ = uselocale(locale_);
    }
    // The order matters: a locale must not be freed while the thread still uses it.
    ~InLocale() {
        uselocale(previous_);
        freelocale(locale_);
    }
    // A copy would free the same locale a second time.
    InLocale(const InLocale&) = delete;
    InLocale& operator=(const InLocale&) = delete;

private:
    locale_t locale_;
    locale_t previous_ = nullptr;
};

class LocaleDecoderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        locales_ = new test::TempFolder;
        test::build_latin1_locale(locales_->path());
    }
    static void TearDownTestSuite() {
        delete locales_;
        locales_ = nullptr;
    }

    // The locale named; the Latin-1 one from the folder built above.
    static std::unique_ptr<InLocale> enter(const char* name) {
        if (std::string_view(name) != test::latin1_locale_name) {
            return std::make_unique<InLocale>(name);
        }
        // The C library looks in LOCPATH while newlocale loads a locale. The variable is set for
        // that one call, so that later lookups such as C.UTF-8 go to the system's folders again.
        setenv("LOCPATH", locales_->path().c_str(), 1);
        auto entered = std::make_unique<InLocale>(name);
        unsetenv("LOCPATH");
        return entered;
    }

    static test::TempFolder* locales_;
};

test::TempFolder* LocaleDecoderTest::locales_ = nullptr;

struct DecodeCase {
    const char* locale;
    const char* name;
    std::string_view bytes;
    std::u32string expected;
};

TEST_F(LocaleDecoderTest, TypedBytesBecomeTheLocalesCharactersAndTheRestIsDropped) {
    // A broken sequence costs its own bytes and not the byte that ends it: in "\xE2\x82x" the x
    // shows that the third byte is missing, the first two are dropped and x still comes out. The
    // split literals keep a following b from being read as part of the hex escape.
    const DecodeCase cases[] = {
        {"C.UTF-8", "Müller", "M\xC3\xBCller", U"Müller"},
        {"C.UTF-8", "euro sign and emoji", "\xE2\x82\xAC\xF0\x9F\x98\x80", U"€\U0001F600"},
        {"C.UTF-8", "Latin-1 ä, then a letter", "\xE4x", U"x"},
        {"C.UTF-8", "0xFF, then a letter", "\xFFx", U"x"},
        {"C.UTF-8", "two of three bytes, then a letter", "\xE2\x82x", U"x"},
        {"C.UTF-8", "a lone continuation byte",
         "a\xBC"
         "b",
         U"ab"},
        {"C.UTF-8", "an overlong form", "\xC0\x80z", U"z"},
        {"C.UTF-8", "Latin-1 ä, then Esc", "\xE4\x1B", U"\x1B"},
        {"C.UTF-8", "Latin-1 ä, then a UTF-8 ö", "\xE4\xC3\xB6", U"ö"},
        {"C", "Müller in UTF-8, what terminals send", "M\xC3\xBCller", U"Müller"},
        {"C", "a cut-off UTF-8 character, then a letter", "\xC3x", U"x"},
        {"C", "Latin-1 ä and 0xFF",
         "a\xE4\xFF"
         "b",
         U"ab"},
        {"C", "plain letters and controls", "Ab1\r\x7F", U"Ab1\r\x7F"},
        {test::latin1_locale_name, "Müller in Latin-1", "M\xFCller", U"Müller"},
        {test::latin1_locale_name, "ä and ÿ", "\xE4\xFF", U"äÿ"},
        {test::latin1_locale_name, "UTF-8 ü as two Latin-1 letters", "\xC3\xBC", U"Ã¼"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.locale << ": " << c.name);
        auto in = enter(c.locale);
        // A new decoder per case, so that a half-read character cannot spill into the next one.
        LocaleDecoder decoder;
        EXPECT_EQ(decoded(c.bytes, decoder), c.expected);
    }
}

TEST_F(LocaleDecoderTest, AKeyBetweenTheBytesOfACharacterDropsThem) {
    auto in = enter("C.UTF-8");
    LocaleDecoder decoder;
    // The first byte of a two-byte character is held back, waiting for the second.
    EXPECT_EQ(decoded("\xC3", decoder), U"");
    decoder.reset();
    // Without the reset, \xA4 would complete the held \xC3 to ä. After it, \xA4 is a lone
    // continuation byte and is dropped, which leaves the a.
    EXPECT_EQ(decoded("\xA4"
                      "a",
                      decoder),
              U"a");
    EXPECT_EQ(decoded("\xC3\xA4", decoder), U"ä");
}

}  // namespace
}  // namespace velmora
