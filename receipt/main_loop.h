#pragma once

#include "receipt/receipt_context.h"
#include "receipt/receipt_state.h"

namespace velmora {

enum class Command { print, list, end };

// Runs the receipt program from its first main screen until Esc.
void run_receipt_program(ReceiptState& state, ReceiptContext& context);

void build_main_screen(ReceiptState& state, ReceiptContext& context);
// How the main screen's form is edited: F3 and F4 end it besides Esc, the
// menu line's commands can be clicked, F1 shows the keys.
FormOptions receipt_form_options(ReceiptContext& context);
Command command_loop(ReceiptState& state, ReceiptContext& context);
void end_program(ReceiptContext& context);

}  // namespace velmora
