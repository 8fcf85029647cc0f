#include "receipt/cancellation.h"

#include <algorithm>
#include <string>

#include "common/cp437.h"
#include "journal/journal_reading.h"
#include "receipt/money.h"

namespace velmora {
namespace {

// The fields a cancellation takes over unchanged.
constexpr Field locked_fields[] = {issuer_line1, issuer_line2, issuer_line3, amount_text, vat_rate};

[[noreturn]] void refuse(const std::string& why) { throw CancellationRefused(why); }

std::string form_text(const std::string& utf8) { return utf8_to_cp437(utf8); }

// A rate as its field of two places holds it: "19", " 7".
std::string rate_field(const std::string& digits) {
    return digits.size() < 2 ? std::string(2 - digits.size(), ' ') + digits : digits;
}

}  // namespace

Record cancellable_receipt(const std::vector<std::string>& journal_lines, std::string_view number,
                           const BookSettings& books) {
    const std::vector<Booking> bookings = bookings_of(journal_lines);
    if (!books.numbering && !numbers_receipts(bookings)) {
        refuse("stornieren geht nur mit nummerierten Quittungen (numbering = yes)");
    }
    const Booking* found = nullptr;
    bool cancelled = false;
    for (const Booking& booking : bookings) {
        const Record& record = booking.record;
        if (record.get("number") == number) found = &booking;
        const bool voided = booking.outcome && booking.outcome->kind() == RecordKind::void_print;
        if (record.kind() == RecordKind::cancellation && record.get("cancels") == number &&
            !voided) {
            cancelled = true;
        }
    }
    if (found == nullptr) refuse("diese Nummer steht nicht im Journal");
    if (found->record.kind() == RecordKind::cancellation) {
        refuse("das ist ein Storno; stornieren lässt sich nur eine Quittung");
    }
    if (found->outcome && found->outcome->kind() == RecordKind::void_print) {
        refuse("diese Quittung wurde nicht gedruckt (ungültig)");
    }
    if (cancelled) refuse("diese Quittung ist schon storniert");
    return found->record;
}

Currency currency_of(const Record& original) {
    const std::string& code = original.get("currency");
    const auto found = std::ranges::find(known_currencies, code, &Currency::code);
    if (found == known_currencies.end()) {
        refuse("unbekannte Währung " + code);
    }
    return *found;
}

BookSettings books_for_cancelling(const Record& original, BookSettings books) {
    books.small_business = original.get("small_business") == "yes";
    return books;
}

void fill_cancellation_form(ReceiptState& state, const Record& original, const Currency& currency) {
    state.field(issuer_line1) = form_text(original.get("letterhead1"));
    state.field(issuer_line2) = form_text(original.get("letterhead2"));
    state.field(issuer_line3) = form_text(original.get("letterhead3"));
    state.field(receipt_title) = form_text(original.get("title"));
    state.field(payer) = form_text(original.get("payer"));
    state.field(place) = form_text(original.get("place"));
    state.field(vat_rate) = rate_field(original.get("rate"));
    state.field(purpose) = "Storno zu " + original.get("number") + " v. " +
                           std::string(trimmed_text(original.get("date")));
    state.field(amount_text) = amount_picture(read_money(original.get("gross"), currency));
    for (const Field field : locked_fields) state.form[field - 1].locked = true;
    state.current_field = payer;
}

void end_cancellation(ReceiptState& state) {
    state.cancelled.reset();
    for (const Field field : locked_fields) state.form[field - 1].locked = false;
    for (const Field field : {amount_text, payer, purpose}) state.field(field).clear();
}

}  // namespace velmora
