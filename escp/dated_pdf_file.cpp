#include "escp/dated_pdf_file.h"

#include "common/errno_text.h"
#include "common/file_descriptor.h"
#include "platform/printer/printer_port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace velmora {

namespace {

// Far more print commands in one second than a person can give.
constexpr int most_files_per_second = 1000;

[[noreturn]] void fail(const std::filesystem::path& folder, const std::string& cause) {
    throw PrinterFailure("PDF-Ordner " + folder.string() + ": " + cause);
}

std::string file_name(std::time_t when, int number) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    std::string name = std::string("quittung-") + stamp;
    if (number > 1) {
        name += '-';  // appended: GCC 12 warns falsely on "-" + text at -O3
        name += std::to_string(number);
    }
    return name + ".pdf";
}

}  // namespace

std::filesystem::path write_dated_pdf_file(const std::filesystem::path& folder, std::time_t when,
                                           std::string_view pdf) {
    struct stat place {};
    if (::stat(folder.c_str(), &place) != 0) fail(folder, errno_text(errno));
    if (!S_ISDIR(place.st_mode)) fail(folder, "ist kein Ordner");

    for (int number = 1; number <= most_files_per_second; ++number) {
        const std::filesystem::path file = folder / file_name(when, number);
        FileDescriptor fd(open_file(file, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0666));
        if (fd.get() < 0 && errno == EEXIST) continue;
        if (fd.get() < 0) fail(folder, errno_text(errno));

        if (!write_all(fd.get(), pdf) || !sync_file(fd.get()) || !fd.close()) {
            const int error = errno;
            ::unlink(file.c_str());  // ours, made a moment ago: no half receipt stays
            fail(folder, errno_text(error));
        }
        return file;
    }
    fail(folder, "kein freier Dateiname mehr in dieser Sekunde");
}

}  // namespace velmora
