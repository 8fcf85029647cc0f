#pragma once

#include "common/configuration.h"
#include "escp/printout_pdf.h"
#include "platform/printer/job_archive.h"
#include "platform/printer/printer_port_wrapper.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr std::string_view archive_key = "archive";

// The archive folder in force, nothing when none is set. A CommandLineError
// naming where the value came from for an empty one.
std::optional<std::filesystem::path> archive_folder_from(const Configuration& configuration);

// The letters, digits and dashes of a code page 437 text, as UTF-8, every
// run of other characters one dash between them, at most 20 characters:
// "Müller & Söhne, \"Bau\"" gives "Müller-Söhne-Bau". A "/" or ".." can
// never reach a file name through it.
std::string file_name_label(std::string_view cp437_text);

// A printer port in front of the printer that keeps each job's bytes, and
// on request writes the last job the printer finished as a PDF, rendered
// as the "pdf:FOLDER" target renders it, into the archive folder:
// "quittung-2026-03-07-101500-Erika-Mustermann.pdf" after the clock and
// the payer, "quittung-2026-03-07-101500-2026-00042-Erika-Mustermann.pdf"
// with a number, never over an existing file.
class PdfArchive : public PrinterPortWrapper, public JobArchive {
public:
    using Clock = std::function<std::time_t()>;

    PdfArchive(
        PrinterPort& printer, std::filesystem::path folder,
        Clock clock = [] { return std::time(nullptr); });

    void send(std::string_view bytes) override;
    void end_job() override;
    std::optional<std::filesystem::path> keep_last_job(std::string_view number,
                                                       std::string_view payer) override;

private:
    std::filesystem::path folder_;
    Clock clock_;
    PrintoutPdf printout_;
    std::string job_;
    bool in_job_ = false;
};

}  // namespace velmora
