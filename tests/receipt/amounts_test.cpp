#include <gtest/gtest.h>

#include <string>

#include "platform/console/memory_presenter.h"
#include "receipt/amounts.h"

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
    ReceiptState state;
    state.field(amount_text) = c.amount_text;
    state.field(vat_rate) = c.vat_rate;

    compute_amounts(state, console);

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
                      // One cent short: the 32-bit gross amount and factor decide.
                      AmountCase{"  518.72", " 7", "  484.78", "   33.93"},
                      // One cent over, for the same reason.
                      AmountCase{"99999.99", "15", "86956.52", "13043.48"},
                      // The blank in the cents ends the number.
                      AmountCase{"   12. 5", "15", "   10.43", "    1.57"},
                      AmountCase{"", "15", "    0.00", "    0.00"},
                      AmountCase{"     .  ", "15", "    0.00", "    0.00"},
                      AmountCase{"  100.00", "  ", "  100.00", "    0.00"},
                      AmountCase{"   -1.00", "15", "   -0.87", "   -0.13"},
                      // The overflow form runs on over the label's first column.
                      AmountCase{"99999.99", "-9", "%109890.10", "-9890.11"},
                      AmountCase{"    1.00", "99", "    0.50", "    0.50"},
                      AmountCase{"    0.01", "15", "    0.01", "    0.00"}));

TEST(CalculateAmounts, KeepsTheReadValuesAndTheFactorAt32Bits) {
    const Amounts a = calculate_amounts("  518.72", " 7");
    EXPECT_EQ(static_cast<double>(a.gross_amount), 518.719970703125);
    EXPECT_EQ(static_cast<double>(a.vat_factor), 1.07000005245208740234375);
    // The quotient and the difference of those two, at 64 bits.
    EXPECT_EQ(a.net_amount, 484.784995584243);
    EXPECT_EQ(a.vat_amount, 33.934975118881994);

    const Amounts b = calculate_amounts("99999.99", "15");
    EXPECT_EQ(static_cast<double>(b.gross_amount), 99999.9921875);
}

TEST(CalculateAmounts, TakesTheWholeDmFromTheFirstFiveCharacters) {
    EXPECT_EQ(calculate_amounts("  518.72", "15").whole_amount, 518.0f);
    EXPECT_EQ(calculate_amounts("-1234.00", "15").whole_amount, -1234.0f);
    EXPECT_EQ(calculate_amounts("   12.99", "15").whole_amount, 12.0f);
    EXPECT_EQ(calculate_amounts("    0.50", "15").whole_amount, 0.0f);
    EXPECT_EQ(calculate_amounts("", "15").whole_amount, 0.0f);
}

// The printout and the words take the amounts from the state.
TEST(ComputeAmounts, KeepsTheAmountsInTheState) {
    MemoryPresenter presenter;
    Console console(presenter);
    ReceiptState state;
    state.field(amount_text) = "  518.72";
    state.field(vat_rate) = " 7";
    compute_amounts(state, console);
    EXPECT_EQ(static_cast<double>(state.amounts.vat_factor), 1.07000005245208740234375);
    EXPECT_EQ(state.amounts.whole_amount, 518.0f);
    EXPECT_EQ(static_cast<double>(state.amounts.gross_amount), 518.719970703125);
    EXPECT_EQ(state.amounts.net_amount, 484.784995584243);
    EXPECT_EQ(state.amounts.vat_amount, 33.934975118881994);
}

}  // namespace
}  // namespace velmora
