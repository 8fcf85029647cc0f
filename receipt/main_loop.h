#pragma once

#include <string>

#include "receipt/receipt_context.h"
#include "receipt/receipt_state.h"

namespace velmora {

enum class Command { print, list, end };

// Runs the receipt program from its first main screen until Esc. Gives why
// the printer failed at the run's last print command that failed, to be
// told once the screen is gone; empty when none failed.
std::string run_receipt_program(ReceiptState& state, const ReceiptContext& context);

void build_main_screen(ReceiptState& state, const ReceiptContext& context);
// How the main screen's form is edited: F3 and F4 end it besides Esc, the
// menu line's commands can be clicked, F1 shows the keys.
FormOptions receipt_form_options(const ReceiptContext& context);
Command command_loop(ReceiptState& state, const ReceiptContext& context);
void end_program(const ReceiptContext& context);

}  // namespace velmora
