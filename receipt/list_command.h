#pragma once

#include "receipt/receipt_context.h"

namespace velmora {

// F4: starts the list tool on the payer list, if there is one, and waits
// for it. The caller rebuilds the main screen afterwards.
void run_list_tool(const ReceiptContext& context);

}  // namespace velmora
