#pragma once

#include <string>

namespace velmora::test {

// quittung.dat as the receipt program writes it at its first start.
inline const std::string default_settings =
    "Morvex\r\nSOFTWARE\r\nLINDHAFEN\r\nQ U I T T U N G\r\nLindhafen\r\n";

// A letterhead with a code page 437 letter in it ("Lindenstraße 12": ß is 0xE1).
inline const std::string letterhead_settings =
    "Morvex GmbH\r\nLindenstra\xE1"
    "e 12\r\n41733 Lindhafen\r\nQ U I T T U N G\r\nLindhafen\r\n";

}  // namespace velmora::test
