#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "journal/journal_file.h"
#include "platform/printer/job_archive.h"
#include "platform/printer/printer_port.h"
#include "receipt/book_settings.h"
#include "receipt/currency.h"
#include "receipt/layout.h"
#include "receipt/today.h"
#include "screen/toolkit.h"

namespace velmora {

inline const std::filesystem::path settings_file_name = "quittung.dat";
inline const std::filesystem::path payer_list_file_name = "quittung.adr";

// What the receipt program's operations work with besides its state; they
// read it and give their results back.
struct ReceiptContext {
    Toolkit& toolkit;
    PrinterPort& printer;
    Layout layout = Layout::a;
    std::filesystem::path settings_file = settings_file_name;
    std::filesystem::path payer_list_file = payer_list_file_name;
    // Today's date as DD.MM.YYYY; the system clock unless a test sets it.
    std::function<std::string()> today_text = system_today_text;
    Currency currency = default_currency;
    // Where each print command leaves a copy for the books; none when null.
    JobArchive* archive = nullptr;
    // The books: the journal beside the payer list, and what they ask of
    // each receipt.
    std::filesystem::path journal_file = journal_file_name;
    BookSettings books{};
};

}  // namespace velmora
