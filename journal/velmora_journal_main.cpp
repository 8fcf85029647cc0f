#include <iostream>

#include "common/program_main.h"
#include "journal/booking_text.h"
#include "journal/csv_export.h"
#include "journal/journal_file.h"
#include "journal/journal_options.h"
#include "journal/verification.h"

namespace {

using namespace velmora;

std::filesystem::path folder_of(const std::filesystem::path& journal) {
    return journal.has_parent_path() ? journal.parent_path() : ".";
}

int verify(const JournalOptions& options) {
    const auto lines = read_journal(options.journal);
    const Verification result = verify_journal(lines, folder_of(options.journal));
    if (result.fault) {
        std::cout << "Fehler: " << fault_text(*result.fault) << '\n';
        return 1;
    }
    std::cout << "ok: " << result.receipts << (result.receipts == 1 ? " Beleg" : " Belege")
              << ", letzte Nummer " << (result.last_number.empty() ? "keine" : result.last_number)
              << '\n';
    return 0;
}

// The paper's code is the first 16 hex digits of its record's hash, so it
// holds against the journal only if that record and every one before it
// are as they were when it was printed.
int verify_code(const JournalOptions& options) {
    const auto lines = read_journal(options.journal);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto record = Record::parse(lines[i]);
        if (!record || !record->is_receipt() || record->get("number") != options.number) continue;
        const Verification head = verify_journal_head(lines, i + 1, folder_of(options.journal));
        if (head.fault) {
            std::cout << "Fehler: " << fault_text(*head.fault) << '\n';
            return 1;
        }
        std::string code = options.code;
        for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (code.size() != check_code_digits || !record->get("hash").starts_with(code)) {
            std::cout << "Fehler: Nr. " << options.number << ": Prüfcode " << options.code
                      << " passt nicht zum Journal (dort " << check_code_of(record->get("hash"))
                      << ")\n";
            return 1;
        }
        std::cout << "ok: Nr. " << options.number << " mit Prüfcode " << code
                  << " stimmt mit dem Journal überein\n";
        return 0;
    }
    std::cout << "Fehler: Nr. " << options.number << " steht nicht im Journal\n";
    return 1;
}

int show(const JournalOptions& options) {
    for (const Booking& booking : bookings_of(read_journal(options.journal))) {
        if (booking.record.get("number") == options.number) {
            std::cout << booking_text(booking);
            return 0;
        }
    }
    std::cerr << "velmora-journal: Nr. " << options.number << " steht nicht im Journal\n";
    return 1;
}

int run(const std::vector<std::string>& arguments) {
    const JournalOptions options = parse_journal_options(arguments);
    switch (options.command) {
        case JournalCommand::help: std::cout << journal_help(); return 0;
        case JournalCommand::version:
            std::cout << "velmora-journal " << VELMORA_VERSION << '\n';
            return 0;
        case JournalCommand::verify: return verify(options);
        case JournalCommand::verify_code: return verify_code(options);
        case JournalCommand::export_csv:
            std::cout << bookings_csv(bookings_of(read_journal(options.journal)), options.days);
            return 0;
        case JournalCommand::show: return show(options);
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return velmora::program_main("velmora-journal", [&arguments] { return run(arguments); });
}
