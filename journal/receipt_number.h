#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A receipt's number: JJJJ-NNNNN, or PREFIX-JJJJ-NNNNN for a second series
// in the same folder; the serial runs from 1 in each year.
struct ReceiptNumber {
    std::string prefix;
    int year = 0;
    int serial = 0;

    bool operator==(const ReceiptNumber&) const = default;
};

std::string format_receipt_number(const ReceiptNumber& number);
// Nothing for a text that is no such number.
std::optional<ReceiptNumber> parse_receipt_number(std::string_view text);

// Whether the text may be a series prefix: 1 to 8 letters and digits.
bool is_series_prefix(std::string_view text);

}  // namespace velmora
