#include "receipt/receipt_journal.h"

#include <ctime>

#include <unistd.h>

#include "common/cp437.h"
#include "common/numbers.h"
#include "common/write_permission.h"
#include "journal/journal_file.h"
#include "journal/sha256.h"
#include "receipt/cancellation.h"

namespace velmora {
namespace {

// ISO 8601 with the offset: 2027-03-07T10:15:00+01:00.
std::string time_text(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string iso = text;
    iso.insert(iso.size() - 2, 1, ':');
    return iso;
}

int year_of(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local.tm_year + 1900;
}

std::string utf8(std::string_view cp437) { return cp437_to_utf8(cp437); }

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

Record receipt_record(const ReceiptState& state, const ReceiptContext& context, std::string number,
                      std::time_t now) {
    Record r(state.cancelled ? RecordKind::cancellation : RecordKind::receipt);
    r.set("number", std::move(number));
    if (state.cancelled) r.set("cancels", state.cancelled->get("number"));
    r.set("time", time_text(now));
    r.set("user", user_name(::getuid()));
    const Amounts& amounts = state.amounts;
    r.set("currency", std::string(amounts.gross.currency.code));
    r.set("gross", decimal_text(amounts.gross));
    r.set("rate", trimmed(state.field(vat_rate)));
    r.set("net", decimal_text(amounts.net));
    r.set("vat", decimal_text(amounts.vat));
    r.set("payer", utf8(state.field(payer)));
    r.set("purpose", utf8(state.field(purpose)));
    r.set("date", utf8(state.field(receipt_date)));
    r.set("place", utf8(state.field(place)));
    r.set("title", utf8(state.field(receipt_title)));
    r.set("letterhead1", utf8(state.field(issuer_line1)));
    r.set("letterhead2", utf8(state.field(issuer_line2)));
    r.set("letterhead3", utf8(state.field(issuer_line3)));
    r.set("layout", context.layout == Layout::a ? "A" : "B");
    r.set("tax_number", utf8(context.books.tax_number));
    r.set("small_business", context.books.small_business ? "yes" : "no");
    return r;
}

}  // namespace

std::string decimal_text(const Money& money) {
    return decimal_minor_units(money.minor_units, money.currency.minor_digits);
}

JournaledReceipt journal_receipt(const ReceiptState& state, const ReceiptContext& context) {
    JournalWriter writer(context.journal_file, context.payer_list_file);
    // Another terminal may have cancelled the receipt since the form was filled.
    if (state.cancelled) {
        cancellable_receipt(writer.lines(), state.cancelled->get("number"), context.books);
    }
    const std::time_t now = std::time(nullptr);
    std::string number;
    // Once the journal holds a numbered receipt, numbering stays on.
    if (context.books.numbering || writer.numbered()) {
        number =
            format_receipt_number(writer.next_number(context.books.series_prefix, year_of(now)));
    }
    const std::string hash = writer.append(receipt_record(state, context, number, now));
    return {number, hash};
}

Record outcome_record(const JournaledReceipt& receipt, std::uint64_t copies,
                      const std::optional<std::filesystem::path>& archive, std::string_view cause) {
    Record r(copies == 0 ? RecordKind::void_print : RecordKind::printed);
    r.set("of", receipt.reference());
    r.set("time", time_text(std::time(nullptr)));
    if (copies == 0) {
        r.set("cause", std::string(cause));
        return r;
    }
    r.set("copies", std::to_string(copies));
    if (archive) {
        r.set("archive", archive->string());
        r.set("archive_sha256", sha256_of_file(*archive).value_or(""));
    }
    return r;
}

void append_to_journal(const ReceiptContext& context, Record record) {
    JournalWriter writer(context.journal_file, context.payer_list_file);
    writer.append(std::move(record));
}

PaperMarks paper_marks(const ReceiptState& state, const ReceiptContext& context,
                       const JournaledReceipt& receipt) {
    return {receipt.number, check_code_of(receipt.hash), context.books.tax_number,
            context.books.small_business, state.cancelled.has_value()};
}

}  // namespace velmora
