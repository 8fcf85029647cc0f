#pragma once

#include <cstdint>

namespace velmora {

// The amounts of one receipt, in whole pfennigs but the whole DM: net and
// VAT always add up to the gross amount.
struct Amounts {
    std::int64_t whole_amount = 0;  // DM
    std::int64_t gross_amount = 0;
    std::int64_t net_amount = 0;
    std::int64_t vat_amount = 0;
};

}  // namespace velmora
