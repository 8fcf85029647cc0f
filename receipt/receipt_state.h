#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/printer/printer_port.h"
#include "receipt/today.h"
#include "screen/toolkit.h"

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

enum class Layout { a, b };

// The amounts of one receipt at the widths the shown cents depend on: the
// values read and the factor are 32-bit, the derived amounts 64-bit.
struct Amounts {
    float vat_factor = 0;
    float whole_amount = 0;
    float gross_amount = 0;
    double net_amount = 0;
    double vat_amount = 0;
};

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

// What the receipt program's operations work with besides its state.
struct ReceiptContext {
    Toolkit& toolkit;
    PrinterPort& printer;
    Layout layout = Layout::a;
    std::filesystem::path settings_file = "quittung.dat";
    std::filesystem::path payer_list_file = "quittung.adr";
    // Today's date as DD.MM.YYYY; the system clock unless a test sets it.
    std::function<std::string()> today_text = system_today_text;
    // Why the last print command failed: shown below the printer-error
    // window, and told again after the screen is gone.
    std::string last_printer_failure{};
};

}  // namespace velmora
