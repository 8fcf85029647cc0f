/*
 * Checks format_today with fixed dates, so the clock plays no part.
 */
#include <gtest/gtest.h>

#include "receipt/today.h"

namespace velmora {
namespace {

TEST(TodayText, IsDayMonthAndFourDigitYear) {
    std::tm date{};
    date.tm_mday = 7;
    date.tm_mon = 2;
    date.tm_year = 95;
    EXPECT_EQ(format_today(date), "07.03.1995");
    date.tm_mday = 31;
    date.tm_mon = 11;
    // tm_year counts from 1900, so 126 is 2026.
    date.tm_year = 126;
    EXPECT_EQ(format_today(date), "31.12.2026");
}

}  // namespace
}  // namespace velmora
