#pragma once

#include <filesystem>
#include <string_view>

#include "journal/record.h"
#include "receipt/book_settings.h"
#include "receipt/currency.h"
#include "receipt/receipt_state.h"

namespace velmora {

// The receipt record of that number, when it may be cancelled: the folder
// numbers, the number is a receipt's in the journal, it was printed and
// not cancelled yet. CommandLineError saying why not, otherwise.
Record cancellable_receipt(const std::filesystem::path& journal, std::string_view number,
                           const BookSettings& books);

// The currency the receipt was printed in; CommandLineError for one this
// program does not know.
Currency currency_of(const Record& original);

// The form of the cancellation: the original's texts, its letterhead,
// amount and rate locked, and "Storno zu NUMBER v. DATE" as the purpose.
void fill_cancellation_form(ReceiptState& state, const Record& original, const Currency& currency);

// After the cancellation is printed the form is an ordinary one again,
// without the cancelled receipt's amount, payer and purpose.
void end_cancellation(ReceiptState& state);

}  // namespace velmora
