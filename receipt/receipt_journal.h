#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "journal/record.h"
#include "receipt/printout.h"
#include "receipt/receipt_context.h"
#include "receipt/receipt_state.h"

namespace velmora {

// The receipt as the journal holds it, once written.
struct JournaledReceipt {
    std::string number;  // empty when the folder does not number
    std::string hash;

    // What a printed or void record names it by.
    const std::string& reference() const { return number.empty() ? hash : number; }
};

// Opens and locks the journal, takes the folder's next number when it
// numbers (under the same lock), and writes the receipt's record with all
// it prints; the lock goes before any paper is used. A cancellation while
// the form cancels a receipt, CancellationRefused when that receipt is no
// longer cancellable. FileError when the journal cannot be written:
// nothing is to be printed then.
JournaledReceipt journal_receipt(const ReceiptState& state, const ReceiptContext& context);

// What became of the print: printed with its copies and the archive copy,
// if one was kept; or void with the cause when no copy went out.
Record outcome_record(const JournaledReceipt& receipt, std::uint64_t copies,
                      const std::optional<std::filesystem::path>& archive, std::string_view cause);

// Chains the record onto the journal under its lock. FileError when it
// cannot be written.
void append_to_journal(const ReceiptContext& context, Record record);

// What the paper carries of the books.
PaperMarks paper_marks(const ReceiptState& state, const ReceiptContext& context,
                       const JournaledReceipt& receipt);

// An amount as the journal writes it: "484.79", "-484.79".
std::string decimal_text(const Money& money);

}  // namespace velmora
