// velmora-journal as a shop runs it: what it prints and how it ends.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>

#include "journal/sha256.h"
#include "tests/journal/journal_fixture.h"
#include "tests/support/temp_folder.h"

namespace velmora {
namespace {

struct Output {
    std::string text;  // standard output and error
    int status = -1;
};

Output run_in(const test::TempFolder& folder, const std::string& arguments) {
    const std::string command = "cd '" + folder.path().string() +
                                "' && '" VELMORA_JOURNAL_PROGRAM "' " + arguments + " 2>&1";
    Output out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.text.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string as_file(const std::vector<std::string>& lines) {
    std::string file;
    for (const std::string& line : lines) file += line + '\n';
    return file;
}

const std::vector<Record> two_receipts = {
    test::receipt_record("2027-00001", "484.79"), test::printed_record("2027-00001"),
    test::receipt_record("2027-00002", "12.00"), test::printed_record("2027-00002")};

TEST(VelmoraJournal, VerifiesTheWorkingFoldersJournal) {
    const test::TempFolder folder;
    folder.write("quittung.jnl", as_file(test::chained(two_receipts)));
    const Output out = run_in(folder, "verify");
    EXPECT_EQ(out.text, "ok: 2 Belege, letzte Nummer 2027-00002\n");
    EXPECT_EQ(out.status, 0);
}

TEST(VelmoraJournal, CountsOneReceiptInTheSingular) {
    const test::TempFolder folder;
    folder.write("quittung.jnl", as_file(test::chained({two_receipts[0], two_receipts[1]})));
    EXPECT_EQ(run_in(folder, "verify").text, "ok: 1 Beleg, letzte Nummer 2027-00001\n");
}

TEST(VelmoraJournal, NamesTheChangedRecordAndEndsWith1) {
    const test::TempFolder folder;
    std::string journal = as_file(test::chained(two_receipts));
    journal.replace(journal.find("484.79"), 6, "484.70");
    folder.write("other.jnl", journal);
    const Output out = run_in(folder, "verify --journal other.jnl");
    EXPECT_EQ(out.text,
              "Fehler: Zeile 1, Nr. 2027-00001: Eintrag verändert (Prüfsumme stimmt nicht)\n");
    EXPECT_EQ(out.status, 1);
}

TEST(VelmoraJournal, AJournalHashedAnewAfterAChangeFailsThePapersCode) {
    const test::TempFolder folder;
    const auto lines = test::chained(two_receipts);
    const std::string paper_code = Record::parse(lines[2])->get("hash").substr(0, 16);
    folder.write("quittung.jnl", as_file(lines));
    EXPECT_EQ(run_in(folder, "verify --code 2027-00002 " + paper_code).status, 0);

    // The first amount changed and every hash after it made anew: the
    // chain holds, the paper of the second receipt does not.
    std::vector<Record> forged = two_receipts;
    forged[0].set("gross", "48.79");
    folder.write("quittung.jnl", as_file(test::chained(forged)));
    EXPECT_EQ(run_in(folder, "verify").status, 0);
    const Output out = run_in(folder, "verify --code 2027-00002 " + paper_code);
    EXPECT_EQ(out.text.rfind("Fehler: Nr. 2027-00002: Prüfcode " + paper_code +
                                 " passt nicht zum Journal (dort ",
                             0),
              0u)
        << out.text;
    EXPECT_EQ(out.status, 1);
}

TEST(VelmoraJournal, ShowsOneReceiptAsAPersonReadsIt) {
    const test::TempFolder folder;
    const auto lines = test::chained(two_receipts);
    folder.write("quittung.jnl", as_file(lines));
    const Output out = run_in(folder, "show 2027-00001");
    EXPECT_EQ(out.text,
              "Beleg           Nr. 2027-00001\n"
              "Briefkopf       Alte Firma\n"
              "                Hauptstraße 1\n"
              "                41733 Lindhafen\n"
              "Titel           Q U I T T U N G\n"
              "Brutto          484,79 EUR\n"
              "Netto           407,39 EUR\n"
              "Umsatzsteuer    77,40 EUR (19 %)\n"
              "Erhalten von    Familie Müller\n"
              "Für             Miete März\n"
              "Ort, Datum      Lindhafen, 07.03.2027\n"
              "Erstellt        2027-03-07T10:15:00+01:00 von clerk1, Layout A\n"
              "Gedruckt        2 Exemplar(e), 2027-03-07T10:15:02+01:00\n"
              "Prüfcode        " +
                  Record::parse(lines[0])->get("hash").substr(0, 16) + "\n");
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(run_in(folder, "show 2027-00009").status, 1);
}

TEST(VelmoraJournal, ExportsCsvWithAByteOrderMark) {
    const test::TempFolder folder;
    folder.write("quittung.jnl", as_file(test::chained(two_receipts)));
    const Output out = run_in(folder, "export --format csv --from 07.03.2027 --to 07.03.2027");
    EXPECT_EQ(out.text.rfind("\xEF\xBB\xBF\"Nummer\";", 0), 0u);
    EXPECT_NE(out.text.find(";484,79;19;407,39;77,40;"), std::string::npos);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(run_in(folder, "export --format csv --to 29.02.2028").status, 0);
}

TEST(VelmoraJournal, TellsABadCommandLineWithTheHelpLineAndEndsWith2) {
    const test::TempFolder folder;
    for (const char* arguments :
         {"", "frobnicate", "export", "export --format datex",
          "export --format csv --from 1.3.2027", "export --format csv --to 30.02.2027",
          "export --format csv --from 31.04.2027", "show", "verify --code 2027-00001",
          "verify --journal"}) {
        const Output out = run_in(folder, arguments);
        EXPECT_EQ(out.status, 2) << arguments;
        EXPECT_NE(out.text.find("Hilfe: velmora-journal --help\n"), std::string::npos)
            << arguments << ": " << out.text;
    }
}

TEST(VelmoraJournal, SaysWhenThereIsNoJournal) {
    const test::TempFolder folder;
    const Output out = run_in(folder, "verify");
    EXPECT_EQ(out.text.rfind("velmora-journal: quittung.jnl: ", 0), 0u) << out.text;
    EXPECT_EQ(out.status, 1);
}

}  // namespace
}  // namespace velmora
