#pragma once

namespace velmora {

inline constexpr int field_count = 10;

// Receipt form fields by their number, which is also the editing order.
enum Field : int {
    issuer_line1 = 1,
    issuer_line2,
    issuer_line3,
    receipt_title,
    amount_text,
    vat_rate,
    payer,
    purpose,
    place,
    receipt_date,
};

}  // namespace velmora
