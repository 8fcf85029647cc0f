#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// A record that does not hold: its line (from 1), its number if it has
// one, and what is wrong, in German.
struct JournalFault {
    std::size_t line = 0;
    std::string number;
    std::string what;
};

struct Verification {
    std::size_t receipts = 0;           // receipts and cancellations
    std::string last_number;            // empty when none is numbered
    std::optional<JournalFault> fault;  // the first, when one is found
};

// Recomputes every hash, follows the chain from the first record, checks
// the numbers of each series and that every receipt was printed or voided,
// and re-reads each archive copy a record names (a relative name is taken
// from `folder`). Stops at the first record that does not hold.
Verification verify_journal(const std::vector<std::string>& lines,
                            const std::filesystem::path& folder);

// The first `line_count` lines checked as verify_journal checks them, save
// for the receipts whose print is still to be recorded.
Verification verify_journal_head(const std::vector<std::string>& lines, std::size_t line_count,
                                 const std::filesystem::path& folder);

// How a fault is told: "Zeile 5, Nr. 2027-00003: WHAT".
std::string fault_text(const JournalFault& fault);

}  // namespace velmora
