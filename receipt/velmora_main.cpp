// velmora (layout A) and velmora-b (layout B): the receipt program.
#include <getopt.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/configuration.h"
#include "common/cp437.h"
#include "common/file_error.h"
#include "common/program_main.h"
#include "escp/dated_pdf_file.h"
#include "escp/pdf_archive.h"
#include "escp/pdf_printer_port.h"
#include "journal/journal_file.h"
#include "journal/journal_reading.h"
#include "platform/printer/own_files.h"
#include "platform/printer/printer_settings.h"
#include "platform/process/cleanup_on_signals.h"
#include "platform/terminal/color_mode.h"
#include "platform/terminal/terminal_presenter.h"
#include "receipt/book_settings.h"
#include "receipt/cancellation.h"
#include "receipt/currency.h"
#include "receipt/main_loop.h"

namespace {

#ifdef VELMORA_LAYOUT_B
constexpr velmora::Layout layout = velmora::Layout::b;
constexpr std::string_view program_name = "velmora-b";
constexpr std::string_view layout_text = "Drucklayout B: Normalschrift, am Ende ein Seitenvorschub";
#else
constexpr velmora::Layout layout = velmora::Layout::a;
constexpr std::string_view program_name = "velmora";
constexpr std::string_view layout_text =
    "Drucklayout A: Briefkopf in Schmalschrift, am Ende ein Drucker-Reset";
#endif

constexpr std::string_view version_text = VELMORA_VERSION;

// The help's lines of --currency, one for each currency, and what wins.
std::string currency_option_help() {
    std::string lines;
    for (const velmora::Currency& currency : velmora::known_currencies) {
        std::string option = "  --currency " + std::string(currency.code);
        option.resize(std::max<std::size_t>(option.size() + 1, 18), ' ');
        lines += option + "Beträge in " + std::string(currency.name) +
                 ", jede Quittung beginnt mit " + std::string(currency.default_vat_rate) +
                 " % MwSt;\n";
    }
    return lines + "                  Vorrang vor VELMORA_CURRENCY; ohne beides " +
           std::string(velmora::default_currency.code) + ".\n";
}

void print_help(const velmora::Currency& currency) {
    const std::string codes = velmora::currency_codes(velmora::known_currencies, "|", "|");
    std::cout
        << "Aufruf: " << program_name << " [--printer ZIEL] [--currency " << codes
        << "] [--archive ORDNER] [--settings]\n"
        << "       " << program_name << " --cancel NUMMER\n"
        << "Schreibt und druckt Quittungen.\n"
        << layout_text << ".\n"
        << "Währung: " << currency.code << " (umstellen mit --currency " << codes
        << " oder VELMORA_CURRENCY).\n"
        << "\n"
        << "Im Formular: F1 die Tasten, F3 drucken, F4 Liste, Esc Ende. Ein Mausklick auf\n"
        << "<F3> DRUCKEN, <F4> LISTE oder <ESC> ENDE wirkt wie die Taste. Esc während des\n"
        << "Drucks hält ihn nach der Quittung an, die gerade gedruckt wird; nimmt der\n"
        << "Drucker 2 Sekunden lang nichts an, bricht Esc den Druck ab.\n"
        << "Tippen ersetzt den Text des Felds, in das man eben kam; nach einer Cursortaste\n"
        << "ändert es ihn. Betrag und Datum: . , / gehen zum nächsten Teil;\n"
        << "125.5 ist 125.50, 1.234,56 ist 1234.56, 7.3.95 ist 07.03.1995. Eine sechste\n"
        << "Stelle vor dem Punkt, ein zweites Komma und ein - nicht vor dem Betrag\n"
        << "klingeln. Ein Datum, das es nicht gibt (31.02.) oder vor 1900 liegt, wird\n"
        << "nicht gedruckt.\n"
        << "Der Ziffernblock tippt mit.\n"
        << "\n"
        << "  --printer ZIEL  Drucker: ein Gerät (/dev/usb/lp0), eine Datei (quittung.prn)\n"
        << "                  oder |BEFEHL (zum Beispiel \"|lp -o raw\");\n"
        << "                  pdf:ORDNER legt je Druckauftrag eine PDF-Datei an,\n"
        << "                  pdf|BEFEHL gibt sie an einen Befehl (zum Beispiel \"pdf|lp\").\n"
        << "                  Vorrang vor VELMORA_PRINTER; ohne beides /dev/lp0.\n"
        << currency_option_help() << "  --archive ORDNER\n"
        << "                  legt je Druckauftrag außerdem eine PDF-Kopie in den Ordner,\n"
        << "                  benannt nach Datum, Uhrzeit und Zahler (wie pdf:ORDNER sie\n"
        << "                  zeichnet). Vorrang vor VELMORA_ARCHIVE.\n"
        << "  --settings      zeigt jede Einstellung, die gilt, und woher sie kommt\n"
        << "  --cancel NUMMER storniert die Quittung dieser Nummer mit einer eigenen\n"
        << "                  Quittung (nur mit numbering = yes)\n"
        << "  -h, --help      diese Hilfe\n"
        << "  --version       die Version\n"
        << "\n"
        << "Konfigurationsdatei velmora.conf (man 5 velmora.conf): Zeilen SCHLÜSSEL = WERT\n"
        << "mit printer, printer-timeout, currency, archive und colors, dazu für die\n"
        << "Bücher numbering, series-prefix, kleinunternehmer und tax-number, gelesen aus\n"
        << "/etc/velmora/, ~/.config/velmora/ und dem aktuellen Ordner; die Umgebung hat\n"
        << "Vorrang vor den Dateien, die Optionen vor beiden.\n"
        << "\n"
        << "Umgebung:\n"
        << "  VELMORA_PRINTER          Drucker wie --printer\n"
        << "  VELMORA_PRINTER_TIMEOUT  Sekunden, die der Drucker für ein Byte hat (20)\n"
        << "  VELMORA_CURRENCY         Währung wie --currency: "
        << velmora::currency_codes(velmora::known_currencies, ", ", " oder ") << "\n"
        << "  VELMORA_ARCHIVE          Ordner für die PDF-Kopien wie --archive\n"
        << "  VELMORA_COLORS=ansi      die 16 Farben des Terminals statt der VGA-Farben\n"
        << "\n"
        << "Dateien im aktuellen Ordner: quittung.dat (Briefkopf, Titel, Ort),\n"
        << "quittung.adr (eine Zeile je Druckauftrag), quittung.jnl (das Journal jeder\n"
        << "Quittung, geprüft mit velmora-journal).\n";
}

// The keys velmora takes from the configuration.
constexpr std::array taken_keys{
    velmora::printer_key,       velmora::printer_timeout_key, velmora::currency_key,
    velmora::archive_key,       velmora::colors_key,          velmora::numbering_key,
    velmora::series_prefix_key, velmora::small_business_key,  velmora::tax_number_key};

struct Options {
    // By the name of their key: {"printer", "|lp"}.
    std::map<std::string, std::string, std::less<>> settings;
    bool help = false;
    bool version = false;
    bool show_settings = false;
    std::optional<std::string> cancel;  // the number of the receipt to cancel
};

// The command line as getopt_long reads it, in order: --version ends the
// reading at once, and a "--" is refused like any other stray argument.
Options read_options(int argc, char** argv) {
    enum : int {
        printer = 'p',
        currency = 'c',
        archive = 'a',
        version = 'v',
        settings = 's',
        cancel = 'x'
    };
    static const option long_options[] = {{"printer", required_argument, nullptr, printer},
                                          {"currency", required_argument, nullptr, currency},
                                          {"archive", required_argument, nullptr, archive},
                                          {"settings", no_argument, nullptr, settings},
                                          {"cancel", required_argument, nullptr, cancel},
                                          {"help", no_argument, nullptr, 'h'},
                                          {"version", no_argument, nullptr, version},
                                          {nullptr, 0, nullptr, 0}};
    using velmora::CommandLineError;
    Options options;
    opterr = 0;
    for (;;) {
        const int at = std::max(optind, 1);
        const int got = getopt_long(argc, argv, "-:h", long_options, nullptr);
        if (got == -1) {
            if (optind > at && std::string_view(argv[optind - 1]) == "--") {
                throw CommandLineError("unbekanntes Argument: --");
            }
            if (optind < argc)
                throw CommandLineError("unbekanntes Argument: " + std::string(argv[optind]));
            return options;
        }
        switch (got) {
            case printer: options.settings[std::string(velmora::printer_key)] = optarg; break;
            case currency: options.settings[std::string(velmora::currency_key)] = optarg; break;
            case archive: options.settings[std::string(velmora::archive_key)] = optarg; break;
            case settings: options.show_settings = true; break;
            case cancel: options.cancel = optarg; break;
            case 'h': options.help = true; break;
            case version: options.version = true; return options;
            case ':':
                if (optopt == printer) throw CommandLineError("--printer braucht ein Ziel");
                if (optopt == cancel) throw CommandLineError("--cancel braucht eine Belegnummer");
                if (optopt == currency) {
                    throw CommandLineError(
                        "--currency braucht eine Währung: " +
                        velmora::currency_codes(velmora::known_currencies, ", ", " oder "));
                }
                throw CommandLineError("--archive braucht einen Ordner");
            case 1: throw CommandLineError("unbekanntes Argument: " + std::string(optarg));
            default: throw CommandLineError("unbekanntes Argument: " + std::string(argv[at]));
        }
    }
}

// What the program starts with, read from the configuration.
struct StartSettings {
    velmora::Currency currency;
    std::optional<std::filesystem::path> archive_folder;
    velmora::PrinterSettings printer;
    velmora::ColorMode colors;
    velmora::BookSettings books;
};

void refuse_faulty_folder(const velmora::Configuration& configuration, std::string_view key,
                          const std::optional<std::filesystem::path>& folder) {
    if (!folder || folder->empty()) return;
    if (const auto fault = velmora::pdf_folder_fault(*folder)) {
        configuration.refuse(key, "PDF-Ordner " + folder->string() + ": " + *fault);
    }
}

// CommandLineError for the first value that cannot be used, naming where
// it came from.
StartSettings start_settings(const velmora::Configuration& configuration) {
    StartSettings start{
        velmora::currency_from(configuration), velmora::archive_folder_from(configuration),
        velmora::printer_settings_from(configuration), velmora::color_mode_from(configuration),
        velmora::book_settings_from(configuration)};
    // Printing into the settings, the payer list or the journal would destroy them.
    start.printer.own_files = {velmora::settings_file_name, velmora::payer_list_file_name,
                               velmora::journal_file_name};
    try {
        velmora::refuse_own_files_as_target(start.printer.target, start.printer.own_files);
    } catch (const std::invalid_argument& error) {
        configuration.refuse(velmora::printer_key, error.what());
    }
    // A folder missing at the start is a mistyped setting; one that goes
    // away later still gets its window at the print.
    refuse_faulty_folder(configuration, velmora::archive_key, start.archive_folder);
    refuse_faulty_folder(configuration, velmora::printer_key,
                         velmora::pdf_target_folder(start.printer.target));
    return start;
}

// Why the program would not start with this configuration; nothing when it would.
std::optional<std::string> start_problem(const velmora::Configuration& configuration) {
    if (!configuration.problems().empty()) return configuration.problems().front();
    try {
        start_settings(configuration);
    } catch (const velmora::CommandLineError& error) {
        return error.what();
    }
    return std::nullopt;
}

// Whether the folder's journal numbers its receipts already, whatever
// numbering says: a journal that cannot be read is told of at the start.
bool journal_numbers() {
    try {
        return velmora::numbers_receipts(
            velmora::bookings_of(velmora::read_journal(velmora::journal_file_name)));
    } catch (const velmora::FileError&) {
        return false;
    }
}

// The answers that do not start the program: they are given whatever the
// configuration holds, and say what keeps it from starting.
int answer(const Options& options, const velmora::Configuration& configuration) {
    const std::optional<std::string> problem = start_problem(configuration);
    if (options.version) {
        std::cout << program_name << ' ' << version_text << '\n';
    } else if (options.show_settings) {
        std::cout << "Einstellungen von " << program_name << ":\n" << configuration.report();
        if (journal_numbers()) {
            std::cout << "Das Journal " << velmora::journal_file_name
                      << " hat nummerierte Quittungen: es wird weiter nummeriert.\n";
        }
    } else {
        velmora::Currency currency = velmora::default_currency;
        try {
            currency = velmora::currency_from(configuration);
        } catch (const velmora::CommandLineError&) {
            // told below
        }
        print_help(currency);
    }
    if (problem) {
        std::cerr << program_name << ": " << *problem << "\n"
                  << program_name << ": so startet " << program_name << " nicht.\n";
    }
    return 0;
}

int run(int argc, char** argv) {
    velmora::clean_up_on_ending_signals();
    const Options options = read_options(argc, argv);
    const velmora::Configuration configuration(taken_keys,
                                               velmora::process_config_sources(options.settings));
    if (options.version || options.help || options.show_settings) {
        return answer(options, configuration);
    }
    configuration.refuse_problems();
    StartSettings start = start_settings(configuration);
    // A cancellation is of a receipt in the journal, in its currency.
    std::optional<velmora::Record> cancelled;
    if (options.cancel) {
        try {
            cancelled = velmora::cancellable_receipt(
                velmora::read_journal(velmora::journal_file_name), *options.cancel, start.books);
            start.currency = velmora::currency_of(*cancelled);
            start.books = velmora::books_for_cancelling(*cancelled, start.books);
        } catch (const velmora::CancellationRefused& refused) {
            throw velmora::CommandLineError("--cancel " + *options.cancel + ": " + refused.what());
        }
    }
    std::unique_ptr<velmora::PrinterPort> port;
    try {
        port = velmora::make_printer_port_with_pdf(start.printer);
    } catch (const std::invalid_argument& error) {
        configuration.refuse(velmora::printer_key, error.what());
    }
    std::string printer_failure;
    velmora::UnwrittenRecords unwritten;
    {
        velmora::TerminalPresenter presenter(start.colors);
        velmora::Console console(presenter);
        velmora::Toolkit toolkit(console);
        // With an archive, the print jobs pass through it on their way.
        std::optional<velmora::PdfArchive> archive;
        if (start.archive_folder) archive.emplace(*port, *start.archive_folder);
        velmora::PrinterPort& printer = archive ? *archive : *port;
        velmora::ReceiptContext context{toolkit, printer, layout};
        context.currency = start.currency;
        context.books = start.books;
        if (archive) context.archive = &*archive;
        velmora::ReceiptState state;
        state.cancelled = cancelled;
        printer_failure = velmora::run_receipt_program(state, context);
        unwritten = state.unwritten;
    }
    if (!printer_failure.empty()) {
        std::cerr << program_name << ": zuletzt scheiterte der Druck: " << printer_failure << '\n';
    }
    // Printed but never written: said where it is not lost with the screen.
    for (const std::string& entry : unwritten.payer_entries) {
        std::cerr << program_name << ": nicht in " << velmora::payer_list_file_name.string()
                  << " eingetragen: " << velmora::cp437_to_utf8(entry) << '\n';
    }
    if (unwritten.letterhead) {
        std::cerr << program_name << ": Briefkopf nicht in " << velmora::settings_file_name.string()
                  << " gespeichert\n";
    }
    for (const velmora::Record& record : unwritten.journal_records) {
        std::cerr << program_name << ": nicht in " << velmora::journal_file_name
                  << " vermerkt: " << record.line() << '\n';
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return velmora::program_main(program_name, [argc, argv] { return run(argc, argv); });
}
