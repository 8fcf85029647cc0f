#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "receipt/form_field.h"
#include "receipt/receipt_amounts.h"

namespace velmora {

// What lives for the whole run of the receipt program.
struct ReceiptState {
    // The receipt form as edit_form takes it; index 0 is field 1.
    std::vector<std::int16_t> rows = std::vector<std::int16_t>(field_count);
    std::vector<std::int16_t> cols = std::vector<std::int16_t>(field_count);
    std::vector<std::string> masks = std::vector<std::string>(field_count);
    std::vector<std::string> values = std::vector<std::string>(field_count);
    std::int16_t current_field = amount_text;

    Amounts amounts;
    std::string amount_words;

    std::string& field(Field f) { return values[static_cast<std::size_t>(f - 1)]; }
    const std::string& field(Field f) const { return values[static_cast<std::size_t>(f - 1)]; }
};

}  // namespace velmora
