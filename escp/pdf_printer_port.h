#pragma once

#include "platform/printer/printer_port.h"
#include "platform/printer/printer_settings.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace velmora {

// "pdf:FOLDER" or "pdf|COMMAND".
bool is_pdf_target(std::string_view target);

// The FOLDER of a "pdf:FOLDER" target; nothing for any other.
std::optional<std::filesystem::path> pdf_target_folder(std::string_view target);

// Collects a print job's bytes and, at end_job(), renders them as the
// dot-matrix printer prints them (A4) into a PDF: "pdf:FOLDER" writes it
// as a new file in that existing folder, "pdf|COMMAND" pipes it to the
// command through /bin/sh -c like the "|command" target. A job without a
// printed character gives no PDF. A font that is missing, a PDF that
// cannot be drawn or written, a command that fails: PrinterFailure.
// std::invalid_argument with a German message for an empty folder or
// command.
std::unique_ptr<PrinterPort> make_pdf_printer_port(const PrinterSettings& settings);

// The printer port for any target: the PDF targets above, all others
// through make_printer_port.
std::unique_ptr<PrinterPort> make_printer_port_with_pdf(const PrinterSettings& settings);

}  // namespace velmora
