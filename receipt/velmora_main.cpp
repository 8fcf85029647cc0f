// velmora (layout A) and velmora-b (layout B): the receipt program.
#include <clocale>
#include <csignal>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "escp/pdf_printer_port.h"
#include "platform/printer/own_files.h"
#include "platform/printer/printer_settings.h"
#include "platform/terminal/terminal_presenter.h"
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

void print_help() {
    std::cout
        << "Aufruf: " << program_name << " [--printer ZIEL]\n"
        << "Schreibt und druckt Quittungen.\n"
        << layout_text << ".\n"
        << "\n"
        << "Im Formular: F1 die Tasten, F3 drucken, F4 Liste, Esc Ende. Ein Mausklick auf\n"
        << "<F3> DRUCKEN, <F4> LISTE oder <ESC> ENDE wirkt wie die Taste. Esc während des\n"
        << "Drucks hält ihn nach der Quittung an, die gerade gedruckt wird; nimmt der\n"
        << "Drucker 2 Sekunden lang nichts an, bricht Esc den Druck ab.\n"
        << "Betrag und Datum: . , / gehen zum nächsten Teil; 125.5 ist 125.50,\n"
        << "1.234,56 ist 1234.56, 7.3.95 ist 07.03.1995. Ein Datum, das es nicht gibt\n"
        << "(31.02.), wird nicht gedruckt.\n"
        << "\n"
        << "  --printer ZIEL  Drucker: ein Gerät (/dev/usb/lp0), eine Datei (quittung.prn)\n"
        << "                  oder |BEFEHL (zum Beispiel \"|lp -o raw\");\n"
        << "                  pdf:ORDNER legt je Druckauftrag eine PDF-Datei an,\n"
        << "                  pdf|BEFEHL gibt sie an einen Befehl (zum Beispiel \"pdf|lp\").\n"
        << "                  Vorrang vor VELMORA_PRINTER; ohne beides /dev/lp0.\n"
        << "  -h, --help      diese Hilfe\n"
        << "  --version       die Version\n"
        << "\n"
        << "Umgebung:\n"
        << "  VELMORA_PRINTER          Drucker wie --printer\n"
        << "  VELMORA_PRINTER_TIMEOUT  Sekunden, die der Drucker für ein Byte hat (20)\n"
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
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            print_help();
            return 0;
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
        } else {
            return usage_error("unbekanntes Argument: " + std::string(argument));
        }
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
        velmora::ReceiptContext context{toolkit, *port, layout};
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
