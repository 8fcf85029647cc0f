#include "journal/verification.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "journal/receipt_number.h"
#include "journal/record.h"
#include "journal/sha256.h"

namespace velmora {
namespace {

// Where each series stands: its year and last serial, and what was used.
struct SeriesState {
    int year = 0;
    int serial = 0;
    std::set<std::pair<int, int>> used;
};

class JournalCheck {
public:
    JournalCheck(const std::vector<std::string>& lines, const std::filesystem::path& folder)
        : folder_(folder) {
        for (const std::string& line : lines) records_.push_back(Record::parse(line));
        for (std::size_t i = 0; i < records_.size(); ++i) {
            if (records_[i]) line_of_hash_.emplace(records_[i]->get("hash"), i);
        }
    }

    Verification run(std::size_t line_count, bool pending_counts) {
        for (std::size_t i = 0; i < line_count && !result_.fault; ++i) check_line(i);
        if (pending_counts && !result_.fault && !pending_.empty()) {
            const auto first =
                std::min_element(pending_.begin(), pending_.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
            fail(first->second, "Beleg ohne Druckvermerk (weder gedruckt noch ungültig vermerkt)");
        }
        return result_;
    }

private:
    const std::string& hash_at(std::size_t i) const {
        static const std::string start(chain_start);
        return i == 0 ? start : records_[i - 1]->get("hash");
    }

    void fail(std::size_t i, std::string what) {
        const auto& record = records_[i];
        result_.fault = JournalFault{
            i + 1, record && record->is_receipt() ? record->get("number") : "", std::move(what)};
    }

    void check_line(std::size_t i) {
        const auto& record = records_[i];
        if (!record || record->computed_hash() != record->get("hash")) {
            fail(i, "Eintrag verändert (Prüfsumme stimmt nicht)");
            return;
        }
        if (!check_chain(i)) return;
        if (record->is_receipt()) {
            check_receipt(i, *record);
        } else {
            check_outcome(i, *record);
        }
    }

    // Whether the record follows the one before it; if not, what happened.
    bool check_chain(std::size_t i) {
        const std::string& expected = hash_at(i);
        const std::string& prev = records_[i]->get("prev");
        if (prev == expected) return true;
        const auto found = line_of_hash_.find(prev);
        if (found != line_of_hash_.end() && found->second > i) {
            fail(i, "Eintrag nicht an seinem Platz (Reihenfolge vertauscht)");
        } else if (i >= 1 && prev == hash_at(i - 1)) {
            fail(i - 1, "Eintrag eingefügt");
        } else if (i + 1 < records_.size() && records_[i + 1] &&
                   records_[i + 1]->get("prev") == expected) {
            fail(i, "Eintrag eingefügt");
        } else {
            fail(i, "davor fehlt ein Eintrag");
        }
        return false;
    }

    void check_receipt(std::size_t i, const Record& record) {
        ++result_.receipts;
        const std::string& text = record.get("number");
        pending_.emplace(text.empty() ? record.get("hash") : text, i);
        if (text.empty()) {
            if (!result_.last_number.empty()) fail(i, "Beleg ohne Nummer, obwohl nummeriert wird");
            return;
        }
        const auto number = parse_receipt_number(text);
        if (!number) {
            fail(i, "keine Belegnummer");
            return;
        }
        SeriesState& series = series_[number->prefix];
        const int expected = series.year == number->year ? series.serial + 1 : 1;
        if (series.used.contains({number->year, number->serial})) {
            fail(i, "Nummer doppelt vergeben");
        } else if (number->year < series.year) {
            fail(i, "Nummer aus einem früheren Jahr (nach " + result_.last_number + ")");
        } else if (number->serial != expected) {
            fail(i, "Nummer übersprungen (erwartet " +
                        format_receipt_number({number->prefix, number->year, expected}) + ")");
        }
        series.used.insert({number->year, number->serial});
        series.year = number->year;
        series.serial = number->serial;
        result_.last_number = text;
        if (record.kind() == RecordKind::receipt) {
            cancellable_.insert(text);
        } else {
            check_cancellation(i, record);
        }
    }

    // Only a receipt can be cancelled, and only once.
    void check_cancellation(std::size_t i, const Record& record) {
        const std::string& original = record.get("cancels");
        if (cancellable_.erase(original) == 0) {
            fail(i, "storniert keinen offenen Beleg (" + original + ")");
        }
        cancelling_[record.get("number")] = original;
    }

    void check_outcome(std::size_t i, const Record& record) {
        const auto pending = pending_.find(record.get("of"));
        if (pending == pending_.end()) {
            fail(i, "Vermerk zu keinem offenen Beleg (" + record.get("of") + ")");
            return;
        }
        pending_.erase(pending);
        // A cancellation that was never printed cancels nothing.
        const auto cancelling = cancelling_.find(record.get("of"));
        if (cancelling != cancelling_.end()) {
            if (record.kind() == RecordKind::void_print) cancellable_.insert(cancelling->second);
            cancelling_.erase(cancelling);
        }
        if (record.kind() == RecordKind::printed && !record.get("archive").empty()) {
            check_archive_copy(i, record);
        }
    }

    void check_archive_copy(std::size_t i, const Record& record) {
        const std::filesystem::path copy = folder_ / record.get("archive");
        const auto sha = sha256_of_file(copy);
        if (!sha) {
            fail(i, "Archivkopie " + record.get("archive") + " fehlt oder ist nicht lesbar");
        } else if (*sha != record.get("archive_sha256")) {
            fail(i, "Archivkopie " + record.get("archive") + " verändert");
        }
    }

    std::filesystem::path folder_;
    std::vector<std::optional<Record>> records_;
    std::unordered_map<std::string, std::size_t> line_of_hash_;
    std::map<std::string, SeriesState> series_;
    std::map<std::string, std::size_t> pending_;     // receipt's number or hash, its line
    std::set<std::string> cancellable_;              // numbered receipts not cancelled
    std::map<std::string, std::string> cancelling_;  // a cancellation's number, the original's
    Verification result_;
};

}  // namespace

Verification verify_journal(const std::vector<std::string>& lines,
                            const std::filesystem::path& folder) {
    return JournalCheck(lines, folder).run(lines.size(), true);
}

Verification verify_journal_head(const std::vector<std::string>& lines, std::size_t line_count,
                                 const std::filesystem::path& folder) {
    return JournalCheck(lines, folder).run(line_count, false);
}

std::string fault_text(const JournalFault& fault) {
    std::string text = "Zeile " + std::to_string(fault.line);
    if (!fault.number.empty()) text += ", Nr. " + fault.number;
    return text + ": " + fault.what;
}

}  // namespace velmora
