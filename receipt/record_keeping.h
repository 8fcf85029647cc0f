#pragma once

#include <string>
#include <vector>

#include "receipt/receipt_context.h"
#include "receipt/receipt_state.h"

namespace velmora {

// Before a copy is printed: while another program holds the payer list or
// the settings file, a window says so and it is asked again; false when
// Esc abandons the print there.
bool wait_while_files_in_use(const ReceiptContext& context);

// The window that names what a print command printed but could not write,
// with the causes, and says that F3 offers to write it.
void show_unwritten(Toolkit& toolkit, const std::vector<std::string>& causes);

// F3 while records are unwritten: offers to write them without printing.
// False when a new receipt is to be printed instead; true when the print
// command ends here (written, or Esc).
bool offer_unwritten_records(ReceiptState& state, const ReceiptContext& context);

}  // namespace velmora
