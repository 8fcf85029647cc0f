#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora {

// What print commands printed but could not write to their files, kept
// until it is written: the payer entries, and the letterhead as last
// printed (the settings file's five lines).
struct UnwrittenRecords {
    std::vector<std::string> payer_entries;
    std::optional<std::vector<std::string>> letterhead;

    bool empty() const { return payer_entries.empty() && !letterhead; }
};

}  // namespace velmora
