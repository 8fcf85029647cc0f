#pragma once

#include <string>
#include <vector>

#include "journal/journal_reading.h"

namespace velmora {

// The days a listing covers, as YYYYMMDD, both included.
struct DayRange {
    int from = 0;
    int to = 99999999;

    bool contains(int day) const { return day >= from && day <= to; }
};

// The bookings of those days as a German spreadsheet reads them: UTF-8
// with a byte-order mark, `;` between fields, CR LF after each line,
// decimal commas, a header line, every text quoted as RFC 4180 does and
// one that a spreadsheet would take for a formula prefixed with `'`.
std::string bookings_csv(const std::vector<Booking>& bookings, DayRange days);

}  // namespace velmora
