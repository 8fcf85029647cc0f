#include "receipt/list_command.h"

#include <string>
#include <string_view>
#include <system_error>

#include "common/file_exists.h"
#include "common/launch_token.h"
#include "common/messages.h"
#include "platform/process/program_runner.h"
#include "receipt/message_window.h"

namespace velmora {
namespace {

constexpr std::string_view tool_name = "zeilex";

// The tool's failures look like the printer-error window: something the
// user has to see.
void show_tool_message(Toolkit& toolkit, std::string_view first, std::string_view second) {
    show_message(toolkit, error_look, first, second);
}

}  // namespace

void run_list_tool(const ReceiptContext& context) {
    if (!file_exists(context.payer_list_file)) {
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
        status =
            run_program(*program, {context.payer_list_file.string(), std::string(launch_token)});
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
