#include "escp/dated_pdf_file.h"

#include "common/cleanup_list.h"
#include "common/file_descriptor.h"
#include "common/messages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
    if (number > 1) {
        name += '-';
        name += std::to_string(number);
    }
    return name + ".pdf";
}

std::optional<std::string> pdf_folder_fault(const std::filesystem::path& folder) {
    struct stat place {};
    if (::stat(folder.c_str(), &place) != 0) return errno_text(errno);
    if (!S_ISDIR(place.st_mode)) return "ist kein Ordner";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return "Ordner kann nicht beschrieben werden (" + errno_text(errno) + ")";
    }
    return std::nullopt;
}

std::filesystem::path write_dated_pdf_file(const std::filesystem::path& folder, std::time_t when,
                                           std::string_view pdf, std::string_view label) {
    const std::filesystem::path first = folder / dated_pdf_file_name(when, label, 1);
    if (const auto fault = pdf_folder_fault(folder)) fail(folder, first, *fault);

    for (int number = 1; number <= most_files_per_second; ++number) {
        const std::filesystem::path file = folder / dated_pdf_file_name(when, label, number);
        FileDescriptor fd(open_file(file, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0666));
        if (fd.get() < 0 && errno == EEXIST) continue;
        if (fd.get() < 0) fail(folder, file, errno_text(errno));
        // Ours, made a moment ago: no half receipt stays, not even when a
        // signal ends the program during the write.
        CleanupEntry removed_on_signal = CleanupEntry::remove_file(file.c_str());
        if (!write_all(fd.get(), pdf) || !sync_file(fd.get()) || !fd.close()) {
            const int error = errno;
            ::unlink(file.c_str());
            fail(folder, file, errno_text(error));
        }
        return file;
    }
    fail(folder, first, "kein freier Dateiname mehr in dieser Sekunde");
}

}  // namespace velmora
