#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_descriptor.h"
#include "common/file_lock.h"
#include "journal/receipt_number.h"
#include "journal/record.h"

namespace velmora {

// The journal's name in the working folder, beside the payer list.
inline constexpr std::string_view journal_file_name = "quittung.jnl";

// The journal's lines without their line ends, a last line without one
// included. FileError when it cannot be read.
std::vector<std::string> read_journal(const std::filesystem::path& journal);

// The journal open and locked for appending, for as long as it lives: the
// lock is held for a record or two, never while paper is printed, so no
// terminal waits for another's print. Each record is one write at the end,
// flushed before append returns, so a kill at any moment leaves the old
// records exactly or the old ones and the whole new one.
class JournalWriter {
public:
    // Opens and locks the journal, creating a missing one with the group
    // and mode of `model` (the payer list), or of the folder where that is
    // setgid, so that every clerk who may write one may write the other.
    // An append a power failure cut short is cut off. FileError when the
    // journal cannot be opened for appending or its last line is no record.
    JournalWriter(const std::filesystem::path& journal, const std::filesystem::path& model);

    // Whether any record has a number: numbering, once begun, stays on.
    bool numbered() const;
    // The number after the series' last one, from 1 in a new year.
    ReceiptNumber next_number(std::string_view prefix, int year) const;
    // The journal's lines as read under the lock, without their line ends.
    std::vector<std::string> lines() const;

    // Seals the record onto the chain and writes it; its hash. FileError
    // when it cannot be written whole, the journal then as it was.
    std::string append(Record record);

private:
    // The records from the newest back, until `done` says so.
    template <typename Done>
    void scan_back(Done done) const;

    std::filesystem::path journal_;
    LockedFile fd_;
    std::string content_;
    std::string last_hash_;
};

}  // namespace velmora
