// velmora (layout A) and velmora-b (layout B): the receipt program.
#include <clocale>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "escp/pdf_archive.h"
#include "escp/pdf_printer_port.h"
#include "platform/printer/own_files.h"
#include "platform/printer/printer_settings.h"
#include "platform/terminal/terminal_presenter.h"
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

constexpr std::string_view version = VELMORA_VERSION;

void print_help(velmora::Currency currency) {
    std::cout
        << "Aufruf: " << program_name
        << " [--printer ZIEL] [--currency EUR|DM] [--archive ORDNER]\n"
        << "Schreibt und druckt Quittungen.\n"
        << layout_text << ".\n"
        << "Währung: " << velmora::currency_code(currency) << " (umstellen mit --currency EUR|DM"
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
        << "  --currency EUR  Beträge in Euro, jede Quittung beginnt mit 19 % MwSt;\n"
        << "  --currency DM   Beträge in DM, mit 15 % MwSt. Vorrang vor VELMORA_CURRENCY;\n"
        << "                  ohne beides DM.\n"
        << "  --archive ORDNER\n"
        << "                  legt je Druckauftrag außerdem eine PDF-Kopie in den Ordner,\n"
        << "                  benannt nach Datum, Uhrzeit und Zahler (wie pdf:ORDNER sie\n"
        << "                  zeichnet). Vorrang vor VELMORA_ARCHIVE.\n"
        << "  -h, --help      diese Hilfe\n"
        << "  --version       die Version\n"
        << "\n"
        << "Umgebung:\n"
        << "  VELMORA_PRINTER          Drucker wie --printer\n"
        << "  VELMORA_PRINTER_TIMEOUT  Sekunden, die der Drucker für ein Byte hat (20)\n"
        << "  VELMORA_CURRENCY         Währung wie --currency: EUR oder DM\n"
        << "  VELMORA_ARCHIVE          Ordner für die PDF-Kopien wie --archive\n"
        << "  VELMORA_COLORS=ansi      die 16 Farben des Terminals statt der VGA-Farben\n"
        << "\n"
        << "Dateien im aktuellen Ordner: quittung.dat (Briefkopf, Titel, Ort),\n"
        << "quittung.adr (eine Zeile je Druckauftrag).\n";
}

int usage_error(std::string_view message) {
    std::cerr << program_name << ": " << message << "\n"
              << "Hilfe: " << program_name << " --help\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> printer_option;
    std::optional<std::string> currency_option;
    std::optional<std::string> archive_option;
    bool help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            help = true;
            continue;
        }
        if (argument == "--version") {
            std::cout << program_name << ' ' << version << '\n';
            return 0;
        }
        if (argument == "--printer") {
            if (i + 1 == argc) return usage_error("--printer braucht ein Ziel");
            printer_option = argv[++i];
        } else if (argument.starts_with("--printer=")) {
            printer_option = std::string(argument.substr(std::strlen("--printer=")));
        } else if (argument == "--currency") {
            if (i + 1 == argc) return usage_error("--currency braucht eine Währung: EUR oder DM");
            currency_option = argv[++i];
        } else if (argument.starts_with("--currency=")) {
            currency_option = std::string(argument.substr(std::strlen("--currency=")));
        } else if (argument == "--archive") {
            if (i + 1 == argc) return usage_error("--archive braucht einen Ordner");
            archive_option = argv[++i];
        } else if (argument.starts_with("--archive=")) {
            archive_option = std::string(argument.substr(std::strlen("--archive=")));
        } else {
            return usage_error("unbekanntes Argument: " + std::string(argument));
        }
    }
    velmora::Currency currency = velmora::Currency::dm;
    std::optional<std::filesystem::path> archive_folder;
    try {
        currency = velmora::currency_from_environment(currency_option);
        archive_folder = velmora::archive_folder_from_environment(archive_option);
    } catch (const std::invalid_argument& error) {
        return usage_error(error.what());
    }
    if (help) {
        print_help(currency);
        return 0;
    }

    std::setlocale(LC_ALL, "");
    // A file-size limit makes a write fail instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);

    std::string printer_failure;
    try {
        const velmora::PrinterSettings settings =
            velmora::printer_settings_from_environment(printer_option);
        // Printing into the settings or the payer list would destroy them.
        velmora::refuse_own_files_as_target(
            settings.target, {velmora::settings_file_name, velmora::payer_list_file_name});
        const auto port = velmora::make_printer_port_with_pdf(settings);
        velmora::TerminalPresenter presenter(velmora::color_mode_from_environment());
        velmora::Console console(presenter);
        velmora::Toolkit toolkit(console);
        // With an archive, the print jobs pass through it on their way.
        std::optional<velmora::PdfArchive> archive;
        if (archive_folder) archive.emplace(*port, *archive_folder);
        velmora::PrinterPort& printer = archive ? *archive : *port;
        velmora::ReceiptContext context{toolkit, printer, layout};
        context.currency = currency;
        if (archive) context.archive = &*archive;
        velmora::ReceiptState state;
        velmora::run_receipt_program(state, context);
        printer_failure = context.last_printer_failure;
    } catch (const std::bad_alloc&) {
        // Where a file was being read or written, its FileError says which.
        std::cerr << program_name << ": "
                  << "nicht genug Arbeitsspeicher\n";
        return 1;
    } catch (const std::exception& error) {
        // The presenter is gone by now, so the terminal is ours again.
        std::cerr << program_name << ": " << error.what() << '\n';
        return 1;
    }
    if (!printer_failure.empty()) {
        std::cerr << program_name << ": zuletzt scheiterte der Druck: " << printer_failure << '\n';
    }
    return 0;
}
