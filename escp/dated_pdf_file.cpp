#include "escp/dated_pdf_file.h"

#include "common/file_descriptor.h"
#include "common/file_error.h"
#include "common/messages.h"
#include "common/side_file.h"
#include "common/trusted_links.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

namespace velmora {

namespace {

// Far more print commands in one second than a person can give.
constexpr int most_files_per_second = 1000;

[[noreturn]] void fail(const std::filesystem::path& folder, const std::filesystem::path& file,
                       const std::string& cause) {
    throw PdfFileFailure(file, "PDF-Ordner " + folder.string() + ": " + cause);
}

}  // namespace

std::string dated_pdf_file_name(std::time_t when, std::string_view label, int number) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    std::string name = std::string("quittung-") + stamp;
    // Appended piece by piece: GCC 12 warns falsely on "-" + text at -O3.
    if (!label.empty()) {
        name += '-';
        name += label;
    }
    // Number 1 adds nothing, so the first file of a second has the plain name.
    if (number > 1) {
        name += '-';
        name += std::to_string(number);
    }
    return name + ".pdf";
}

std::optional<std::string> pdf_folder_fault(const std::filesystem::path& folder) {
    std::optional<struct stat> place;
    try {
        place = follow_trusted_links(folder);
    } catch (const FileError& refused) {
        return refused.what();
    }
    if (!place) return errno_text(errno);
    if (!S_ISDIR(place->st_mode)) return "ist kein Ordner";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return "Ordner kann nicht beschrieben werden (" + errno_text(errno) + ")";
    }
    return std::nullopt;
}

std::filesystem::path write_dated_pdf_file(const std::filesystem::path& folder, std::time_t when,
                                           std::string_view pdf, std::string_view label) {
    const std::filesystem::path first = folder / dated_pdf_file_name(when, label, 1);
    if (const auto fault = pdf_folder_fault(folder)) fail(folder, first, *fault);
    try {
        // Written whole under a name of its own, removed on every way out,
        // then given the first free name: a kill leaves no half receipt
        // under a receipt's name, and nothing is ever replaced.
        SideFile side(first);
        if (!write_all(side.fd(), pdf) || ::fchmod(side.fd(), new_file_mode(0666)) != 0 ||
            !sync_file(side.fd())) {
            fail(folder, first, errno_text(errno));
        }
        for (int number = 1; number <= most_files_per_second; ++number) {
            const std::filesystem::path file = folder / dated_pdf_file_name(when, label, number);
            if (side.rename_to(file)) return file;
            if (errno != EEXIST) fail(folder, file, errno_text(errno));
        }
    } catch (const FileError& error) {
        fail(folder, first, error.what());
    }
    fail(folder, first, "kein freier Dateiname mehr in dieser Sekunde");
}

}  // namespace velmora
