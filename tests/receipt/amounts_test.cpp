#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "receipt/amounts.h"
#include "receipt/amounts_shown.h"
#include "tests/support/console/memory_presenter.h"

namespace velmora {
namespace {

struct AmountCase {
    std::string amount_text;
    std::string vat_rate;
    std::string net_shown;
    std::string vat_shown;
};

std::ostream& operator<<(std::ostream& out, const AmountCase& c) {
    return out << "amount \"" << c.amount_text << "\" rate \"" << c.vat_rate << '"';
}

class ComputeAmounts : public ::testing::TestWithParam<AmountCase> {};

std::string cells_text(const Console& console, int row, int col, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += static_cast<char>(console.at(row, col + static_cast<int>(i)).ch);
    }
    return text;
}

TEST_P(ComputeAmounts, ShowsNetAndVatAtRows13And14) {
    const AmountCase& c = GetParam();
    MemoryPresenter presenter;
    Console console(presenter);
    show_amounts(console, compute_amounts(c.amount_text, c.vat_rate, currencies::dm), "");

    EXPECT_EQ(cells_text(console, 13, 53, c.net_shown.size()), c.net_shown);
    EXPECT_EQ(cells_text(console, 14, 53, c.vat_shown.size()), c.vat_shown);
    for (std::size_t i = 0; i < c.net_shown.size(); ++i) {
        EXPECT_EQ(console.at(13, 53 + static_cast<int>(i)).attr, 0x74) << "row 13 offset " << i;
    }
    for (std::size_t i = 0; i < c.vat_shown.size(); ++i) {
        EXPECT_EQ(console.at(14, 53 + static_cast<int>(i)).attr, 0x74) << "row 14 offset " << i;
    }
    // Nothing else on the rows is touched.
    EXPECT_EQ(console.at(13, 52), Cell{});
    EXPECT_EQ(console.at(13, 53 + static_cast<int>(c.net_shown.size())), Cell{});
}

INSTANTIATE_TEST_SUITE_P(
    CalculationCases, ComputeAmounts,
    ::testing::Values(AmountCase{"  100.00", "15", "   86.96", "   13.04"},
                      AmountCase{"   10.00", " 7", "    9.35", "    0.65"},
                      // 48478.50 pfennigs round up; net and VAT add up to the gross amount.
                      AmountCase{"  518.72", " 7", "  484.79", "   33.93"},
                      AmountCase{"99999.99", "15", "86956.51", "13043.48"},
                      // The blank in the cents ends the number.
                      AmountCase{"   12. 5", "15", "   10.43", "    1.57"},
                      AmountCase{"", "15", "    0.00", "    0.00"},
                      AmountCase{"     .  ", "15", "    0.00", "    0.00"},
                      AmountCase{"  100.00", "  ", "  100.00", "    0.00"},
                      AmountCase{"   -1.00", "15", "   -0.87", "   -0.13"},
                      // The overflow form runs on over the label's first column.
                      AmountCase{"99999.99", "-9", "%109890.10", "-9890.11"},
                      AmountCase{"    1.00", "99", "    0.50", "    0.50"},
                      AmountCase{"    0.01", "15", "    0.01", "    0.00"},
                      // 2.5 pfennigs net: halves round away from zero.
                      AmountCase{"    0.04", "60", "    0.03", "    0.01"},
                      AmountCase{"   -0.04", "60", "   -0.03", "   -0.01"}));

TEST(ComputeAmounts, TakesTheWholeDmFromTheAmountBeforeThePoint) {
    const auto whole = [](std::string_view text) {
        return compute_amounts(text, "15", currencies::dm).gross.whole_units();
    };
    EXPECT_EQ(whole("  518.72"), 518);
    EXPECT_EQ(whole("-1234.00"), -1234);
    EXPECT_EQ(whole("   12.99"), 12);
    EXPECT_EQ(whole("    0.50"), 0);
    EXPECT_EQ(whole("   -0.50"), 0);
    EXPECT_EQ(whole(""), 0);
}

// The amount field's text as the form holds it.
std::string field_text(std::int64_t pfennigs) {
    char text[48];
    std::snprintf(text, sizeof text, "%5lld.%02lld", static_cast<long long>(pfennigs / 100),
                  static_cast<long long>(pfennigs % 100));
    return text;
}

// Worked by hand: 518.72 at 7 % is 48478.50 pfennigs net, a half, which
// rounds up; the VAT is what is left of the gross amount.
TEST(ComputeAmounts, GivesPfennigsThatAddUp) {
    const Amounts a = compute_amounts("  518.72", " 7", currencies::dm);
    EXPECT_EQ(a.amount_text, "  518.72");
    EXPECT_EQ(a.gross.whole_units(), 518);
    EXPECT_EQ(a.gross.minor_units, 51'872);
    EXPECT_EQ(a.net.minor_units, 48'479);
    EXPECT_EQ(a.vat.minor_units, 3'393);
    EXPECT_EQ(a.net.currency, currencies::dm);
    EXPECT_EQ(a.vat.currency, currencies::dm);
}

// Every rate the field takes and a dense sample of the amounts: net and
// VAT add up to the gross amount, which is printed as it was typed, and
// the net amount is the exact one to the nearest pfennig, halves away from
// zero.
TEST(ComputeAmounts, NetAndVatAddUpToThePrintedTotal) {
    std::vector<std::int64_t> grosses;
    for (std::int64_t g = 0; g <= 10'000; ++g) grosses.push_back(g);
    for (std::int64_t g = 10'001; g < 9'999'999; g += 1'009) grosses.push_back(g);
    grosses.insert(grosses.end(), {51'872, 9'999'999, 9'999'998, 1'000'000});
    for (const std::int64_t gross : grosses) {
        const std::string text = field_text(gross);
        // The printout shows the gross amount as it was typed.
        ASSERT_EQ(amount_picture(compute_amounts(text, "15", currencies::dm).gross), text);
        for (int rate = 0; rate <= 99; ++rate) {
            char rate_text[3];
            std::snprintf(rate_text, sizeof rate_text, "%2d", rate);
            const Amounts a = compute_amounts(text, rate_text, currencies::dm);
            // |net - gross * 100 / (100 + rate)| <= 1/2, a half only when net is the larger.
            const std::int64_t off = 2 * (a.net.minor_units * (100 + rate) - gross * 100);
            const bool nearest = off <= 100 + rate && off > -(100 + rate);
            if (a.gross.minor_units != gross || a.net.minor_units + a.vat.minor_units != gross ||
                !nearest) {
                FAIL() << "amount \"" << text << "\" rate " << rate << ": net " << a.net.minor_units
                       << " + VAT " << a.vat.minor_units;
            }
        }
    }
}

}  // namespace
}  // namespace velmora
