#pragma once

#include <optional>
#include <string>
#include <vector>

#include "journal/record.h"

namespace velmora {

// What print commands printed but could not write to their files, kept
// until it is written: the payer entries, the letterhead as last printed
// (the settings file's five lines), and what the journal was to say of
// the prints (chained on when they are written).
struct UnwrittenRecords {
    std::vector<std::string> payer_entries;
    std::optional<std::vector<std::string>> letterhead;
    std::vector<Record> journal_records;

    bool empty() const { return payer_entries.empty() && !letterhead && journal_records.empty(); }
};

}  // namespace velmora
