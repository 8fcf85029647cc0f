#include <gtest/gtest.h>

#include <string>

#include "common/file_error.h"
#include "receipt/payer_list.h"
#include "receipt/print_command.h"
#include "tests/receipt/receipt_harness.h"

namespace velmora {
namespace {

using test::read_bytes;
using test::write_bytes;

// 25 characters and 13 blanks make 38, the full payer zone; the expected lines below depend on
// that width.
const std::string payer38 = "Meier, Karl \"Kalle\" & Co.             ";
// Repeats the literal because the size of payer38 is no constant expression; the 1 taken off is
// the terminating zero.
static_assert(sizeof("Meier, Karl \"Kalle\" & Co.             ") - 1 == 38);

std::string blanks(std::size_t n) { return std::string(n, ' '); }

struct LineCase {
    std::string name;
    std::string date, payer, amount;
    std::string line;
};

TEST(PayerLine, PutsEachTextAtTheStartOfItsZone) {
    const LineCase cases[] = {
        // Date in columns 1-10, payer 15-52, amount 57-64, " DM" 65-67.
        {"edited fields", "07.03.1995", payer38, "  125.50",
         "07.03.1995" + blanks(4) + payer38 + blanks(4) + "  125.50 DM"},
        // The empty payer ends on column 14: a whole zone of blanks follows,
        // and the amount starts in column 29.
        {"empty payer", "07.03.1995", "", "  125.50", "07.03.1995" + blanks(18) + "  125.50 DM"},
        {"empty amount", "07.03.1995", payer38, "",
         "07.03.1995" + blanks(4) + payer38 + blanks(4) + " DM"},
        {"both empty", "07.03.1995", "", "", "07.03.1995" + blanks(18) + " DM"},
        // An unedited payer of 5 characters: 19 written, 9 blanks to column 28.
        {"unedited short payer", "07.03.1995", "Erika", "   10.00",
         "07.03.1995" + blanks(4) + "Erika" + blanks(9) + "   10.00 DM"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(payer_line(c.date, c.payer, c.amount, currencies::dm), c.line);
    }
    EXPECT_EQ(payer_line("07.03.1995", payer38, "  125.50", currencies::dm).size(), 67u);
    EXPECT_EQ(payer_line("07.03.1995", payer38, "  125.50", currencies::euro),
              "07.03.1995" + blanks(4) + payer38 + blanks(4) + "  125.50 EUR");
    EXPECT_EQ(payer_line("07.03.1995", "", "", currencies::euro),
              "07.03.1995" + blanks(18) + " EUR");
    EXPECT_EQ(payer_line("07.03.1995", "", "  125.50", currencies::dm).find("  125.50"), 28u);
}

class AppendPayerEntry : public ::testing::Test {
protected:
    test::TempFolder folder;
    std::filesystem::path list = folder.path() / "quittung.adr";
    ReceiptState state;

    void SetUp() override {
        state.field(receipt_date) = "07.03.1995";
        state.field(payer) = payer38;
        state.field(amount_text) = "  125.50";
    }

    // The entry of a print command in the currency.
    void append_in(const Currency& currency) {
        work_out_amounts(state, currency);
        append_payer_entry(state, list);
    }
};

// 67 characters and the line end, 69 bytes in the file.
const std::string entry = "07.03.1995" + blanks(4) + payer38 + blanks(4) + "  125.50 DM\r\n";

TEST_F(AppendPayerEntry, CreatesAMissingListWithOneLine) {
    append_in(currencies::dm);
    EXPECT_EQ(read_bytes(list), entry);
}

TEST_F(AppendPayerEntry, AddsAtTheEndOfAnExistingList) {
    write_bytes(list, "01.01.1995    alt\r\n");
    append_in(currencies::dm);
    EXPECT_EQ(read_bytes(list), "01.01.1995    alt\r\n" + entry);
}

TEST_F(AppendPayerEntry, AEuroLineFollowsTheDmLinesOfAShopThatSwitched) {
    write_bytes(list, entry);
    append_in(currencies::euro);
    append_in(currencies::dm);
    const std::string euro_entry =
        "07.03.1995" + blanks(4) + payer38 + blanks(4) + "  125.50 EUR\r\n";
    EXPECT_EQ(euro_entry.size(), 68u + 2u);
    EXPECT_EQ(read_bytes(list), entry + euro_entry + entry);
}

TEST_F(AppendPayerEntry, ReplacesACtrlZAtTheEnd) {
    write_bytes(list, "01.01.1995    alt\r\n\x1A");
    append_in(currencies::dm);
    EXPECT_EQ(read_bytes(list), "01.01.1995    alt\r\n" + entry);
}

TEST_F(AppendPayerEntry, GoesBeforeTheFirstCtrlZAndKeepsWhatFollowsIt) {
    write_bytes(list, "01.01.1995    alt\r\n\x1Arest\x1A");
    append_in(currencies::dm);
    EXPECT_EQ(read_bytes(list), "01.01.1995    alt\r\n" + entry + "\x1Arest\x1A");
}

TEST_F(AppendPayerEntry, GoesBeforeACtrlZHoweverFarFromTheEnd) {
    const std::string after = std::string(256, 'x') + "\r\n";
    write_bytes(list, "\x1A" + after);
    append_in(currencies::dm);
    EXPECT_EQ(read_bytes(list), entry + "\x1A" + after);
}

TEST_F(AppendPayerEntry, AListThatCannotBeOpenedIsAFileError) {
    std::filesystem::create_directory(list);
    EXPECT_THROW(append_in(currencies::dm), FileError);
}

}  // namespace
}  // namespace velmora
