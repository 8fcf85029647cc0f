#include "journal/journal_reading.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace velmora {
namespace {

std::optional<int> number_at(std::string_view text, std::size_t from, std::size_t size) {
    if (text.size() < from + size) return std::nullopt;
    int value = 0;
    const char* first = text.data() + from;
    const auto [end, error] = std::from_chars(first, first + size, value);
    if (error != std::errc{} || end != first + size) return std::nullopt;
    return value;
}

}  // namespace

std::vector<Booking> bookings_of(const std::vector<std::string>& lines) {
    std::vector<Booking> bookings;
    std::map<std::string, std::size_t> index;  // number or hash, booking
    for (const std::string& line : lines) {
        auto record = Record::parse(line);
        if (!record) continue;
        if (record->is_receipt()) {
            const std::string& number = record->get("number");
            index[number.empty() ? record->get("hash") : number] = bookings.size();
            if (record->kind() == RecordKind::cancellation) {
                const auto original = index.find(record->get("cancels"));
                if (original != index.end()) bookings[original->second].cancelled_by = number;
            }
            bookings.push_back({std::move(*record), std::nullopt, std::nullopt});
        } else if (const auto booking = index.find(record->get("of")); booking != index.end()) {
            bookings[booking->second].outcome = std::move(*record);
        }
    }
    return bookings;
}

bool numbers_receipts(const std::vector<Booking>& bookings) {
    return std::any_of(bookings.begin(), bookings.end(),
                       [](const Booking& b) { return !b.record.get("number").empty(); });
}

int booking_day(const Record& record) {
    const std::string_view date = trimmed_text(record.get("date"));
    const auto day = number_at(date, 0, 2);
    const auto month = number_at(date, 3, 2);
    const auto year = number_at(date, 6, 4);
    if (date.size() == 10 && day && month && year) return *year * 10000 + *month * 100 + *day;
    // The time of printing: 2027-03-07T10:15:00+01:00.
    const std::string_view time = record.get("time");
    const auto printed_year = number_at(time, 0, 4);
    const auto printed_month = number_at(time, 5, 2);
    const auto printed_day = number_at(time, 8, 2);
    if (!printed_year || !printed_month || !printed_day) return 0;
    return *printed_year * 10000 + *printed_month * 100 + *printed_day;
}

std::string_view trimmed_text(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace velmora
