#include "receipt/message_window.h"

#include <functional>

#include "common/cp437.h"
#include "common/in_place_rewrite.h"
#include "receipt/main_screen_layout.h"

namespace velmora {
namespace {

using main_screen::message_text_width;
constexpr int message_row = main_screen::message_window.row;
constexpr int message_col = main_screen::message_window.col;
constexpr int message_width =
    static_cast<int>(message_text_width) + 2 * main_screen::message_text_indent;
constexpr int text_col = message_col + main_screen::message_text_indent;

constexpr std::string_view printer_error_text = "      ACHTUNG FEHLER! DRUCKER??";

// Drops one key typed ahead, draws the window, then waits for a key and
// drops it too. The key typed ahead is looked for before the window shows,
// so a key pressed once it shows is never taken for one typed ahead.
void wait_key(Console& console, const std::function<void()>& draw_window) {
    if (console.key_waiting()) console.read_key();
    draw_window();
    console.read_key();
}

}  // namespace

std::vector<std::string> wrapped_lines(const std::string& utf8_text) {
    // Enough for a folder's path; the window stays on the screen.
    constexpr std::size_t most_lines = 6;
    std::string rest = utf8_to_cp437(utf8_text);
    std::vector<std::string> lines;
    while (rest.size() > main_screen::message_text_width && lines.size() + 1 < most_lines) {
        const std::size_t blank = rest.rfind(' ', main_screen::message_text_width);
        const std::size_t end =
            blank == std::string::npos || blank == 0 ? main_screen::message_text_width : blank;
        lines.push_back(cp437_to_utf8(rest.substr(0, end)));
        rest.erase(0, rest[end] == ' ' ? end + 1 : end);
    }
    lines.push_back(cp437_to_utf8(rest));
    return lines;
}

void show_message(Toolkit& toolkit, const MessageLook& look, std::string_view first,
                  std::string_view second) {
    show_message(toolkit, look, {std::string(first), std::string(second)});
}

void show_message(Toolkit& toolkit, const MessageLook& look,
                  const std::vector<std::string>& lines) {
    const int count = static_cast<int>(lines.size());
    wait_key(toolkit.console(), [&] {
        toolkit.open_window({message_row, message_col, count + 3, message_width}, look.window);
        for (int i = 0; i < count; ++i) {
            const std::string line = utf8_to_cp437(lines[static_cast<std::size_t>(i)]);
            toolkit.print_attr(message_row + 1 + i, text_col, line.substr(0, message_text_width),
                               look.text_attr);
        }
        toolkit.print_keep(message_row + 1 + count, text_col,
                           utf8_to_cp437("Bitte eine Taste drücken."));
    });
    toolkit.close_window();
}

void show_untrusted_recovery_files(Toolkit& toolkit) {
    for (const UntrustedRecovery& found : untrusted_recovery_files_found()) {
        show_message(
            toolkit, error_look,
            {"Eine Wiederherstellungsdatei von " + found.owner + " bleibt unbenutzt:",
             found.file.string(), found.owner + " darf die Datei selbst nicht schreiben."});
    }
}

void show_printer_error(ReceiptContext& context) {
    Toolkit& toolkit = context.toolkit;
    wait_key(toolkit.console(), [&] {
        toolkit.open_window(main_screen::printer_error_window, error_look.window);
        toolkit.print_keep(main_screen::printer_error_text.row, main_screen::printer_error_text.col,
                           printer_error_text);
        // The cause below the window and its shadow, in the window's colours;
        // the rebuild after the key draws over it.
        if (!context.last_printer_failure.empty()) {
            const std::string cause = ' ' + utf8_to_cp437(context.last_printer_failure) + ' ';
            const main_screen::Place at = main_screen::printer_error_cause;
            toolkit.print_attr(at.row, at.col,
                               std::string_view(cause).substr(
                                   0, static_cast<std::size_t>(screen_cols - at.col + 1)),
                               error_look.window.attr);
        }
    });
}

}  // namespace velmora
