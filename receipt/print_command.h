#pragma once

#include "receipt/receipt_context.h"
#include "receipt/receipt_state.h"

namespace velmora {

// F3: amounts and words on the form, the copies prompt, the printout, the
// payer-list entry. A printer failure abandons the rest and shows the
// printer-error window; so does Esc while the printer takes nothing. The
// caller rebuilds the main screen afterwards.
void print_command(ReceiptState& state, ReceiptContext& context);

}  // namespace velmora
