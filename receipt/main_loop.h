#pragma once

#include <cstdint>
#include <functional>

#include "receipt/receipt_context.h"
#include "receipt/receipt_state.h"

namespace velmora {

enum class Command { print, list, end };

// Runs the receipt program from its first main screen until Esc.
void run_receipt_program(ReceiptState& state, ReceiptContext& context);

void build_main_screen(ReceiptState& state, ReceiptContext& context);
Command command_loop(ReceiptState& state, ReceiptContext& context);
void end_program(ReceiptContext& context);

// The printer-error window, the cause of the failure below it, and a key;
// the caller then rebuilds the main screen.
void show_printer_error(ReceiptContext& context);

// Drops one key typed ahead, draws the window, then waits for a key and
// drops it too. The key typed ahead is looked for before the window shows,
// so a key pressed once it shows is never taken for one typed ahead.
void wait_key(Console& console, const std::function<void()>& draw_window);

void set_cursor(Console& console, std::int16_t on);

}  // namespace velmora
