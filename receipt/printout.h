#pragma once

#include <string>
#include <vector>

#include "receipt/layout.h"
#include "receipt/receipt_state.h"
#include "receipt/styled_line.h"

namespace velmora {

// What the books add to a receipt's paper; nothing by default.
struct PaperMarks {
    std::string number;           // "2027-00042"; empty on an unnumbered receipt
    std::string check_code;       // the first 16 hex digits of its journal record's hash
    std::string tax_number;       // CP437; empty: none
    bool small_business = false;  // § 19 UStG: a note instead of net and VAT
    bool cancellation = false;
};

// The 31 lines of one receipt in the layout, from the form's texts, the
// amounts and their words; the three amount lines end in the currency's
// suffix. The marks add the number's line below the title and the tax
// number's below the letterhead. Each line is described once for both
// layouts.
std::vector<StyledLine> receipt_lines(const ReceiptState& state, Layout layout,
                                      const PaperMarks& marks = {});

// Layout A resets the printer after the copies, layout B feeds the page out.
JobEnd job_end(Layout layout);

}  // namespace velmora
