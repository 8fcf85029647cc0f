// zeilex: shows a text line file, marks lines, writes the file without them.
#include <array>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/configuration.h"
#include "common/launch_token.h"
#include "common/program_main.h"
#include "listdel/command_tail.h"
#include "listdel/list_tool.h"
#include "platform/process/cleanup_on_signals.h"
#include "platform/process/parent_death.h"
#include "platform/terminal/color_mode.h"
#include "platform/terminal/overlay_presenter.h"
#include "platform/terminal/terminal_presenter.h"

namespace {

// The macro has to be defined when this is compiled and give a constant text.
constexpr std::string_view version = VELMORA_VERSION;

// The keys zeilex takes from the configuration.
constexpr std::array taken_keys{velmora::colors_key};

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
              << "  VELMORA_COLORS=ansi  die 16 Farben des Terminals statt der VGA-Farben\n"
              << "  (auch als colors = ansi in velmora.conf, siehe man 5 velmora.conf)\n";
}

// The colours to draw in. CommandLineError for a configuration file that is
// not read or a value that cannot be used.
velmora::ColorMode configured_colors(const velmora::Configuration& configuration) {
    configuration.refuse_problems();
    return velmora::color_mode_from(configuration);
}

// --help and --version answer whatever the configuration holds, and say
// what keeps zeilex from starting.
void tell_start_problem(const velmora::Configuration& configuration) {
    try {
        configured_colors(configuration);
    } catch (const velmora::CommandLineError& error) {
        std::cerr << "zeilex: " << error.what() << "\nzeilex: so startet zeilex nicht.\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    return velmora::program_main("zeilex", [argc, argv] {
        // Also without a terminal: a signal takes a rewrite's side file along.
        velmora::clean_up_on_ending_signals();
        const std::vector<std::string_view> arguments(argv + 1, argv + argc);
        const velmora::Configuration configuration(taken_keys, velmora::process_config_sources({}));
        // Only alone: with the launch token after it, "--help" is a file name like any other.
        if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
            print_help();
            tell_start_problem(configuration);
            return 0;
        }
        if (arguments.size() == 1 && arguments[0] == "--version") {
            std::cout << "zeilex " << version << '\n';
            tell_start_problem(configuration);
            return 0;
        }
        const std::optional<std::string> file =
            velmora::list_file_name(velmora::command_tail(arguments));
        const velmora::ColorMode colors = configured_colors(configuration);
        if (file) {
            // velmora waits for it; killed, it leaves the terminal to it.
            velmora::hang_up_when_parent_dies();
            velmora::TerminalPresenter presenter(colors);
            velmora::Console console(presenter);
            velmora::edit_list(console, *file);
        } else {
            velmora::OverlayPresenter presenter(colors);
            velmora::Console console(presenter);
            velmora::show_notice(console);
        }
        return 0;
    });
}
