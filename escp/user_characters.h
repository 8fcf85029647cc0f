#pragma once

#include "escp/pin_model.h"
#include "escp/sheet.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// The characters a printout defines with ESC &, drawn from their dots
// while ESC % 1 selects them; ESC : (the built-in ones copied over them)
// takes them back.
class UserCharacters {
public:
    // ESC & NUL n m: the data of one character. Of a 9-pin printer 12
    // bytes: the attribute (bit 7 clear: the lower 8 of the 9 pins) and 11
    // columns at 120 an inch; of a 24-pin one 3 + 3 * a1 bytes: the space
    // left, a1 columns of 24 dots at 360 an inch (in its letter quality),
    // the space right.
    void define(std::uint8_t code, std::string_view data, const PinModel& pins);
    // 3 + 3 * a1 of a 24-pin character's header; 12 of a 9-pin one.
    static long bytes_of(std::string_view header, const PinModel& pins);

    void select(bool user_set) { selected_ = user_set; }
    void copy_built_in() { defined_ = {}; }

    // The dots of a defined character while the set is selected, as a bit
    // image at (0, 0) to be placed in its cell.
    const BitImage* dots(std::uint8_t code) const;

private:
    bool selected_ = false;
    std::array<std::optional<BitImage>, 256> defined_;
};

}  // namespace velmora
