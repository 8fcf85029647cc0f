// What a print command writes in the journal: the receipt before the first
// copy with what it prints, then printed with the copies that went out, or
// void with the cause when none did; no copy asked for writes nothing.
#include <gtest/gtest.h>

#include "common/cp437.h"
#include "journal/journal_file.h"
#include "journal/journal_reading.h"
#include "journal/verification.h"
#include "receipt/cancellation.h"
#include "receipt/main_loop.h"
#include "receipt/print_command.h"
#include "tests/receipt/printed_receipt_fixture.h"
#include "tests/receipt/receipt_harness.h"
#include "tests/support/cell_text.h"

namespace velmora {
namespace {

class PrintJournal : public ::testing::Test {
protected:
    void SetUp() override {
        h.context.books.numbering = true;
        build_main_screen(h.state, h.context);
        test::fill_fixture_receipt(h.state);
    }

    // The copies asked for; a key for each window the print then shows.
    void print(std::string_view copies, int windows = 0) {
        h.presenter.add_text(copies);
        h.presenter.add_keys({Key::character(keys::enter)});
        h.presenter.add_wait();
        for (int i = 0; i < windows; ++i) h.presenter.add_keys({Key::character('x')});
        print_command(h.state, h.context);
        EXPECT_EQ(h.presenter.keys_left(), 0u);
    }

    std::vector<Booking> bookings() const {
        const auto lines = read_journal(h.context.journal_file);
        EXPECT_FALSE(verify_journal(lines, h.folder.path()).fault);
        return bookings_of(lines);
    }

    // The form cancelling the receipt of that number, as --cancel opens it.
    void open_cancellation(const std::string& number) {
        const Record original =
            cancellable_receipt(read_journal(h.context.journal_file), number, h.context.books);
        h.context.books = books_for_cancelling(original, h.context.books);
        h.state.cancelled = original;
        fill_cancellation_form(h.state, original, currency_of(original));
    }

    test::ReceiptHarness h;
};

TEST_F(PrintJournal, KeepsTheReceiptWithAllItPrintsAndItsCopies) {
    print("2");
    const auto kept = bookings();
    ASSERT_EQ(kept.size(), 1u);
    const Record& r = kept[0].record;
    EXPECT_EQ(r.get("number").substr(4), "-00001");
    EXPECT_EQ(r.get("currency"), "DM");
    EXPECT_EQ(r.get("gross"), "518.72");
    EXPECT_EQ(r.get("rate"), "7");
    EXPECT_EQ(r.get("net"), "484.79");
    EXPECT_EQ(r.get("vat"), "33.93");
    EXPECT_EQ(r.get("payer"), cp437_to_utf8(h.state.field(payer)));
    EXPECT_EQ(r.get("letterhead1"), cp437_to_utf8(h.state.field(issuer_line1)));
    EXPECT_EQ(r.get("date"), "07.03.1995");
    EXPECT_EQ(r.get("layout"), "A");
    EXPECT_EQ(r.get("small_business"), "no");
    ASSERT_TRUE(kept[0].outcome);
    EXPECT_EQ(kept[0].outcome->kind(), RecordKind::printed);
    EXPECT_EQ(kept[0].outcome->get("copies"), "2");
    EXPECT_EQ(h.state.last_number, r.get("number"));
}

TEST_F(PrintJournal, APrintThatFailsBeforeAnyCopyIsVoidWithItsCause) {
    h.printer.fail_at = 10;
    print("1", 1);
    const auto kept = bookings();
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_TRUE(kept[0].outcome);
    EXPECT_EQ(kept[0].outcome->kind(), RecordKind::void_print);
    EXPECT_EQ(kept[0].outcome->get("cause"), "test printer fails");
    EXPECT_EQ(kept[0].outcome->get("of"), kept[0].record.get("number"));
}

TEST_F(PrintJournal, AFailureAfterACopyRecordsTheCopiesThatWentOut) {
    // Inside the second copy: each is the receipt and its number's line.
    h.printer.fail_at = 2 * test::expected_fixture_receipt_a().size();
    print("3", 1);
    const auto kept = bookings();
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_TRUE(kept[0].outcome);
    EXPECT_EQ(kept[0].outcome->kind(), RecordKind::printed);
    EXPECT_EQ(kept[0].outcome->get("copies"), "1");
}

// The printed record cannot be written (a folder stands where the journal
// was): it is kept, named in a window, and written when the next F3
// offers it.
TEST_F(PrintJournal, APrintedRecordThatCannotBeWrittenIsOfferedAtTheNextF3) {
    const std::filesystem::path journal = h.context.journal_file;
    const std::filesystem::path aside = journal.string() + ".aside";
    h.printer.on_send = [&] {
        if (std::filesystem::exists(aside)) return;
        std::filesystem::rename(journal, aside);
        std::filesystem::create_directory(journal);
    };
    print("1", 1);  // the window naming what was not written
    h.printer.on_send = nullptr;
    ASSERT_EQ(h.state.unwritten.journal_records.size(), 1u);
    std::filesystem::remove(journal);
    std::filesystem::rename(aside, journal);

    // J writes it; a key closes "Nachgetragen.".
    h.presenter.add_wait();
    h.presenter.add_keys({Key::character('j')});
    h.presenter.add_wait();
    h.presenter.add_keys({Key::character('x')});
    print_command(h.state, h.context);
    EXPECT_EQ(h.presenter.keys_left(), 0u);
    EXPECT_TRUE(h.state.unwritten.empty());
    const auto kept = bookings();
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_TRUE(kept[0].outcome);
    EXPECT_EQ(kept[0].outcome->get("copies"), "1");
}

TEST_F(PrintJournal, NoCopyAskedForWritesNothing) {
    print("0");
    EXPECT_FALSE(std::filesystem::exists(h.context.journal_file));
}

TEST_F(PrintJournal, TheNextPrintTakesTheNextNumber) {
    print("1");
    print("1");
    const auto kept = bookings();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].record.get("number").substr(4), "-00002");
}

// Two terminals opened the same receipt for cancelling; the second F3
// comes after the first printed: it is refused before any paper is used,
// and the journal still has one cancellation of it.
TEST_F(PrintJournal, AReceiptCancelledMeanwhileInAnotherTerminalIsNotCancelledAgain) {
    print("1");
    const std::string number = bookings()[0].record.get("number");
    open_cancellation(number);
    const ReceiptState second_terminal = h.state;
    print("1");
    ASSERT_EQ(bookings().size(), 2u);
    EXPECT_EQ(bookings()[1].record.get("cancels"), number);

    h.state = second_terminal;
    const std::size_t paper = h.printer.received.size();
    print("1", 1);  // the window saying why not
    EXPECT_EQ(h.printer.received.size(), paper);
    EXPECT_EQ(bookings().size(), 2u);
    EXPECT_FALSE(h.state.cancelled);
    std::string screen;
    for (int row = 1; row <= screen_rows; ++row) {
        screen += test::text_at(h.presenter.last_presented(), row, 1, screen_cols);
    }
    EXPECT_NE(screen.find("diese Quittung ist schon storniert"), std::string::npos);
}

// The shop has become a small business since: the cancellation still
// takes back the VAT its receipt charged, on paper and in the journal.
TEST_F(PrintJournal, ACancellationReversesItsReceiptsVatWhateverTheShopIsNow) {
    print("1");
    const std::size_t receipt_end = h.printer.received.size();
    h.context.books.small_business = true;
    open_cancellation(bookings()[0].record.get("number"));
    print("1");
    const Record cancellation = bookings()[1].record;
    EXPECT_EQ(cancellation.get("vat"), "-33.93");
    EXPECT_EQ(cancellation.get("small_business"), "no");
    const std::string paper = h.printer.received.substr(receipt_end);
    EXPECT_NE(paper.find("7% MWST     -33.93 DM\r\n"), std::string::npos);
    EXPECT_EQ(paper.find("UStG"), std::string::npos);
}

}  // namespace
}  // namespace velmora
