#include "journal/csv_export.h"

#include <array>

#include "common/numbers.h"

namespace velmora {
namespace {

constexpr std::array<std::string_view, 15> header = {
    "Nummer", "Art",     "Belegdatum", "Druckzeit",  "Erhalten von", "Verwendungszweck",
    "Ort",    "Währung", "Brutto",     "Steuersatz", "Netto",        "Umsatzsteuer",
    "Storno", "Status",  "Prüfcode",
};

// A text a spreadsheet would run as a formula or cut at a control.
bool looks_like_formula(std::string_view text) {
    return !text.empty() &&
           std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

std::string text_field(std::string_view text) {
    std::string field = "\"";
    if (looks_like_formula(text)) field += '\'';
    for (const char c : text) {
        if (c == '"') field += '"';
        field += c;
    }
    return field + '"';
}

std::string status_of(const Booking& booking) {
    if (!booking.outcome) return "offen";
    if (booking.outcome->kind() == RecordKind::void_print) {
        return "nicht gedruckt: " + booking.outcome->get("cause");
    }
    return "gedruckt, " + booking.outcome->get("copies") + " Exemplar(e)";
}

std::string storno_of(const Booking& booking) {
    if (booking.record.kind() == RecordKind::cancellation) {
        return "zu " + booking.record.get("cancels");
    }
    return booking.cancelled_by ? "storniert durch " + *booking.cancelled_by : "";
}

void append_row(std::string& out, const Booking& booking) {
    const Record& r = booking.record;
    const std::array<std::string, 15> fields = {
        text_field(r.get("number")),
        text_field(r.kind() == RecordKind::cancellation ? "Storno" : "Quittung"),
        text_field(trimmed_text(r.get("date"))),
        text_field(r.get("time")),
        text_field(trimmed_text(r.get("payer"))),
        text_field(trimmed_text(r.get("purpose"))),
        text_field(trimmed_text(r.get("place"))),
        text_field(r.get("currency")),
        with_decimal_comma(r.get("gross")),
        with_decimal_comma(r.get("rate")),
        with_decimal_comma(r.get("net")),
        with_decimal_comma(r.get("vat")),
        text_field(storno_of(booking)),
        text_field(status_of(booking)),
        text_field(check_code_of(r.get("hash"))),
    };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ';';
        out += fields[i];
    }
    out += "\r\n";
}

}  // namespace

std::string bookings_csv(const std::vector<Booking>& bookings, DayRange days) {
    std::string out = "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (i > 0) out += ';';
        out += text_field(header[i]);
    }
    out += "\r\n";
    for (const Booking& booking : bookings) {
        if (days.contains(booking_day(booking.record))) append_row(out, booking);
    }
    return out;
}

}  // namespace velmora
