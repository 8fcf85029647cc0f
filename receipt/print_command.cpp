#include "receipt/print_command.h"

#include "receipt/amount_words.h"
#include "receipt/amounts.h"
#include "receipt/main_loop.h"
#include "receipt/payer_list.h"
#include "receipt/printout.h"

namespace velmora {
namespace {

// Ends the job after a failure: whatever the port says now, the job has
// failed already.
void close_failed_job(PrinterPort& printer) {
    try {
        printer.end_job();
    } catch (const PrinterFailure&) {
    }
}

// The copies and the closing line as one printer job; false when the
// printer failed.
bool print_job(const ReceiptState& state, ReceiptContext& context) {
    try {
        print_receipts(state, context);
        // Only a job the port has finished is printed.
        context.printer.end_job();
        return true;
    } catch (const PrinterFailure& failure) {
        context.last_printer_failure = failure.what();
        close_failed_job(context.printer);
        return false;
    } catch (...) {
        close_failed_job(context.printer);
        throw;
    }
}

}  // namespace

void print_command(ReceiptState& state, ReceiptContext& context) {
    Console& console = context.toolkit.console();
    compute_amounts(state, console);
    spell_amount(state, console);
    if (!print_job(state, context)) {
        show_printer_error(context);
        return;
    }
    append_payer_entry(state, context.payer_list_file);
}

}  // namespace velmora
