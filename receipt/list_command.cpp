#include "receipt/list_command.h"

#include <string>
#include <string_view>
#include <system_error>

#include "common/cp437.h"
#include "common/errno_text.h"
#include "common/list_marker.h"
#include "platform/program_runner.h"
#include "receipt/main_loop.h"

namespace velmora {
namespace {

constexpr std::string_view tool_name = "zeilex";

// Looks like the printer-error window: something the user has to see.
constexpr std::uint8_t message_attr = 0xE4;
constexpr int message_row = 11;
constexpr int message_col = 10;
constexpr int message_width = 62;
constexpr int text_col = message_col + 3;
constexpr std::size_t text_width = message_width - 6;

// A window with the message and "Bitte eine Taste drücken.", until a key.
void show_tool_message(Toolkit& toolkit, std::string_view first, std::string_view second) {
    toolkit.open_window(message_row, message_col, 5, message_width, message_attr, double_frame,
                        shadow_right_and_below);
    toolkit.print_keep(message_row + 1, text_col, utf8_to_cp437(first).substr(0, text_width));
    toolkit.print_keep(message_row + 2, text_col, utf8_to_cp437(second).substr(0, text_width));
    toolkit.print_keep(message_row + 3, text_col, utf8_to_cp437("Bitte eine Taste drücken."));
    wait_key(toolkit.console());
    toolkit.close_window();
}

}  // namespace

void run_list_tool(ReceiptContext& context) {
    if (!Toolkit::file_exists(context.payer_list_file)) {
        return;
    }
    Toolkit& toolkit = context.toolkit;
    const auto program = find_program(std::string(tool_name));
    if (!program) {
        show_tool_message(toolkit, "Das Listenprogramm zeilex wurde nicht gefunden.", "");
        return;
    }

    Console& console = toolkit.console();
    int status = 0;
    console.suspend();
    try {
        status = run_program(*program,
                             {context.payer_list_file.string(), std::string(list_marker)});
    } catch (const std::system_error& error) {
        console.resume();
        show_tool_message(toolkit, "Das Listenprogramm zeilex kann nicht gestartet werden:",
                          errno_text(error.code().value()));
        return;
    } catch (...) {
        console.resume();
        throw;
    }
    console.resume();
    // The tool's own message went to the terminal it handed back, which the
    // main screen now covers; say at least that the list may be unchanged.
    if (status != 0) {
        show_tool_message(toolkit, "Das Listenprogramm zeilex endete mit einem Fehler.",
                          "Die Liste ist möglicherweise unverändert.");
    }
}

}  // namespace velmora
