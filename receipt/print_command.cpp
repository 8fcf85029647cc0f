#include "receipt/print_command.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/cp437.h"
#include "common/file_error.h"
#include "receipt/amount_words.h"
#include "receipt/amounts.h"
#include "receipt/amounts_shown.h"
#include "receipt/archive_copy.h"
#include "receipt/copies_prompt.h"
#include "receipt/escp_encoder.h"
#include "receipt/message_window.h"
#include "receipt/payer_list.h"
#include "receipt/printout.h"
#include "receipt/record_keeping.h"
#include "receipt/settings.h"

namespace velmora {
namespace {

// Takes every key typed meanwhile, without waiting; true if one was Esc.
bool stop_asked(Console& console) {
    bool stop = false;
    while (console.key_waiting()) {
        if (console.read_key() == Key::character(keys::esc)) stop = true;
    }
    return stop;
}

// How many copies were asked for at the prompt and how many were printed,
// and why the letterhead could not be saved after one.
struct PrintedCopies {
    std::uint64_t asked = 0;
    std::uint64_t printed = 0;
    std::optional<std::string> letterhead_failure;
};

// Esc in the window that said a file is in use: nothing was printed.
struct Abandoned {};

// The copies prompt, every copy with the settings saved after it, and the
// closing printer line (also after no copy). Esc typed while the copies
// print stops after the copy being sent; other keys typed then are
// dropped. PrinterFailure abandons the rest. A letterhead that cannot be
// saved is not tried again for the later copies.
std::variant<PrintedCopies, Abandoned> print_receipts(const ReceiptState& state,
                                                      const ReceiptContext& context) {
    PrintedCopies copies{copy_count(read_copies_input(context.toolkit)), 0, {}};
    // Found before paper is used; the files are not held while copies print.
    if (!wait_while_files_in_use(context)) return Abandoned{};
    PrinterChannel channel(context.printer);
    Console& console = context.toolkit.console();
    while (copies.printed < copies.asked) {
        print_one_receipt(state, context.layout, channel);
        if (!copies.letterhead_failure) {
            try {
                save_settings(state, context);
            } catch (const FileError& failure) {
                copies.letterhead_failure = failure.what();
            }
        }
        ++copies.printed;
        // Also after the last copy: an Esc meant for the print must not end the program.
        if (stop_asked(console)) break;
    }
    channel.send_item(escp_job_end(job_end(context.layout)));
    channel.end_line();
    return copies;
}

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

// The copies and the closing line as one printer job, or why the printer
// failed.
std::variant<PrintedCopies, Abandoned, PrintResult> print_job(const ReceiptState& state,
                                                              const ReceiptContext& context) {
    const EscStopsPrinterWaits esc_stops(context.printer, context.toolkit.console());
    try {
        const auto copies = print_receipts(state, context);
        if (std::holds_alternative<Abandoned>(copies)) return Abandoned{};
        // Only a job the port has finished is printed.
        context.printer.end_job();
        return std::get<PrintedCopies>(copies);
    } catch (const PrinterFailure& failure) {
        close_failed_job(context.printer);
        return PrintResult{failure.what()};
    } catch (...) {
        close_failed_job(context.printer);
        throw;
    }
}

}  // namespace

PrintResult print_command(ReceiptState& state, const ReceiptContext& context) {
    if (!state.unwritten.empty() && offer_unwritten_records(state, context)) return {};
    work_out_amounts(state, context.currency);
    show_amounts(context.toolkit.console(), state.amounts, state.amount_words);
    const auto job = print_job(state, context);
    if (const auto* failed = std::get_if<PrintResult>(&job)) {
        show_printer_error(context.toolkit, failed->printer_failure);
        return *failed;
    }
    if (std::holds_alternative<Abandoned>(job)) return {};
    const PrintedCopies& copies = std::get<PrintedCopies>(job);
    // A printed receipt is never dropped from the records: what cannot be
    // written is kept, named in a window, and offered again at F3.
    std::vector<std::string> unwritten;
    if (copies.letterhead_failure) {
        state.unwritten.letterhead = settings_lines(state);
        unwritten.push_back("Briefkopf: " + *copies.letterhead_failure);
    } else if (copies.printed > 0) {
        state.unwritten.letterhead.reset();  // saved anew
    }
    // The copy for the books comes before the entry; when it is missing the
    // entry is still written, and only then the window says so.
    const std::optional<MissingArchiveCopy> missing = keep_archive_copy(state, context);
    // A stopped print has printed receipts, so it is recorded as well.
    try {
        append_payer_entry(state, context.payer_list_file);
    } catch (const FileError& failure) {
        state.unwritten.payer_entries.push_back(payer_entry(state));
        unwritten.push_back(std::string("Zahlereintrag: ") + failure.what());
    }
    if (missing && unwritten.empty()) show_missing_archive_copy(context.toolkit, *missing);
    if (missing && !unwritten.empty()) {
        unwritten.push_back("Archivkopie " + missing->file.filename().string() + ": " +
                            missing->cause);
    }
    if (!unwritten.empty()) show_unwritten(context.toolkit, unwritten);
    if (copies.printed < copies.asked) {
        show_message(context.toolkit, form_look,
                     std::to_string(copies.printed) + " von " + std::to_string(copies.asked) +
                         " Quittungen gedruckt.",
                     "Der Druck wurde mit Esc angehalten.");
    }
    return {};
}

void work_out_amounts(ReceiptState& state, const Currency& currency) {
    state.amounts = compute_amounts(state.field(amount_text), state.field(vat_rate), currency);
    state.amount_words =
        spell_amount(state.amounts.gross.whole_units()) + utf8_to_cp437(currency.words_suffix);
}

void print_one_receipt(const ReceiptState& state, Layout layout, PrinterChannel& channel) {
    for (const StyledLine& line : receipt_lines(state, layout)) {
        for (const std::string& item : escp_items(line)) channel.send_item(item);
        channel.end_line();
    }
}

}  // namespace velmora
