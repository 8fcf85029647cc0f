/*
 * Runs the same byte strings through two ways of decoding, one byte at a time and by taking
 * characters off the front of a view, and expects the same text from both. Malformed bytes should
 * vanish while the valid characters around them survive. A second test covers clearing a character
 * that is only half read.
 */
#include "common/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace velmora {
namespace {

std::u32string streamed(std::string_view bytes) {
    Utf8Decoder decoder;
    std::u32string out;
    for (const unsigned char byte : bytes) {
        if (const std::optional<char32_t> ch = decoder.take(byte)) out += *ch;
    }
    return out;
}

std::u32string taken(std::string_view bytes) {
    std::u32string out;
    // The loop relies on take_utf8 shortening bytes on each call, even when it returns no
    // character; otherwise it would not end.
    while (!bytes.empty()) {
        if (const std::optional<char32_t> ch = take_utf8(bytes)) out += *ch;
    }
    return out;
}

// Byte by byte or from a whole text, the same characters come out.
TEST(Utf8Decoder, DecodesWhatIsWellFormedAndDropsOnlyTheBadBytes) {
    const struct {
        const char* name;
        std::string_view bytes;
        std::u32string expected;
    } cases[] = {
        {"ASCII and controls", "Ab1\r\x1B", U"Ab1\r\x1B"},
        {"two, three and four bytes", "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80", U"ü€\U0001F600"},
        {"a Latin-1 byte, then a letter", "\xE4x", U"x"},
        {"two of three bytes, then a letter", "\xE2\x82x", U"x"},
        {"a character cut short by another", "\xE2\x82\xE2\x82\xAC", U"€"},
        {"a lone continuation byte",
         "a\xBC"
         "b",
         U"ab"},
        {"overlong forms", "\xC0\x80\xE0\x80\x80z", U"z"},
        {"a surrogate", "\xED\xA0\x80z", U"z"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80z", U"z"},
        {"cut off at the end", "a\xC3", U"a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(streamed(c.bytes), c.expected);
        EXPECT_EQ(taken(c.bytes), c.expected);
    }
}

TEST(Utf8Decoder, ResetForgetsAnUnfinishedCharacter) {
    Utf8Decoder decoder;
    EXPECT_FALSE(decoder.take(0xC3));
    EXPECT_TRUE(decoder.unfinished());
    decoder.reset();
    EXPECT_FALSE(decoder.unfinished());
    // C3 A4 together would be ä; with the C3 forgotten, A4 is a lone continuation byte and gives
    // nothing.
    EXPECT_FALSE(decoder.take(0xA4));
    EXPECT_EQ(decoder.take('a'), U'a');
}

}  // namespace
}  // namespace velmora
