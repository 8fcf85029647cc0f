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
// the form cancels a receipt. FileError when the journal cannot be
// written: nothing is to be printed then.
JournaledReceipt journal_receipt(const ReceiptState& state, const ReceiptContext& context);

// After the print: its copies and the archive copy, if one was kept; or,
// when no copy went out, the cause. FileError when it cannot be written.
void journal_printed(const ReceiptContext& context, const JournaledReceipt& receipt,
                     std::uint64_t copies, const std::optional<std::filesystem::path>& archive);
void journal_void(const ReceiptContext& context, const JournaledReceipt& receipt,
                  std::string_view cause);

// What the paper carries of the books.
PaperMarks paper_marks(const ReceiptState& state, const ReceiptContext& context,
                       const JournaledReceipt& receipt);

// An amount as the journal writes it: "484.79", "-484.79".
std::string decimal_text(const Money& money);

}  // namespace velmora
