#include "receipt/print_command.h"

#include <optional>
#include <string>

#include "receipt/amount_words.h"
#include "receipt/amounts.h"
#include "receipt/archive_copy.h"
#include "receipt/main_loop.h"
#include "receipt/message_window.h"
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

// While the job lasts, Esc typed as the printer takes nothing (or a print
// command does not end) abandons the job at once.
class EscStopsPrinterWaits {
public:
    EscStopsPrinterWaits(PrinterPort& printer, Console& console) : printer_(printer) {
        printer_.stop_waits_when([&console] { return stop_asked(console); });
    }
    ~EscStopsPrinterWaits() { printer_.stop_waits_when({}); }
    EscStopsPrinterWaits(const EscStopsPrinterWaits&) = delete;
    EscStopsPrinterWaits& operator=(const EscStopsPrinterWaits&) = delete;

private:
    PrinterPort& printer_;
};

// The copies and the closing line as one printer job; nothing when the
// printer failed.
std::optional<PrintedCopies> print_job(const ReceiptState& state, ReceiptContext& context) {
    const EscStopsPrinterWaits esc_stops(context.printer, context.toolkit.console());
    try {
        const PrintedCopies copies = print_receipts(state, context);
        // Only a job the port has finished is printed.
        context.printer.end_job();
        return copies;
    } catch (const PrinterFailure& failure) {
        context.last_printer_failure = failure.what();
        close_failed_job(context.printer);
        return std::nullopt;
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
    const std::optional<PrintedCopies> copies = print_job(state, context);
    if (!copies) {
        show_printer_error(context);
        return;
    }
    // The copy for the books comes before the entry; when it is missing the
    // entry is still written, and only then the window says so.
    const std::optional<MissingArchiveCopy> missing = keep_archive_copy(state, context);
    // A stopped print has printed receipts, so it is recorded as well.
    append_payer_entry(state, context.payer_list_file, context.currency);
    if (missing) show_missing_archive_copy(context.toolkit, *missing);
    if (copies->printed < copies->asked) {
        show_message(context.toolkit, form_look,
                     std::to_string(copies->printed) + " von " + std::to_string(copies->asked) +
                         " Quittungen gedruckt.",
                     "Der Druck wurde mit Esc angehalten.");
    }
}

}  // namespace velmora
