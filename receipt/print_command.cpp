#include "receipt/print_command.h"

#include <optional>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/file_error.h"
#include "receipt/amount_words.h"
#include "receipt/amounts.h"
#include "receipt/amounts_shown.h"
#include "receipt/archive_copy.h"
#include "receipt/cancellation.h"
#include "receipt/copies_prompt.h"
#include "receipt/escp_encoder.h"
#include "receipt/main_screen_layout.h"
#include "receipt/message_window.h"
#include "receipt/payer_list.h"
#include "receipt/printout.h"
#include "receipt/receipt_journal.h"
#include "receipt/record_keeping.h"
#include "receipt/settings.h"

namespace velmora {
namespace {

// Esc typed since the print began. It stops the print after the copy being
// sent and abandons a wait that is a hang, also one that comes after it:
// when it was typed, a moment before the printer stopped taking or a
// moment after, makes no difference.
class StopRequest {
public:
    explicit StopRequest(Console& console) : console_(console) {}

    // Takes every key typed meanwhile, without waiting; other keys are dropped.
    bool asked() {
        while (console_.key_waiting()) {
            if (console_.read_key() == Key::character(keys::esc)) asked_ = true;
        }
        return asked_;
    }

private:
    Console& console_;
    bool asked_ = false;
};

// How many copies were asked for at the prompt and how many were printed,
// and why the letterhead could not be saved after one.
struct PrintedCopies {
    std::uint64_t asked = 0;
    std::uint64_t printed = 0;
    std::optional<std::string> letterhead_failure{};
};

// Every copy asked for with the settings saved after it (a cancellation
// keeps the letterhead of the receipt it cancels out of them), and the
// closing printer line (also after no copy). Esc typed while the copies
// print stops after the copy being sent; other keys typed then are
// dropped. PrinterFailure abandons the rest. A letterhead that cannot be
// saved is not tried again for the later copies. `copies` counts the
// copies printed as they go.
void print_receipts(const ReceiptState& state, const ReceiptContext& context,
                    const PaperMarks& marks, PrintedCopies& copies, StopRequest& stop) {
    PrinterChannel channel(context.printer);
    while (copies.printed < copies.asked) {
        print_one_receipt(state, context.layout, channel, marks);
        if (!state.cancelled && !copies.letterhead_failure) {
            try {
                save_settings(state, context);
            } catch (const FileError& failure) {
                copies.letterhead_failure = failure.what();
            }
        }
        ++copies.printed;
        // Also after the last copy: an Esc meant for the print must not end the program.
        if (stop.asked()) break;
    }
    channel.send_item(escp_job_end(job_end(context.layout)));
    channel.end_line();
}

// Ends the job after a failure: whatever the port says now, the job has
// failed already.
void close_failed_job(PrinterPort& printer) {
    try {
        printer.end_job();
    } catch (const PrinterFailure&) {
    }
}

// While the job lasts, Esc abandons it once the printer has taken nothing
// (or a print command has not ended) for so long that it hangs.
class EscStopsPrinterWaits {
public:
    EscStopsPrinterWaits(PrinterPort& printer, StopRequest& stop) : printer_(printer) {
        printer_.stop_waits_when([&stop] { return stop.asked(); });
    }
    ~EscStopsPrinterWaits() { printer_.stop_waits_when({}); }
    EscStopsPrinterWaits(const EscStopsPrinterWaits&) = delete;
    EscStopsPrinterWaits& operator=(const EscStopsPrinterWaits&) = delete;

private:
    PrinterPort& printer_;
};

// The copies and the closing line as one printer job; how it ended.
PrintResult print_job(const ReceiptState& state, const ReceiptContext& context,
                      const PaperMarks& marks, PrintedCopies& copies) {
    StopRequest stop(context.toolkit.console());
    const EscStopsPrinterWaits esc_stops(context.printer, stop);
    try {
        print_receipts(state, context, marks, copies, stop);
        // Only a job the port has finished is printed.
        context.printer.end_job();
        return {};
    } catch (const PrinterFailure& failure) {
        close_failed_job(context.printer);
        return PrintResult{failure.what()};
    } catch (...) {
        close_failed_job(context.printer);
        throw;
    }
}

// A journal that cannot be written: the window names it and the cause.
void show_journal_failure(Toolkit& toolkit, const FileError& error, std::string_view consequence) {
    std::vector<std::string> lines{"Das Journal kann nicht geschrieben werden:"};
    for (std::string& line :
         wrapped(error.what(), main_screen::message_text_width, main_screen::message_cause_lines)) {
        lines.push_back(std::move(line));
    }
    lines.emplace_back(consequence);
    show_message(toolkit, error_look, lines);
}

// What became of the print, in the journal: its copies, or void when none
// went out. A record that cannot be written is kept for the next F3 to
// offer; the cause, to be named in a window.
std::optional<std::string> journal_outcome(ReceiptState& state, const ReceiptContext& context,
                                           const JournaledReceipt& receipt,
                                           const PrintedCopies& copies,
                                           const std::optional<std::filesystem::path>& archive,
                                           std::string_view cause) {
    Record outcome = outcome_record(receipt, copies.printed, archive, cause);
    try {
        append_to_journal(context, outcome);
        return std::nullopt;
    } catch (const FileError& error) {
        state.unwritten.journal_records.push_back(std::move(outcome));
        return std::string("Journal: ") + error.what();
    }
}

// More than a small-amount invoice may be (§ 33 UStDV): 250 euros.
bool beyond_small_amount(const Money& gross) {
    constexpr std::int64_t small_amount_cents = 25000;
    return gross.currency.code == currencies::euro.code && gross.minor_units > small_amount_cents;
}

// A cancellation prints its amounts and words as negative.
void cancel_amounts(ReceiptState& state) {
    for (Money* money : {&state.amounts.gross, &state.amounts.net, &state.amounts.vat}) {
        money->minor_units = -money->minor_units;
    }
    state.amounts.amount_text = amount_picture(state.amounts.gross);
    state.amount_words = "MINUS " + state.amount_words;
}

}  // namespace

PrintResult print_command(ReceiptState& state, const ReceiptContext& context) {
    if (!state.unwritten.empty() && offer_unwritten_records(state, context)) return {};
    work_out_amounts(state, context.currency);
    if (state.cancelled) cancel_amounts(state);
    show_amounts(context.toolkit.console(), state.amounts, state.amount_words,
                 context.books.small_business ? VatShown::no : VatShown::yes);
    PrintedCopies copies{copy_count(read_copies_input(context.toolkit)), 0};
    // Found before paper is used; the files are not held while copies print.
    if (!wait_while_files_in_use(context)) return {};
    // The record comes before any paper: a journal that cannot take it
    // stops the print.
    std::optional<JournaledReceipt> journaled;
    if (copies.asked > 0) {
        try {
            journaled = journal_receipt(state, context);
        } catch (const FileError& error) {
            show_journal_failure(context.toolkit, error, "Es wurde nichts gedruckt.");
            return {};
        } catch (const CancellationRefused& refused) {
            show_message(
                context.toolkit, error_look,
                {"Die Quittung " + state.cancelled->get("number") + " lässt sich nicht stornieren:",
                 refused.what(), "Es wurde nichts gedruckt."});
            end_cancellation(state);
            return {};
        }
    }
    const PaperMarks marks = journaled ? paper_marks(state, context, *journaled) : PaperMarks{};
    PrintResult printed;
    try {
        printed = print_job(state, context, marks, copies);
    } catch (const std::exception& error) {
        if (journaled) {
            journal_outcome(state, context, *journaled, copies, std::nullopt, error.what());
        }
        throw;
    }
    if (!printed.printer_failure.empty()) {
        if (journaled) {
            if (const auto missing = journal_outcome(state, context, *journaled, copies,
                                                     std::nullopt, printed.printer_failure)) {
                show_unwritten(context.toolkit, {*missing});
            }
        }
        // A cancellation of which a copy went out has cancelled its receipt.
        if (state.cancelled && copies.printed > 0) end_cancellation(state);
        show_printer_error(context.toolkit, printed.printer_failure);
        return printed;
    }
    // The copy for the books comes before the entry; when it is missing the
    // entry is still written, and only then the window says so.
    const ArchiveCopy archive = keep_archive_copy(state, context, marks.number);
    // A printed receipt is never dropped from the records: what cannot be
    // written is kept, named in a window, and offered again at F3.
    std::vector<std::string> unwritten;
    if (copies.letterhead_failure) {
        state.unwritten.letterhead = settings_lines(state);
        unwritten.push_back("Briefkopf: " + *copies.letterhead_failure);
    } else if (copies.printed > 0 && !state.cancelled) {
        state.unwritten.letterhead.reset();  // saved anew
    }
    // A stopped print has printed receipts, so it is recorded as well.
    try {
        append_payer_entry(state, context.payer_list_file);
    } catch (const FileError& failure) {
        state.unwritten.payer_entries.push_back(payer_entry(state));
        unwritten.push_back(std::string("Zahlereintrag: ") + failure.what());
    }
    if (journaled) {
        if (const auto missing =
                journal_outcome(state, context, *journaled, copies, archive.kept, "")) {
            unwritten.push_back(*missing);
        }
        if (!journaled->number.empty()) state.last_number = journaled->number;
        if (state.cancelled && copies.printed > 0) end_cancellation(state);
    }
    if (archive.missing && unwritten.empty()) {
        show_missing_archive_copy(context.toolkit, *archive.missing);
    }
    if (archive.missing && !unwritten.empty()) {
        unwritten.push_back("Archivkopie " + archive.missing->file.filename().string() + ": " +
                            archive.missing->cause);
    }
    if (!unwritten.empty()) show_unwritten(context.toolkit, unwritten);
    if (copies.printed < copies.asked) {
        show_message(context.toolkit, form_look,
                     std::to_string(copies.printed) + " von " + std::to_string(copies.asked) +
                         " Quittungen gedruckt.",
                     "Der Druck wurde mit Esc angehalten.");
    }
    if (copies.printed > 0 && beyond_small_amount(state.amounts.gross) &&
        context.books.tax_number.empty()) {
        show_message(context.toolkit, form_look,
                     "Über 250 EUR ist dies keine Kleinbetragsrechnung;",
                     "eine Rechnung nennt die Steuernummer (tax-number).");
    }
    return {};
}

void work_out_amounts(ReceiptState& state, const Currency& currency) {
    state.amounts = compute_amounts(state.field(amount_text), state.field(vat_rate), currency);
    state.amount_words =
        spell_amount(state.amounts.gross.whole_units()) + utf8_to_cp437(currency.words_suffix);
}

void print_one_receipt(const ReceiptState& state, Layout layout, PrinterChannel& channel,
                       const PaperMarks& marks) {
    for (const StyledLine& line : receipt_lines(state, layout, marks)) {
        for (const std::string& item : escp_items(line)) channel.send_item(item);
        channel.end_line();
    }
}

}  // namespace velmora
