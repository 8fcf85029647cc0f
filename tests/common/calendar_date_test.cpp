#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "common/calendar_date.h"

namespace velmora {
namespace {

using enum DateFault;

struct DateCase {
    std::string_view text;
    std::optional<DateFault> fault;
};

TEST(DateFault, NamesWhatKeepsADateOffAReceipt) {
    const DateCase cases[] = {
        {"07.03.1995", std::nullopt},
        {"31.12.2026", std::nullopt},
        {"31.01.2026", std::nullopt},
        {"30.04.2026", std::nullopt},
        {"31.04.2026", no_such_day},
        {"31.02.2026", no_such_day},
        {"30.02.2024", no_such_day},
        {"29.02.2026", no_such_day},
        {"29.02.2024", std::nullopt},
        {"29.02.2000", std::nullopt},
        {"29.02.1900", no_such_day},
        {"28.02.1900", std::nullopt},
        {"00.00.0000", no_such_day},
        {"00.03.2026", no_such_day},
        {"15.13.2026", no_such_day},
        {"15.00.2026", no_such_day},
        {"32.01.2026", no_such_day},
        {"-1.03.2026", no_such_day},
        {" 7.03.2026", no_such_day},
        {"07-03-2026", no_such_day},
        {"07.03.26", no_such_day},
        {"", no_such_day},
        {"07.03.20266", no_such_day},
        // A day that was, but before 1900, is named as such.
        {"01.01.1899", before_1900},
        {"31.12.1899", before_1900},
        {"07.03.0995", before_1900},
        {"07.03.0005", before_1900},
        {"01.01.0001", before_1900},
        {"01.01.0000", before_1900},
        {"29.02.1896", before_1900},
        {"29.02.1800", no_such_day},
        {"01.01.1900", std::nullopt},
        {"31.12.9999", std::nullopt},
    };
    for (const DateCase& c : cases) {
        EXPECT_EQ(date_fault(c.text), c.fault) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace velmora
