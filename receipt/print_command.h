#pragma once

#include <string>

#include "receipt/currency.h"
#include "receipt/layout.h"
#include "receipt/printer_channel.h"
#include "receipt/printout.h"
#include "receipt/receipt_context.h"
#include "receipt/receipt_state.h"

namespace velmora {

// How a print command ended.
struct PrintResult {
    // Why the printer failed, as the printer-error window shows it; empty
    // when the printer took the job.
    std::string printer_failure;
};

// F3: amounts and words on the form, the copies prompt, the printout, the
// payer-list entry. A printer failure abandons the rest and shows the
// printer-error window; so does Esc while the printer takes nothing. The
// caller rebuilds the main screen afterwards.
PrintResult print_command(ReceiptState& state, const ReceiptContext& context);

// The amounts and their words from one reading of the form, in the
// currency, kept in the state.
void work_out_amounts(ReceiptState& state, const Currency& currency);

// Sends one copy, with what the books add to it.
void print_one_receipt(const ReceiptState& state, Layout layout, PrinterChannel& channel,
                       const PaperMarks& marks = {});

}  // namespace velmora
