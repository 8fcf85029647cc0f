#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "journal/record.h"
#include "receipt/book_settings.h"
#include "receipt/currency.h"
#include "receipt/receipt_state.h"

namespace velmora {

// Why the receipt of that number cannot be cancelled.
class CancellationRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The receipt record of that number among the journal's lines, when it may
// be cancelled: the folder numbers, the number is a receipt's, it was
// printed and not cancelled yet, nor is its cancellation being printed.
// CancellationRefused saying why not, otherwise.
Record cancellable_receipt(const std::vector<std::string>& journal_lines, std::string_view number,
                           const BookSettings& books);

// The currency the receipt was printed in; CancellationRefused for one
// this program does not know.
Currency currency_of(const Record& original);

// The books for printing the cancellation: the § 19 state of the receipt
// it cancels, whatever the shop's is now, so that it reverses that receipt
// as it was printed.
BookSettings books_for_cancelling(const Record& original, BookSettings books);

// The form of the cancellation: the original's texts, its letterhead,
// amount and rate locked, and "Storno zu NUMBER v. DATE" as the purpose.
void fill_cancellation_form(ReceiptState& state, const Record& original, const Currency& currency);

// After the cancellation is printed the form is an ordinary one again,
// without the cancelled receipt's amount, payer and purpose.
void end_cancellation(ReceiptState& state);

}  // namespace velmora
