/*
 * Checks how numbers are read from text and how amounts are written, once with doubles and once
 * with whole pfennigs. Reading takes the longest start of the text that forms a number and gives 0
 * if there is none. Writing fills eight places with two decimals and puts a "%" before anything
 * that does not fit. The two kinds treat exponents and half pfennigs differently, so expected
 * values cannot simply be carried over from one to the other.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace velmora {
namespace {

// A text and the double it has to give, compared for exact equality rather than within a
// tolerance.
struct Reading {
    std::string text;
    double value;
};

TEST(ReadNumber, FieldTexts) {
    const Reading cases[] = {
        {"   12.50", 12.5},
        {"  -12.50", -12.5},
        {"   12. 5", 12.0},  // the blank after the point ends the number
        {"", 0.0},
        {"     .  ", 0.0},
        {"  ", 0.0},
        {"   -1.00", -1.0},
        {"99999.99", 99999.99},
        {"  518.72", 518.72},
        {"  100", 100.0},
        {"15", 15.0},
        {" 7", 7.0},
        {"-9", -9.0},
        {"    0.01", 0.01},
        {"   -    ", 0.0},
        {"  -  .  ", 0.0},
        {"12-34.00", 12.0},  // a "-" among the digits ends the number
    };
    for (const Reading& c : cases) {
        // The marks around the text make its leading and trailing blanks visible in a failure
        // message.
        SCOPED_TRACE("\302\253" + c.text + "\302\273");
        EXPECT_EQ(read_number(c.text), c.value);
    }
}

TEST(ReadNumber, WhereReadingStops) {
    // A character that cannot continue the number ends it, and what came before counts: "1.2.3"
    // gives 1.2. If no digit has come yet, as in "--1", the result is 0.
    const Reading cases[] = {
        {"\t\n 3.5", 3.5},                  // blanks, tabs and line feeds are skipped
        {"\r3", 0.0},                       // a CR is not
        {"+5", 5.0},       {"12,5", 12.0},  // comma
        {"1.2.3", 1.2},                     // second point
        {"-+1", 0.0},                       // second sign
        {"--1", 0.0},      {"7x", 7.0},     // letter
        {"1 2", 1.0},      {".5", 0.5},     {"5.", 5.0},
        {"-.25", -0.25},   {"- 1", 0.0},  // no blank between sign and digits
        {"x12", 0.0},      {"007.10", 7.1},
    };
    for (const Reading& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(read_number(c.text), c.value);
    }
}

TEST(ReadNumber, ExponentContinuesTheNumber) {
    // E and D both introduce an exponent: "2.5D+2" is 2.5 times 100, so 250. The mark and its sign
    // count only if a digit follows; otherwise the number ends before the mark. Results too large
    // become infinity, results too small 0.
    const Reading cases[] = {
        {"1E3", 1000.0},
        {"1D3", 1000.0},
        {"1e3", 1000.0},
        {"2.5E-1", 0.25},
        {"2.5D+2", 250.0},
        {"-3E2 ", -300.0},
        {"1E", 1.0},  // a mark without digits is not taken
        {"1E+", 1.0},
        {"1E-x", 1.0},
        {"1EE2", 1.0},
        {"E5", 0.0},  // no digit before it: nothing taken
        {".E5", 0.0},
        {"1E2.5", 100.0},  // no point in the exponent
        {"1E999", std::numeric_limits<double>::infinity()},
        {"1E-999", 0.0},
    };
    for (const Reading& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(read_number(c.text), c.value);
    }
}

TEST(ReadNumber, ValueIsTheNearestDouble) {
    // The compiler rounds these literals correctly; summing digits would not.
    const Reading cases[] = {
        {"0.1", 0.1},
        {"2.675", 2.675},
        {"0.30000000000000001665", 0.30000000000000001665},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"0.1234567890123456789", 0.1234567890123456789},
        {"9007199254740993", 9007199254740993.0},
        {"1.7976931348623157E308", 1.7976931348623157e308},
        {"4.9E-324", 4.9e-324},
    };
    for (const Reading& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read_number(c.text), c.value);
    }
}

TEST(ReadNumber, MinusZeroIsPlainZero) {
    // 0.0 and -0.0 compare equal, so the EXPECT_EQ tables above could not notice a wrong sign.
    EXPECT_FALSE(std::signbit(read_number("-0.00")));
    EXPECT_FALSE(std::signbit(read_number("   -    ")));
}

struct Picture {
    double value;
    std::string text;
};

// Expects each value to be written exactly as its text, padding included. A failing case does not
// stop the ones after it.
void expect_pictures(const std::vector<Picture>& cases) {
    for (const Picture& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value));
        EXPECT_EQ(format_amount(c.value), c.text);
    }
}

TEST(FormatAmount, RightAlignedInEight) {
    // Eight places hold five digits, the point and two decimals. A minus takes one of the five, so
    // the range ends at 99999.99 above but at -9999.99 below.
    expect_pictures({
        {0.0, "    0.00"},
        {0.5, "    0.50"},
        {12.5, "   12.50"},
        {-12.5, "  -12.50"},
        {86.96, "   86.96"},
        {1234.0, " 1234.00"},
        {99999.99, "99999.99"},
        {-9999.99, "-9999.99"},
        {-0.0, "    0.00"},
    });
}

TEST(FormatAmount, HalfACentRoundsAwayFromZero) {
    // 0.125 can be held exactly and must give 0.13; rounding halves to the even digit would give
    // 0.12. 0.005 is stored slightly above the half, so it goes up in any case.
    expect_pictures({
        {0.125, "    0.13"},  // exactly half a cent in binary
        {-0.125, "   -0.13"},
        {0.375, "    0.38"},
        {12.625, "   12.63"},
        {-3.875, "   -3.88"},
        {0.005, "    0.01"},  // 0.005000000000000000104...
        {8.345, "    8.35"},  // 8.3450000000000006394...
        {0.994, "    0.99"},
        {0.996, "    1.00"},
        {9.996, "   10.00"},
    });
}

TEST(FormatAmount, DecidedOnTheExactBinaryValue) {
    // Each of these lies just below the half cent although its decimal
    // spelling ends in 5; times 100 in double arithmetic several land on .5.
    expect_pictures({
        {2.675, "    2.67"},  // 2.67499999999999982236...
        {1.005, "    1.00"},  // 1.00499999999999989341...
        {1.015, "    1.01"},  // 1.01499999999999990230...
        {0.015, "    0.01"},  // 0.01499999999999999944...; 0.015 * 100 == 1.5
        {0.045, "    0.04"},  // 0.04499999999999999833...
        {0.285, "    0.28"},  // 0.28499999999999997557...
        {-0.015, "   -0.01"},
        {9.995, "    9.99"},      // 9.99499999999999921840...
        {99999.995, "99999.99"},  // 99999.99499999999534...
    });
}

TEST(FormatAmount, SmallNegativeKeepsItsSign) {
    // The sign comes from the value before rounding: -0.001 shows as -0.00 although no digit is
    // left. Only a true minus zero, tested further up, loses it.
    expect_pictures({
        {-0.001, "   -0.00"},
        {-0.004999, "   -0.00"},
        {-0.005, "   -0.01"},
        {-1e-300, "   -0.00"},
    });
}

TEST(FormatAmount, OverflowShowsPercentAndTheFullNumber) {
    // Whether an amount fits is decided after rounding: 99999.996 becomes 100000.00, which needs
    // nine places. The number is then written in full behind the "%" instead of being cut to the
    // width.
    expect_pictures({
        {100000.0, "%100000.00"},
        {99999.996, "%100000.00"},  // five places only before rounding
        {-10000.0, "%-10000.00"},
        {-9999.995, "%-10000.00"},  // -9999.99500000000080...
        {-9999.994, "-9999.99"},
        {109890.1, "%109890.10"},
        {1234567.891, "%1234567.89"},
        {1e20, "%100000000000000000000.00"},
    });
    const std::string largest = format_amount(std::numeric_limits<double>::max());
    EXPECT_EQ(largest.substr(0, 4), "%179");
    // One place for the "%", 309 digits before the point, and three for the point and the
    // decimals, 313 in all.
    EXPECT_EQ(largest.size(), 1 + 309 + 3u);
}

TEST(FormatAmount, NonFiniteValuesAreMarkedAsOverflow) {
    // These are not padded to eight places, so the result can be shorter than an ordinary amount.
    EXPECT_EQ(format_amount(std::numeric_limits<double>::infinity()), "%inf");
    EXPECT_EQ(format_amount(-std::numeric_limits<double>::infinity()), "%-inf");
    EXPECT_EQ(format_amount(std::nan("")), "%nan");
}

// The expected amount is a whole number of hundredths, so no binary rounding enters the
// comparison.
struct PfennigReading {
    std::string text;
    std::int64_t pfennigs;
};

TEST(ReadPfennigs, ReadsAsReadNumberReads) {
    // The texts largely repeat those of the ReadNumber tests, with one difference to keep: "1E3"
    // ends at the E and gives 100 pfennigs, while read_number takes the exponent and gives 1000.0.
    const PfennigReading cases[] = {
        {"   12.50", 1250},
        {"  -12.50", -1250},
        {"   12. 5", 1200},
        {"", 0},
        {"     .  ", 0},
        {"  -  .  ", 0},
        {"99999.99", 9999999},
        {"  518.72", 51872},
        {"  125.  ", 12500},
        {"    0.5 ", 50},
        {".5", 50},
        {"5.", 500},
        {"15", 1500},
        {" 7", 700},
        {"-9", -900},
        {"\t\n 3.5", 350},
        {"\r3", 0},
        {"+5", 500},
        {"12,5", 1200},
        {"1.2.3", 120},
        {"--1", 0},
        {"12-34.00", 1200},
        {"1E3", 100},
        {"007.10", 710},
    };
    for (const PfennigReading& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(read_pfennigs(c.text), c.pfennigs);
    }
}

TEST(ReadPfennigs, AThirdDecimalRoundsHalfAwayFromZero) {
    // The written digits decide here, not the nearest double: 2.675 gives 268, while format_amount
    // shows the double 2.675 as 2.67. A carry may run through the whole number, as when 9.999
    // becomes 1000.
    const PfennigReading cases[] = {
        {"0.125", 13}, {"-0.125", -13}, {"0.1249", 12},  {"0.1250", 13}, {"2.675", 268},
        {"0.994", 99}, {"0.995", 100},  {"9.999", 1000}, {"-0.005", -1},
    };
    for (const PfennigReading& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read_pfennigs(c.text), c.pfennigs);
    }
}

TEST(ReadPfennigs, ALongRowOfDigitsStaysInSixtyFourBits) {
    // 400 nines do not fit in 64 bits. The test fixes no particular limit, only that the result
    // stays positive, that the decimals are still added in full and that a minus gives the exact
    // opposite. The limit must therefore leave room for at least 99 more pfennigs.
    const std::int64_t most = read_pfennigs(std::string(400, '9'));
    EXPECT_GT(most, 0);
    EXPECT_EQ(read_pfennigs(std::string(400, '9') + ".99"), most + 99);
    EXPECT_EQ(read_pfennigs("-" + std::string(400, '9')), -most);
}

// The picture as format_amount shows the same amount.
TEST(FormatPfennigs, TheAmountPicture) {
    // With -1 and -87 the part before the point is 0, so the sign cannot be taken from there. The
    // smallest 64-bit value has no positive counterpart in its type, so simply negating it would
    // overflow.
    const std::pair<std::int64_t, std::string> cases[] = {
        {0, "    0.00"},
        {1, "    0.01"},
        {50, "    0.50"},
        {-1, "   -0.01"},
        {-87, "   -0.87"},
        {48479, "  484.79"},
        {9999999, "99999.99"},
        {-999999, "-9999.99"},
        {10000000, "%100000.00"},
        {-1000000, "%-10000.00"},
        {10989010, "%109890.10"},
        {std::numeric_limits<std::int64_t>::min(), "%-92233720368547758.08"},
    };
    for (const auto& [pfennigs, shown] : cases) {
        SCOPED_TRACE(pfennigs);
        EXPECT_EQ(format_pfennigs(pfennigs), shown);
        // Leaves out the smallest 64-bit value, whose amount has more digits than a double can
        // hold exactly. The other cases lie within the range and must look the same from both
        // functions.
        if (pfennigs > -1'000'000'000 && pfennigs < 1'000'000'000) {
            EXPECT_EQ(format_amount(static_cast<double>(pfennigs) / 100), shown);
        }
    }
}

}  // namespace
}  // namespace velmora
