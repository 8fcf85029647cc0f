// Every kind of tampering with the journal, as one table: verify names
// the first record that does not hold, by line, number and what happened.
#include <gtest/gtest.h>

#include <functional>

#include "journal/sha256.h"
#include "journal/verification.h"
#include "tests/journal/journal_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_name.h"

namespace velmora {
namespace {

using test::chained;
using test::printed_record;
using test::receipt_record;
using Lines = std::vector<std::string>;

constexpr std::string_view archive_bytes = "%PDF-1.5 eine Quittung";

// Three receipts, each printed; the second one's copy archived.
Lines three_printed(const test::TempFolder& folder) {
    folder.write("quittung-2.pdf", archive_bytes);
    return chained({
        receipt_record("2027-00001", "484.79"),
        printed_record("2027-00001"),
        receipt_record("2027-00002", "12.00"),
        printed_record("2027-00002", "quittung-2.pdf", sha256_hex(archive_bytes)),
        receipt_record("2027-00003", "7.50"),
        printed_record("2027-00003"),
    });
}

void replace_in(std::string& line, std::string_view from, std::string_view to) {
    line.replace(line.find(from), from.size(), to);
}

struct Tampering {
    const char* name;
    std::function<void(Lines&, const test::TempFolder&)> change;
    std::size_t line;
    const char* number;
    const char* what;
};

void PrintTo(const Tampering& c, std::ostream* os) { *os << c.name; }

const Tampering tamperings[] = {
    {"one digit of an amount", [](Lines& l, auto&) { replace_in(l[2], "12.00", "13.00"); }, 3,
     "2027-00002", "Eintrag verändert (Prüfsumme stimmt nicht)"},
    {"a blank added", [](Lines& l, auto&) { replace_in(l[2], "\",\"", "\", \""); }, 3, "",
     "Eintrag verändert (Prüfsumme stimmt nicht)"},
    {"a line deleted", [](Lines& l, auto&) { l.erase(l.begin() + 2); }, 3, "",
     "davor fehlt ein Eintrag"},
    {"the first line deleted", [](Lines& l, auto&) { l.erase(l.begin()); }, 1, "",
     "davor fehlt ein Eintrag"},
    {"two lines swapped", [](Lines& l, auto&) { std::swap(l[2], l[3]); }, 3, "",
     "Eintrag nicht an seinem Platz (Reihenfolge vertauscht)"},
    {"the first two swapped", [](Lines& l, auto&) { std::swap(l[0], l[1]); }, 1, "",
     "Eintrag nicht an seinem Platz (Reihenfolge vertauscht)"},
    {"a record inserted onto the chain",
     [](Lines& l, auto&) {
         Record forged = receipt_record("2027-00002", "99.00");
         forged.seal(Record::parse(l[1])->get("hash"));
         l.insert(l.begin() + 2, forged.line());
     },
     3, "2027-00002", "Eintrag eingefügt"},
    {"a record inserted off the chain",
     [](Lines& l, auto&) { l.insert(l.begin() + 2, chained({printed_record("x")})[0]); }, 3, "",
     "Eintrag eingefügt"},
    {"the last printed cut off", [](Lines& l, auto&) { l.pop_back(); }, 5, "2027-00003",
     "Beleg ohne Druckvermerk (weder gedruckt noch ungültig vermerkt)"},
    {"an archive copy changed",
     [](Lines&, const test::TempFolder& f) { f.write("quittung-2.pdf", "%PDF-1.5 eine Quittunh"); },
     4, "", "Archivkopie quittung-2.pdf verändert"},
    {"an archive copy missing",
     [](Lines&, const test::TempFolder& f) { std::filesystem::remove(f / "quittung-2.pdf"); }, 4,
     "", "Archivkopie quittung-2.pdf fehlt oder ist nicht lesbar"},
};

class JournalTampering : public testing::TestWithParam<Tampering> {};

TEST_P(JournalTampering, NamesTheRecordThatDoesNotHold) {
    const test::TempFolder folder;
    Lines lines = three_printed(folder);
    GetParam().change(lines, folder);
    const Verification result = verify_journal(lines, folder.path());
    ASSERT_TRUE(result.fault);
    EXPECT_EQ(result.fault->line, GetParam().line);
    EXPECT_EQ(result.fault->number, GetParam().number);
    EXPECT_EQ(result.fault->what, GetParam().what);
}

INSTANTIATE_TEST_SUITE_P(Kinds, JournalTampering, testing::ValuesIn(tamperings),
                         [](const testing::TestParamInfo<Tampering>& param_info) {
                             return test::test_name(param_info.param.name);
                         });

TEST(JournalVerification, CountsTheReceiptsOfAnUntouchedJournal) {
    const test::TempFolder folder;
    const Verification result = verify_journal(three_printed(folder), folder.path());
    EXPECT_FALSE(result.fault) << fault_text(*result.fault);
    EXPECT_EQ(result.receipts, 3u);
    EXPECT_EQ(result.last_number, "2027-00003");
}

struct NumberCase {
    const char* name;
    std::vector<std::string> numbers;
    std::size_t line;  // 0: all hold
    const char* what;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

const NumberCase number_cases[] = {
    {"in_a_row", {"2027-00001", "2027-00002", "2027-00003"}, 0, ""},
    {"a_new_year_from_1", {"2026-00001", "2026-00002", "2027-00001"}, 0, ""},
    {"two_series_side_by_side", {"2027-00001", "K2-2027-00001", "2027-00002"}, 0, ""},
    {"skipped", {"2027-00001", "2027-00003"}, 3, "Nummer übersprungen (erwartet 2027-00002)"},
    {"not_begun_at_1", {"2027-00002"}, 1, "Nummer übersprungen (erwartet 2027-00001)"},
    {"repeated", {"2027-00001", "2027-00002", "2027-00002"}, 5, "Nummer doppelt vergeben"},
    {"an_earlier_year",
     {"2027-00001", "2026-00005"},
     3,
     "Nummer aus einem früheren Jahr (nach 2027-00001)"},
    {"none_once_numbered", {"2027-00001", ""}, 3, "Beleg ohne Nummer, obwohl nummeriert wird"},
};

class ReceiptNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(ReceiptNumbers, RunWithoutAGapOrATwinInEachSeries) {
    std::vector<Record> records;
    for (const std::string& number : GetParam().numbers) {
        records.push_back(receipt_record(number, "1.00"));
        records.push_back(printed_record(number));
    }
    // An unnumbered receipt's printed names its hash.
    Lines lines = chained(records);
    if (GetParam().numbers.back().empty()) {
        records.back().set("of", Record::parse(lines[lines.size() - 2])->get("hash"));
        lines = chained(records);
    }
    const Verification result = verify_journal(lines, ".");
    if (GetParam().line == 0) {
        EXPECT_FALSE(result.fault) << fault_text(*result.fault);
    } else {
        ASSERT_TRUE(result.fault);
        EXPECT_EQ(result.fault->line, GetParam().line);
        EXPECT_EQ(result.fault->what, GetParam().what);
    }
}

INSTANTIATE_TEST_SUITE_P(Series, ReceiptNumbers, testing::ValuesIn(number_cases),
                         [](const testing::TestParamInfo<NumberCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

Record cancellation_of(const std::string& number, const std::string& original) {
    Record c(RecordKind::cancellation);
    c.set("number", number);
    c.set("cancels", original);
    c.set("gross", "-484.79");
    return c;
}

TEST(JournalVerification, TakesOneCancellationOfAReceiptAndNoSecond) {
    const Lines once =
        chained({receipt_record("2027-00001", "484.79"), printed_record("2027-00001"),
                 cancellation_of("2027-00002", "2027-00001"), printed_record("2027-00002")});
    EXPECT_FALSE(verify_journal(once, ".").fault);
    const Lines more =
        chained({receipt_record("2027-00001", "484.79"), printed_record("2027-00001"),
                 cancellation_of("2027-00002", "2027-00001"), printed_record("2027-00002"),
                 cancellation_of("2027-00003", "2027-00001"), printed_record("2027-00003")});
    const Verification result = verify_journal(more, ".");
    ASSERT_TRUE(result.fault);
    EXPECT_EQ(result.fault->line, 5u);
    EXPECT_EQ(result.fault->what, "storniert keinen offenen Beleg (2027-00001)");
}

}  // namespace
}  // namespace velmora
