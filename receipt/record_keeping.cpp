#include "receipt/record_keeping.h"

#include <chrono>
#include <optional>

#include "common/file_error.h"
#include "common/file_lock.h"
#include "common/text_line_file.h"
#include "receipt/main_screen_layout.h"
#include "receipt/message_window.h"
#include "receipt/receipt_journal.h"
#include "receipt/settings.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// How often a file in use is asked for again.
constexpr std::chrono::milliseconds in_use_step{100};
constexpr std::size_t most_cause_lines = 3;

std::optional<fs::path> file_in_use(const ReceiptContext& context) {
    for (const fs::path& file : {context.payer_list_file, context.settings_file}) {
        if (locked_by_another(file)) return file;
    }
    return std::nullopt;
}

// Each cause in lines of the window's width.
void add_causes(std::vector<std::string>& lines, const std::vector<std::string>& causes) {
    for (const std::string& cause : causes) {
        for (std::string& line :
             wrapped(cause, main_screen::message_text_width, most_cause_lines)) {
            lines.push_back(std::move(line));
        }
    }
}

// Writes what is unwritten, each kept until it is written; the causes of
// what still fails.
std::vector<std::string> write_unwritten(UnwrittenRecords& unwritten,
                                         const ReceiptContext& context) {
    std::vector<std::string> causes;
    if (unwritten.letterhead) {
        try {
            save_settings_lines(*unwritten.letterhead, context);
            unwritten.letterhead.reset();
        } catch (const FileError& error) {
            causes.push_back(std::string("Briefkopf: ") + error.what());
        }
    }
    while (!unwritten.journal_records.empty()) {
        try {
            append_to_journal(context, unwritten.journal_records.front());
            unwritten.journal_records.erase(unwritten.journal_records.begin());
        } catch (const FileError& error) {
            causes.push_back(std::string("Journal: ") + error.what());
            break;
        }
    }
    while (!unwritten.payer_entries.empty()) {
        try {
            append_text_line(context.payer_list_file, unwritten.payer_entries.front());
            unwritten.payer_entries.erase(unwritten.payer_entries.begin());
        } catch (const FileError& error) {
            causes.push_back(std::string("Zahlereintrag: ") + error.what());
            break;
        }
    }
    return causes;
}

}  // namespace

bool wait_while_files_in_use(const ReceiptContext& context) {
    std::optional<fs::path> busy = file_in_use(context);
    if (!busy) return true;
    Toolkit& toolkit = context.toolkit;
    Console& console = toolkit.console();
    open_message_window(toolkit, form_look,
                        {"Die Datei " + busy->string() + " ist gerade in Gebrauch",
                         "(ein anderes Programm schreibt sie). Es wird weiter versucht."},
                        "Esc bricht den Druck ab, bevor er beginnt.");
    bool abandoned = false;
    while (busy && !abandoned) {
        console.pause(in_use_step);
        while (console.key_waiting()) {
            if (console.read_key() == Key::character(keys::esc)) abandoned = true;
        }
        busy = file_in_use(context);
    }
    toolkit.close_window();
    return !abandoned;
}

void show_unwritten(Toolkit& toolkit, const std::vector<std::string>& causes) {
    std::vector<std::string> lines{"Gedruckt, aber nicht geschrieben:"};
    add_causes(lines, causes);
    lines.push_back("F3 bietet an, das Fehlende nachzutragen.");
    show_message(toolkit, error_look, lines);
}

bool offer_unwritten_records(ReceiptState& state, const ReceiptContext& context) {
    UnwrittenRecords& unwritten = state.unwritten;
    std::vector<std::string> lines{"Von gedruckten Quittungen fehlt noch:"};
    if (!unwritten.payer_entries.empty()) {
        const std::size_t count = unwritten.payer_entries.size();
        lines.push_back((count == 1 ? std::string("der Zahlereintrag")
                                    : std::to_string(count) + " Zahlereinträge") +
                        " in " + context.payer_list_file.string());
    }
    if (unwritten.letterhead) lines.push_back("der Briefkopf in " + context.settings_file.string());
    if (!unwritten.journal_records.empty()) {
        lines.push_back("der Druckvermerk in " + context.journal_file.string());
    }
    const Key answer = ask(context.toolkit, error_look, lines,
                           "J nachtragen, N neue Quittung drucken, Esc zurück");
    if (answer == Key::character('n') || answer == Key::character('N')) return false;
    if (answer != Key::character('j') && answer != Key::character('J')) return true;
    const std::vector<std::string> causes = write_unwritten(unwritten, context);
    if (causes.empty()) {
        show_message(context.toolkit, form_look, "Nachgetragen.", "");
    } else {
        std::vector<std::string> failed{"Noch immer nicht geschrieben:"};
        add_causes(failed, causes);
        show_message(context.toolkit, error_look, failed);
    }
    return true;
}

}  // namespace velmora
