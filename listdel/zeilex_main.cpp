// zeilex: shows a text line file, marks lines, writes the file without them.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/launch_token.h"
#include "common/program_main.h"
#include "listdel/command_tail.h"
#include "listdel/list_tool.h"
#include "platform/process/parent_death.h"
#include "platform/terminal/overlay_presenter.h"
#include "platform/terminal/terminal_presenter.h"

namespace {

constexpr std::string_view version = VELMORA_VERSION;

void print_help() {
    std::cout << "Aufruf: zeilex DATEI " << velmora::launch_token << "\n"
              << "Zeigt die Zeilen einer Textdatei (CP437, CR LF), markiert Zeilen und schreibt\n"
              << "die Datei ohne die markierten Zeilen neu. velmora startet zeilex mit F4 auf\n"
              << "quittung.adr.\n"
              << "\n"
              << "Tasten: Pfeile, Bild auf/ab, Pos1, Ende bewegen; Eingabe markiert eine Zeile\n"
              << "oder nimmt die Markierung zurück; F4 schreibt die Datei sofort; F10 endet und\n"
              << "fragt vorher, ob markierte Zeilen gelöscht werden sollen. Ein Mausklick auf\n"
              << "eine Zeile macht sie zur aktuellen, einer auf <F10>=Ende wirkt wie F10.\n"
              << "\n"
              << "Ohne \"" << velmora::launch_token << "\" nach dem Dateinamen zeigt zeilex nur "
              << "2 Sekunden lang einen Hinweis.\n"
              << "  -h, --help  diese Hilfe\n"
              << "  --version   die Version\n"
              << "\n"
              << "Umgebung:\n"
              << "  VELMORA_COLORS=ansi  die 16 Farben des Terminals statt der VGA-Farben\n";
}

}  // namespace

int main(int argc, char** argv) {
    return velmora::program_main("zeilex", [argc, argv] {
        const std::vector<std::string_view> arguments(argv + 1, argv + argc);
        // Only alone: with the launch token after it, "--help" is a file name like any other.
        if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
            print_help();
            return 0;
        }
        if (arguments.size() == 1 && arguments[0] == "--version") {
            std::cout << "zeilex " << version << '\n';
            return 0;
        }
        const std::optional<std::string> file =
            velmora::list_file_name(velmora::command_tail(arguments));
        if (file) {
            // velmora waits for it; killed, it leaves the terminal to it.
            velmora::hang_up_when_parent_dies();
            velmora::TerminalPresenter presenter(velmora::color_mode_from_environment());
            velmora::Console console(presenter);
            velmora::edit_list(console, *file);
        } else {
            velmora::OverlayPresenter presenter(velmora::color_mode_from_environment());
            velmora::Console console(presenter);
            velmora::show_notice(console);
        }
        return 0;
    });
}
