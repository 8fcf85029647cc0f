#pragma once

#include <vector>

#include "receipt/layout.h"
#include "receipt/receipt_state.h"
#include "receipt/styled_line.h"

namespace velmora {

// The 31 lines of one receipt in the layout, from the form's texts, the
// amounts and their words; the three amount lines end in the currency's
// suffix. Each line is described once for both layouts.
std::vector<StyledLine> receipt_lines(const ReceiptState& state, Layout layout);

// Layout A resets the printer after the copies, layout B feeds the page out.
JobEnd job_end(Layout layout);

}  // namespace velmora
