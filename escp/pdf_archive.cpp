#include "escp/pdf_archive.h"

#include "common/cp437.h"
#include "escp/dated_pdf_file.h"

#include <cctype>
#include <optional>
#include <stdexcept>
#include <utility>

namespace velmora {
namespace {

constexpr std::size_t longest_label = 20;

// The Latin letters of code page 437: ASCII, Ç to Ü, á to Ñ, and ß.
bool is_letter_or_digit(unsigned char byte) {
    if (byte < 0x80) return std::isalnum(byte) != 0;
    return byte <= 0x9A || (byte >= 0xA0 && byte <= 0xA5) || byte == 0xE1;
}

std::filesystem::path folder_named(std::string_view folder) {
    if (folder.empty()) throw std::invalid_argument("erwartet wird ein Ordner");
    return folder;
}

}  // namespace

std::optional<std::filesystem::path> archive_folder_from(const Configuration& configuration) {
    return configuration.get(archive_key, folder_named);
}

std::string file_name_label(std::string_view cp437_text) {
    std::string label;  // still code page 437: one byte a character
    for (const char c : cp437_text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (is_letter_or_digit(byte)) {
            // A dash is added only after a letter or digit, so none leads and none is doubled: "A
            // & B" gives "A-B".
            label += c;
        } else if (!label.empty() && label.back() != '-') {
            label += '-';
        }
    }
    // Cut before the conversion, while a character is one byte, so no UTF-8 sequence is split. The
    // cut can leave a dash at the end, so trailing dashes go afterwards.
    label = label.substr(0, longest_label);
    while (!label.empty() && label.back() == '-') label.pop_back();
    return cp437_to_utf8(label);
}

PdfArchive::PdfArchive(PrinterPort& printer, std::filesystem::path folder, Clock clock)
    : PrinterPortWrapper(printer), folder_(std::move(folder)), clock_(std::move(clock)) {}

void PdfArchive::send(std::string_view bytes) {
    if (!in_job_) job_.clear();
    in_job_ = true;
    job_.append(bytes);
    PrinterPortWrapper::send(bytes);
}

void PdfArchive::end_job() {
    in_job_ = false;
    PrinterPortWrapper::end_job();
}

std::optional<std::filesystem::path> PdfArchive::keep_last_job(std::string_view number,
                                                               std::string_view payer) {
    const std::string job = std::exchange(job_, {});
    const std::time_t when = clock_();
    // The number goes in front of the payer's 20 characters, not into them.
    std::string name_label = file_name_label(number);
    const std::string payer_label = file_name_label(payer);
    if (!name_label.empty() && !payer_label.empty()) name_label += '-';
    name_label += payer_label;
    std::optional<std::string> pdf;
    try {
        pdf = printout_.render(job);
    } catch (const std::runtime_error& error) {
        throw JobArchiveFailure(folder_ / dated_pdf_file_name(when, name_label, 1), error.what());
    }
    if (!pdf) return std::nullopt;
    try {
        return write_dated_pdf_file(folder_, when, *pdf, name_label);
    } catch (const PdfFileFailure& failure) {
        throw JobArchiveFailure(failure.file(), failure.what());
    }
}

}  // namespace velmora
