// A currency the program does not know, added here as one row of the
// currency table: the setting takes it, the form, the paper and the payer
// list show it, with three decimals where the known ones have two.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/program_main.h"
#include "receipt/currency.h"
#include "receipt/main_loop.h"
#include "receipt/print_command.h"
#include "tests/receipt/receipt_harness.h"
#include "tests/support/cell_text.h"
#include "tests/support/configured.h"

namespace velmora {
namespace {

constexpr Currency dinar{
    "TND", "Dinar", {"TND Netto", "TND   % MwSt", "TND BRUTTO"}, " TND", "19", " dinar", 3};
constexpr std::array with_dinar{currencies::euro, currencies::dm, dinar};

TEST(AddedCurrency, IsChosenByItsCodeAndNamedInTheRefusal) {
    const std::array keys{currency_key};
    EXPECT_EQ(currency_from(test::configured(keys, {}, {{"currency", "TND"}}), with_dinar), dinar);
    try {
        currency_from(test::configured(keys, {}, {{"currency", "USD"}}), with_dinar);
        ADD_FAILURE() << "taken";
    } catch (const CommandLineError& error) {
        EXPECT_STREQ(error.what(),
                     "--currency \"USD\": unbekannte Währung, erlaubt sind EUR, DM und TND");
    }
}

class AddedCurrencyReceipt : public ::testing::Test {
protected:
    test::ReceiptHarness h;

    void SetUp() override {
        h.context.currency = dinar;
        build_main_screen(h.state, h.context);
    }
};

TEST_F(AddedCurrencyReceipt, TheFormShowsItsLabelsRateAndDecimals) {
    const ScreenBuffer& cells = h.console.cells();
    EXPECT_EQ(test::text_at(cells, 13, 62, 9), "TND Netto");
    EXPECT_EQ(test::text_at(cells, 14, 62, 12), "TND   % MwSt");
    EXPECT_EQ(test::text_at(cells, 15, 62, 10), "TND BRUTTO");
    const FormField& rate = h.state.form[vat_rate - 1];
    EXPECT_EQ(rate.col, 66);
    EXPECT_EQ(rate.value, "19");
    EXPECT_EQ(h.state.form[amount_text - 1].mask, "#####.###");
}

TEST_F(AddedCurrencyReceipt, PaperAndPayerListCarryItsAmounts) {
    h.state.field(amount_text) = "  518.725";
    h.presenter.add_text("1");
    h.presenter.add_keys({Key::character(keys::enter)});
    print_command(h.state, h.context);

    std::vector<std::string> lines;
    std::string_view rest = h.printer.received;
    for (std::size_t end; (end = rest.find("\r\n")) != std::string_view::npos;) {
        lines.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end + 2);
    }
    ASSERT_GE(lines.size(), 15u);
    // 518.725 / 1.19 = 435.9033... net; the VAT is the rest.
    EXPECT_EQ(lines[7], std::string(33, ' ') + "NETTOBETRAG     435.903 TND");
    EXPECT_EQ(lines[8], std::string(36, ' ') + "19% MWST      82.822 TND");
    EXPECT_EQ(lines[10], std::string(35, ' ') + "ENDBETRAG     518.725 TND");
    EXPECT_EQ(lines[14], std::string(16, ' ') + utf8_to_cp437("FÜNFHUNDERTACHTZEHN DINAR-----"));
    EXPECT_EQ(test::read_bytes(h.context.payer_list_file),
              "07.03.1995" + std::string(18, ' ') + "  518.725 TND\r\n");
}

}  // namespace
}  // namespace velmora
