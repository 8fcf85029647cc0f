#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/record.h"

namespace velmora {

// A receipt or cancellation as the books see it, with what became of it.
struct Booking {
    Record record;
    std::optional<Record> outcome;            // its printed or void record
    std::optional<std::string> cancelled_by;  // the number of its cancellation
};

// The bookings of the journal's lines in their order; lines that are no
// record are passed over (verify names them).
std::vector<Booking> bookings_of(const std::vector<std::string>& lines);

// Whether a receipt of the journal has a number: numbering, once begun,
// stays on.
bool numbers_receipts(const std::vector<Booking>& bookings);

// The day a booking counts for, as YYYYMMDD: the receipt's date, or the
// day it was printed where the date field holds no date.
int booking_day(const Record& record);

// A field text as a person reads it: without the blanks that fill its mask.
std::string_view trimmed_text(std::string_view text);

}  // namespace velmora
