// Appending to the journal: the chain, the next number, a new journal's
// group and mode, and what a power failure could leave.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/file_error.h"
#include "journal/journal_file.h"
#include "journal/verification.h"
#include "tests/journal/journal_fixture.h"
#include "tests/support/temp_folder.h"

namespace velmora {
namespace {

using test::printed_record;
using test::receipt_record;

std::string append_receipt(const test::TempFolder& folder, int year) {
    JournalWriter writer(folder / "quittung.jnl", folder / "quittung.adr");
    const std::string number = format_receipt_number(writer.next_number("", year));
    writer.append(receipt_record(number, "1.00"));
    writer.append(printed_record(number));
    return number;
}

TEST(JournalWriter, ChainsEachRecordToTheOneBefore) {
    const test::TempFolder folder;
    EXPECT_EQ(append_receipt(folder, 2027), "2027-00001");
    EXPECT_EQ(append_receipt(folder, 2027), "2027-00002");
    const auto lines = read_journal(folder / "quittung.jnl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Record::parse(lines[0])->get("prev"), chain_start);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(Record::parse(lines[i])->get("prev"), Record::parse(lines[i - 1])->get("hash"));
    }
    EXPECT_EQ(folder.read("quittung.jnl").back(), '\n');
    EXPECT_FALSE(verify_journal(lines, folder.path()).fault);
}

TEST(JournalWriter, NumbersFromOneInEachYearAndEachSeries) {
    const test::TempFolder folder;
    append_receipt(folder, 2026);
    append_receipt(folder, 2026);
    JournalWriter writer(folder / "quittung.jnl", folder / "quittung.adr");
    EXPECT_TRUE(writer.numbered());
    EXPECT_EQ(format_receipt_number(writer.next_number("", 2026)), "2026-00003");
    EXPECT_EQ(format_receipt_number(writer.next_number("", 2027)), "2027-00001");
    EXPECT_EQ(format_receipt_number(writer.next_number("K2", 2026)), "K2-2026-00001");
}

TEST(JournalWriter, AJournalWithoutNumbersIsNotNumbered) {
    const test::TempFolder folder;
    JournalWriter writer(folder / "quittung.jnl", folder / "quittung.adr");
    writer.append(receipt_record("", "1.00"));
    EXPECT_FALSE(writer.numbered());
}

TEST(JournalWriter, CutsOffWhatAPowerFailureLeftOfAnAppend) {
    const test::TempFolder folder;
    append_receipt(folder, 2027);
    const std::string whole = folder.read("quittung.jnl");
    folder.write("quittung.jnl", whole + whole.substr(0, 40));
    EXPECT_EQ(append_receipt(folder, 2027), "2027-00002");
    const auto lines = read_journal(folder / "quittung.jnl");
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_FALSE(verify_journal(lines, folder.path()).fault);
}

TEST(JournalWriter, AppendsNothingOntoALastLineThatIsNoRecord) {
    const test::TempFolder folder;
    folder.write("quittung.jnl", "kein Eintrag\n");
    EXPECT_THROW(JournalWriter(folder / "quittung.jnl", folder / "quittung.adr"), FileError);
    EXPECT_EQ(folder.read("quittung.jnl"), "kein Eintrag\n");
}

TEST(JournalWriter, GivesANewJournalTheModeOfThePayerList) {
    const test::TempFolder folder;
    folder.write("quittung.adr", "");
    ASSERT_EQ(::chmod((folder / "quittung.adr").c_str(), 0664), 0);
    const mode_t old_mask = ::umask(022);
    JournalWriter writer(folder / "quittung.jnl", folder / "quittung.adr");
    ::umask(old_mask);
    struct stat status;
    ASSERT_EQ(::stat((folder / "quittung.jnl").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0664u);
}

TEST(JournalWriter, RefusesAJournalThatIsAFolder) {
    const test::TempFolder folder;
    std::filesystem::create_directory(folder / "quittung.jnl");
    EXPECT_THROW(JournalWriter(folder / "quittung.jnl", folder / "quittung.adr"), FileError);
}

}  // namespace
}  // namespace velmora
