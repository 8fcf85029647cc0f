#include "tests/journal/journal_fixture.h"

namespace velmora::test {

Record receipt_record(const std::string& number, const std::string& gross,
                      const std::string& payer) {
    Record r(RecordKind::receipt);
    r.set("number", number);
    r.set("time", "2027-03-07T10:15:00+01:00");
    r.set("user", "clerk1");
    r.set("currency", "EUR");
    r.set("gross", gross);
    r.set("rate", "19");
    r.set("net", "407.39");
    r.set("vat", "77.40");
    r.set("payer", payer);
    r.set("purpose", "Miete März");
    r.set("date", "07.03.2027");
    r.set("place", "Lindhafen");
    r.set("title", "Q U I T T U N G");
    r.set("letterhead1", "Alte Firma");
    r.set("letterhead2", "Hauptstraße 1");
    r.set("letterhead3", "41733 Lindhafen");
    r.set("layout", "A");
    r.set("small_business", "no");
    return r;
}

Record printed_record(const std::string& of, const std::string& archive,
                      const std::string& archive_sha256) {
    Record r(RecordKind::printed);
    r.set("of", of);
    r.set("time", "2027-03-07T10:15:02+01:00");
    r.set("copies", "2");
    r.set("archive", archive);
    r.set("archive_sha256", archive_sha256);
    return r;
}

std::vector<std::string> chained(std::vector<Record> records) {
    std::vector<std::string> lines;
    std::string prev(chain_start);
    for (Record& record : records) {
        record.seal(prev);
        prev = record.get("hash");
        lines.push_back(record.line());
    }
    return lines;
}

}  // namespace velmora::test
