/*
 * Checks the change to capitals on CP437 bytes against a table written out by hand, first for each
 * byte alone and then on whole texts. The table lists only bytes that change, so a byte without an
 * entry is expected back as it is.
 */
#include "common/capitals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace velmora {
namespace {

// Every byte that changes, with its capital; all others stay.
const std::map<std::uint8_t, std::uint8_t> changed = {
    {'a', 'A'},   {'b', 'B'}, {'c', 'C'}, {'d', 'D'}, {'e', 'E'}, {'f', 'F'},   {'g', 'G'},
    {'h', 'H'},   {'i', 'I'}, {'j', 'J'}, {'k', 'K'}, {'l', 'L'}, {'m', 'M'},   {'n', 'N'},
    {'o', 'O'},   {'p', 'P'}, {'q', 'Q'}, {'r', 'R'}, {'s', 'S'}, {'t', 'T'},   {'u', 'U'},
    {'v', 'V'},   {'w', 'W'}, {'x', 'X'}, {'y', 'Y'}, {'z', 'Z'}, {0x84, 0x8E},  // ä Ä
    {0x94, 0x99},                                                                // ö Ö
    {0x81, 0x9A},                                                                // ü Ü
    {0x82, 0x90},                                                                // é É
    {0xA4, 0xA5},                                                                // ñ Ñ
    {0x86, 0x8F},                                                                // å Å
    {0x87, 0x80},                                                                // ç Ç
};

TEST(Capitals, EveryByte) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE("byte " + std::to_string(code));
        const auto byte = static_cast<std::uint8_t>(code);
        const auto found = changed.find(byte);
        // 0x84 is found and expects 0x8E; 0xE1 has no entry and expects 0xE1.
        const std::uint8_t expected = found == changed.end() ? byte : found->second;
        EXPECT_EQ(to_capital(byte), expected);
        // Built by length, so that byte 0 too makes a string of one character.
        EXPECT_EQ(capitals(std::string(1, static_cast<char>(byte))),
                  std::string(1, static_cast<char>(expected)));
    }
}

TEST(Capitals, WordsKeepSharpSAndEverythingElse) {
    // "dreiundfünfzig Mark, süß" -> "DREIUNDFÜNFZIG MARK, SÜß"
    EXPECT_EQ(capitals("dreiundf\x81nfzig Mark, s\x81\xE1"), "DREIUNDF\x9ANFZIG MARK, S\x9A\xE1");
    EXPECT_EQ(capitals(""), "");
    // The length is given because the literal would otherwise end at its NUL and leave only "a" to
    // test.
    EXPECT_EQ(capitals(std::string("a\0b", 3)), std::string("A\0B", 3));
}

}  // namespace
}  // namespace velmora
