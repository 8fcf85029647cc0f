#include "receipt/message_window.h"

#include <algorithm>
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

void show_message(Toolkit& toolkit, const MessageLook& look, std::string_view first,
                  std::string_view second) {
    show_message(toolkit, look, {std::string(first), std::string(second)});
}

void open_message_window(Toolkit& toolkit, const MessageLook& look,
                         const std::vector<std::string>& lines, std::string_view last) {
    const int count = static_cast<int>(lines.size());
    toolkit.open_window({message_row, message_col, count + 3, message_width}, look.window);
    for (int i = 0; i < count; ++i) {
        const std::string line = utf8_to_cp437(lines[static_cast<std::size_t>(i)]);
        toolkit.print_attr(message_row + 1 + i, text_col, line.substr(0, message_text_width),
                           look.text_attr);
    }
    toolkit.print_keep(message_row + 1 + count, text_col, utf8_to_cp437(last));
}

void show_message(Toolkit& toolkit, const MessageLook& look,
                  const std::vector<std::string>& lines) {
    ask(toolkit, look, lines, "Bitte eine Taste drücken.");
}

Key ask(Toolkit& toolkit, const MessageLook& look, const std::vector<std::string>& lines,
        std::string_view choices) {
    Console& console = toolkit.console();
    // A key typed ahead is dropped before the window shows, so that a key
    // pressed once it shows is never taken for one typed ahead.
    if (console.key_waiting()) console.read_key();
    open_message_window(toolkit, look, lines, choices);
    const Key answer = console.read_key();
    toolkit.close_window();
    return answer;
}

void show_untrusted_recovery_files(Toolkit& toolkit) {
    for (const UntrustedRecovery& found : untrusted_recovery_files_found()) {
        show_message(
            toolkit, error_look,
            {"Eine Wiederherstellungsdatei von " + found.owner + " bleibt unbenutzt:",
             found.file.string(), found.owner + " darf die Datei selbst nicht schreiben."});
    }
}

void show_printer_error(Toolkit& toolkit, std::string_view failure) {
    using main_screen::printer_error_cause;
    const Rect& box = main_screen::printer_error_window;
    // As far from the right frame as the text is from the left one.
    const int indent = printer_error_cause.col - box.col;
    std::vector<std::string> cause;
    if (!failure.empty()) {
        cause = wrapped(failure,
                        static_cast<std::size_t>(main_screen::printer_error_widest - 2 * indent),
                        main_screen::printer_error_cause_lines);
    }
    int width = box.width;
    for (const std::string& line : cause) {
        width = std::max(width, static_cast<int>(utf8_to_cp437(line).size()) + 2 * indent);
    }
    wait_key(toolkit.console(), [&] {
        toolkit.open_window({box.row, box.col, box.height + static_cast<int>(cause.size()), width},
                            error_look.window);
        toolkit.print_keep(main_screen::printer_error_text.row, main_screen::printer_error_text.col,
                           printer_error_text);
        for (std::size_t i = 0; i < cause.size(); ++i) {
            toolkit.print_keep(printer_error_cause.row + static_cast<int>(i),
                               printer_error_cause.col, utf8_to_cp437(cause[i]));
        }
    });
}

std::vector<std::string> wrapped(std::string_view utf8_text, std::size_t width,
                                 std::size_t most_lines) {
    std::string rest = utf8_to_cp437(utf8_text);
    std::vector<std::string> lines;
    while (rest.size() > width && lines.size() + 1 < most_lines) {
        const std::size_t blank = rest.rfind(' ', width);
        const std::size_t end = blank == std::string::npos || blank == 0 ? width : blank;
        lines.push_back(cp437_to_utf8(rest.substr(0, end)));
        rest.erase(0, rest[end] == ' ' ? end + 1 : end);
    }
    lines.push_back(cp437_to_utf8(rest));
    return lines;
}

}  // namespace velmora
