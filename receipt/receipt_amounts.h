#pragma once

namespace velmora {

// The amounts of one receipt at the widths the shown cents depend on: the
// values read and the factor are 32-bit, the derived amounts 64-bit.
struct Amounts {
    float vat_factor = 0;
    float whole_amount = 0;
    float gross_amount = 0;
    double net_amount = 0;
    double vat_amount = 0;
};

}  // namespace velmora
