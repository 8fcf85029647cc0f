// The CSV for a spreadsheet against rows worked out by hand: byte-order
// mark, semicolons, decimal commas, quoted texts and no formula.
#include <gtest/gtest.h>

#include "journal/csv_export.h"
#include "tests/journal/journal_fixture.h"

namespace velmora {
namespace {

using test::chained;
using test::printed_record;
using test::receipt_record;

const std::string header =
    "\"Nummer\";\"Art\";\"Belegdatum\";\"Druckzeit\";\"Erhalten von\";\"Verwendungszweck\";"
    "\"Ort\";\"Währung\";\"Brutto\";\"Steuersatz\";\"Netto\";\"Umsatzsteuer\";\"Storno\";"
    "\"Status\";\"Prüfcode\"\r\n";

std::string code_of(const std::string& line) {
    return Record::parse(line)->get("hash").substr(0, 16);
}

TEST(CsvExport, WritesTheRowsAsWorkedOutByHand) {
    Record formula = receipt_record("2027-00002", "12.00", "=HYPERLINK(\"x\")");
    formula.set("date", "08.03.2027");
    formula.set("net", "10.08");
    formula.set("vat", "1.92");
    Record cancellation(RecordKind::cancellation);
    cancellation.set("number", "2027-00003");
    cancellation.set("cancels", "2027-00001");
    cancellation.set("time", "2027-03-09T09:00:00+01:00");
    cancellation.set("currency", "EUR");
    cancellation.set("gross", "-484.79");
    cancellation.set("rate", "19");
    cancellation.set("net", "-407.39");
    cancellation.set("vat", "-77.40");
    cancellation.set("payer", "-Familie Müller   ");
    cancellation.set("purpose", "Storno zu 2027-00001 v. 07.03.2027");
    cancellation.set("date", "09.03.2027");
    cancellation.set("place", "Lindhafen ");
    const auto lines =
        chained({receipt_record("2027-00001", "484.79"), printed_record("2027-00001"), formula,
                 cancellation, printed_record("2027-00003")});

    EXPECT_EQ(bookings_csv(bookings_of(lines), {}),
              "\xEF\xBB\xBF" + header +
                  "\"2027-00001\";\"Quittung\";\"07.03.2027\";\"2027-03-07T10:15:00+01:00\";"
                  "\"Familie Müller\";\"Miete März\";\"Lindhafen\";\"EUR\";484,79;19;407,39;77,40;"
                  "\"storniert durch 2027-00003\";\"gedruckt, 2 Exemplar(e)\";\"" +
                  code_of(lines[0]) + "\"\r\n" +
                  "\"2027-00002\";\"Quittung\";\"08.03.2027\";\"2027-03-07T10:15:00+01:00\";"
                  "\"'=HYPERLINK(\"\"x\"\")\";\"Miete März\";\"Lindhafen\";\"EUR\";12,00;19;10,08;"
                  "1,92;\"\";\"offen\";\"" +
                  code_of(lines[2]) + "\"\r\n" +
                  "\"2027-00003\";\"Storno\";\"09.03.2027\";\"2027-03-09T09:00:00+01:00\";"
                  "\"'-Familie Müller\";\"Storno zu 2027-00001 v. 07.03.2027\";\"Lindhafen\";"
                  "\"EUR\";-484,79;19;-407,39;-77,40;\"zu 2027-00001\";\"gedruckt, 2 Exemplar(e)\";"
                  "\"" +
                  code_of(lines[3]) + "\"\r\n");
}

TEST(CsvExport, GuardsEveryBeginningASpreadsheetRunsAsAFormula) {
    for (const std::string payer : {"=1+1", "+1", "-1", "@SUM(A1)", "\tx", "\rx"}) {
        const auto lines = chained({receipt_record("2027-00001", "1.00", payer)});
        const std::string csv = bookings_csv(bookings_of(lines), {});
        EXPECT_NE(csv.find(";\"'" + payer + "\";"), std::string::npos) << payer;
    }
}

TEST(CsvExport, TakesTheDaysAskedFor) {
    std::vector<Record> records;
    for (const char* date : {"28.02.2027", "01.03.2027", "31.03.2027", "01.04.2027"}) {
        Record r = receipt_record("", "1.00");
        r.set("date", date);
        records.push_back(r);
    }
    const std::string csv = bookings_csv(bookings_of(chained(records)), {20270301, 20270331});
    EXPECT_EQ(csv.find("28.02.2027"), std::string::npos);
    EXPECT_NE(csv.find("01.03.2027"), std::string::npos);
    EXPECT_NE(csv.find("31.03.2027"), std::string::npos);
    EXPECT_EQ(csv.find("01.04.2027"), std::string::npos);
}

}  // namespace
}  // namespace velmora
