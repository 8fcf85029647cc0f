#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/file_identity.h"
#include "journal/record.h"
#include "receipt/form_field.h"
#include "receipt/receipt_amounts.h"
#include "receipt/unwritten_records.h"
#include "screen/toolkit.h"

namespace velmora {

// What lives for the whole run of the receipt program.
struct ReceiptState {
    // The receipt form as edit_form takes it; index 0 is field 1.
    std::vector<FormField> form = std::vector<FormField>(field_count);
    int current_field = amount_text;

    Amounts amounts;
    std::string amount_words;
    // The number of the receipt printed last, shown on the form.
    std::string last_number;
    // The receipt the form cancels until the cancellation is printed; none
    // for an ordinary receipt.
    std::optional<Record> cancelled;

    // Printed, but not yet in the payer list or the settings file.
    UnwrittenRecords unwritten;
    // The settings file the letterhead was last read from.
    std::optional<FileIdentity> settings_read;

    std::string& field(Field f) { return form[static_cast<std::size_t>(f - 1)].value; }
    const std::string& field(Field f) const { return form[static_cast<std::size_t>(f - 1)].value; }
};

}  // namespace velmora
