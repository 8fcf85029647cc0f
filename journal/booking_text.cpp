#include "journal/booking_text.h"

#include <algorithm>

#include "common/numbers.h"

namespace velmora {
namespace {

// Characters, not bytes: the labels hold umlauts.
std::size_t width_of(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void add(std::string& out, std::string_view label, std::string_view value) {
    constexpr std::size_t label_width = 16;
    if (value.empty()) return;
    out += label;
    out.append(label_width - width_of(label), ' ');
    out += value;
    out += '\n';
}

std::string outcome_text(const Booking& booking) {
    if (!booking.outcome) return "noch nicht vermerkt";
    const Record& outcome = *booking.outcome;
    if (outcome.kind() == RecordKind::void_print) {
        return "nicht gedruckt (" + outcome.get("cause") + "), " + outcome.get("time");
    }
    std::string text = outcome.get("copies") + " Exemplar(e), " + outcome.get("time");
    if (!outcome.get("archive").empty()) text += ", Archivkopie " + outcome.get("archive");
    return text;
}

}  // namespace

std::string booking_text(const Booking& booking) {
    const Record& r = booking.record;
    const bool cancellation = r.kind() == RecordKind::cancellation;
    std::string out;
    add(out, "Beleg",
        (r.get("number").empty() ? "ohne Nummer" : "Nr. " + r.get("number")) +
            (cancellation ? " (Storno zu " + r.get("cancels") + ")" : ""));
    add(out, "Briefkopf", trimmed_text(r.get("letterhead1")));
    add(out, "", trimmed_text(r.get("letterhead2")));
    add(out, "", trimmed_text(r.get("letterhead3")));
    add(out, "Steuernummer", r.get("tax_number"));
    add(out, "Titel", trimmed_text(r.get("title")));
    const std::string& currency = r.get("currency");
    add(out, "Brutto", with_decimal_comma(r.get("gross")) + " " + currency);
    if (r.get("small_business") == "yes") {
        add(out, "Umsatzsteuer", "keine (§ 19 UStG)");
    } else {
        add(out, "Netto", with_decimal_comma(r.get("net")) + " " + currency);
        add(out, "Umsatzsteuer",
            with_decimal_comma(r.get("vat")) + " " + currency + " (" + r.get("rate") + " %)");
    }
    add(out, "Erhalten von", trimmed_text(r.get("payer")));
    add(out, "Für", trimmed_text(r.get("purpose")));
    add(out, "Ort, Datum",
        std::string(trimmed_text(r.get("place"))) + ", " +
            std::string(trimmed_text(r.get("date"))));
    add(out, "Erstellt", r.get("time") + " von " + r.get("user") + ", Layout " + r.get("layout"));
    add(out, "Gedruckt", outcome_text(booking));
    if (booking.cancelled_by) add(out, "Storniert", "durch Nr. " + *booking.cancelled_by);
    add(out, "Prüfcode", check_code_of(r.get("hash")));
    return out;
}

}  // namespace velmora
