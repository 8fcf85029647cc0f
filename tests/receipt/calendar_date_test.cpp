/*
 * Checks in one table of texts which dates date_exists accepts: day, month and year in two, two
 * and four digits with points between them, a day that the month really has, and a year from 1900
 * on.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "receipt/calendar_date.h"

namespace velmora {
namespace {

struct DateCase {
    std::string_view text;
    bool exists;
};

// 2000 is a leap year because 400 divides it, while 1900 is not, so 29.02.1900 fails and
// 28.02.1900 passes. A one-digit day must carry its zero: neither a blank nor a minus sign can
// fill the first place.
TEST(DateExists, DaysOfTheGregorianCalendarFrom1900) {
    const DateCase cases[] = {
        {"07.03.1995", true},
        {"31.12.2026", true},
        {"01.01.0001", false},
        {"31.01.2026", true},
        {"30.04.2026", true},
        {"31.04.2026", false},
        {"31.02.2026", false},
        {"30.02.2024", false},
        {"29.02.2026", false},
        {"29.02.2024", true},
        {"29.02.2000", true},
        {"29.02.1900", false},
        {"28.02.1900", true},
        {"00.00.0000", false},
        {"01.01.0000", false},
        {"00.03.2026", false},
        {"15.13.2026", false},
        {"15.00.2026", false},
        {"32.01.2026", false},
        {"-1.03.2026", false},
        {" 7.03.2026", false},
        {"07-03-2026", false},
        {"07.03.26", false},
        {"", false},
        {"07.03.20266", false},
        // A receipt carries no year before 1900.
        {"07.03.0995", false},
        {"07.03.0005", false},
        {"31.12.1899", false},
        {"01.01.1900", true},
        {"31.12.9999", true},
    };
    for (const DateCase& c : cases) {
        EXPECT_EQ(date_exists(c.text), c.exists) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace velmora
