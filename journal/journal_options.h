#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "journal/csv_export.h"

namespace velmora {

enum class JournalCommand { help, version, verify, verify_code, export_csv, show };

// What velmora-journal was asked to do.
struct JournalOptions {
    JournalCommand command = JournalCommand::help;
    std::filesystem::path journal;  // the working folder's when not given
    std::string number;             // verify --code, show
    std::string code;               // verify --code
    DayRange days;                  // export
};

// CommandLineError, in German, for a command line it cannot take.
JournalOptions parse_journal_options(const std::vector<std::string>& arguments);

std::string journal_help();

}  // namespace velmora
