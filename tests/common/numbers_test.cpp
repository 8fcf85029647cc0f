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

struct UnitsReading {
    std::string text;
    std::int64_t units;
};

TEST(ReadMinorUnits, ReadsCentsAsReadNumberReads) {
    const UnitsReading cases[] = {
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
    for (const UnitsReading& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(read_minor_units(c.text, 2), c.units);
    }
}

TEST(ReadMinorUnits, AThirdDecimalRoundsTheCentHalfAwayFromZero) {
    const UnitsReading cases[] = {
        {"0.125", 13}, {"-0.125", -13}, {"0.1249", 12},  {"0.1250", 13}, {"2.675", 268},
        {"0.994", 99}, {"0.995", 100},  {"9.999", 1000}, {"-0.005", -1},
    };
    for (const UnitsReading& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read_minor_units(c.text, 2), c.units);
    }
}

TEST(ReadMinorUnits, ALongRowOfDigitsStaysInSixtyFourBits) {
    for (int digits = 0; digits <= most_minor_digits; ++digits) {
        SCOPED_TRACE(digits);
        const std::int64_t most = read_minor_units(std::string(400, '9'), digits);
        EXPECT_GT(most, 0);
        const std::string nines(static_cast<std::size_t>(digits), '9');
        EXPECT_EQ(read_minor_units(std::string(400, '9') + "." + nines, digits),
                  most + (digits == 0 ? 0 : std::stoll(nines)));
        EXPECT_EQ(read_minor_units("-" + std::string(400, '9'), digits), -most);
    }
}

// A unit of no, one or three decimals reads as many, the next rounding.
TEST(ReadMinorUnits, TakesAsManyDecimalsAsTheUnitHas) {
    const struct {
        std::string text;
        int digits;
        std::int64_t units;
    } cases[] = {
        {"  518.72", 0, 519}, {"  518.49", 0, 518},    {"   -0.5", 0, -1},
        {"12", 0, 12},        {"  518.72", 1, 5187},   {"  518.75", 1, 5188},
        {"     .  ", 1, 0},   {"  518.72", 3, 518720}, {"  518.7", 3, 518700},
        {"0.0005", 3, 1},     {"-1.2345", 3, -1235},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.digits) + " decimals");
        EXPECT_EQ(read_minor_units(c.text, c.digits), c.units);
    }
}

// Five places, the point and two decimals, right-aligned.
TEST(FormatMinorUnits, TheAmountPictureOfCents) {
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
        EXPECT_EQ(format_minor_units(pfennigs, 2), shown);
    }
}

// The picture follows the unit's decimals; no decimals, no point.
TEST(FormatMinorUnits, ThePictureOfOtherUnits) {
    const struct {
        std::int64_t units;
        int digits;
        std::string shown;
    } cases[] = {
        {0, 0, "    0"},        {519, 0, "  519"},          {-9999, 0, "-9999"},
        {100000, 0, "%100000"}, {0, 1, "    0.0"},          {5187, 1, "  518.7"},
        {-3, 1, "   -0.3"},     {0, 3, "    0.000"},        {518720, 3, "  518.720"},
        {-1, 3, "   -0.001"},   {99999999, 3, "99999.999"}, {100000000, 3, "%100000.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.units) + " in " + std::to_string(c.digits) + " decimals");
        EXPECT_EQ(format_minor_units(c.units, c.digits), c.shown);
    }
}

// Data files keep the amount plain: the sign only when negative, no blanks.
TEST(DecimalMinorUnits, ThePlainDecimalOfEveryUnit) {
    const struct {
        std::int64_t units;
        int digits;
        std::string text;
    } cases[] = {
        {48479, 2, "484.79"}, {-48479, 2, "-484.79"}, {0, 2, "0.00"},  {-5, 2, "-0.05"},
        {519, 0, "519"},      {-3, 1, "-0.3"},        {1, 3, "0.001"}, {1234567, 2, "12345.67"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.units) + " in " + std::to_string(c.digits) + " decimals");
        EXPECT_EQ(decimal_minor_units(c.units, c.digits), c.text);
    }
}

}  // namespace
}  // namespace velmora
