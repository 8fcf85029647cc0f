#include "escp/user_characters.h"

namespace velmora {

namespace {

constexpr long nine_pin_bytes = 12;
constexpr int nine_pin_columns = 11;

std::uint8_t byte_at(std::string_view data, std::size_t at) {
    return at < data.size() ? static_cast<std::uint8_t>(data[at]) : 0;
}

}  // namespace

long UserCharacters::bytes_of(std::string_view header, const PinModel& pins) {
    if (pins != twenty_four_pins) return nine_pin_bytes;
    return 3 + 3L * byte_at(header, 1);
}

void UserCharacters::define(std::uint8_t code, std::string_view data, const PinModel& pins) {
    BitImage image;
    if (pins == twenty_four_pins) {
        image.x = byte_at(data, 0) * (units_per_inch / 360);  // the space left
        image.column_width = units_per_inch / 360;
        image.rows = 24;
        image.rows_per_inch = 180;
        image.columns.assign(data.begin() + std::min<std::size_t>(3, data.size()), data.end());
    } else {
        // Nine rows: the eight of the data at the top (bit 7 set), or one
        // lower for a descender.
        const bool descends = (byte_at(data, 0) & 0x80) == 0;
        image.column_width = units_per_inch / 120;
        image.rows = 9;
        image.rows_per_inch = 72;
        for (int column = 0; column < nine_pin_columns; ++column) {
            const std::uint8_t dots = byte_at(data, 1 + static_cast<std::size_t>(column));
            image.columns.push_back(descends ? dots >> 1 : dots);
            image.columns.push_back(descends && (dots & 1) ? 0x80 : 0);
        }
    }
    defined_[code] = std::move(image);
}

const BitImage* UserCharacters::dots(std::uint8_t code) const {
    if (!selected_ || !defined_[code]) return nullptr;
    return &*defined_[code];
}

}  // namespace velmora
