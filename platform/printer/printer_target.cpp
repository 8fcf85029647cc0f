#include "platform/printer/printer_target.h"

#include <cerrno>
#include <system_error>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows in one path.
constexpr int most_links = 40;

// The folder as realpath gives it; where a part of it is missing (a USB
// printer's folder while it is unplugged), the rest taken as written.
std::optional<fs::path> real_folder(const fs::path& folder) {
    std::error_code error;
    fs::path real = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, error);
    if (error) {
        errno = error.value();
        return std::nullopt;
    }
    return real;
}

}  // namespace

std::optional<fs::path> resolve_printer_path(const std::string& target) {
    fs::path path = target;
    for (int links = 0; links <= most_links; ++links) {
        const std::optional<fs::path> folder = real_folder(path.parent_path());
        if (!folder) return std::nullopt;
        path = *folder / path.filename();
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
        const fs::path link = fs::read_symlink(path, error);
        if (error) {
            errno = error.value();
            return std::nullopt;
        }
        path = link.is_absolute() ? link : *folder / link;
    }
    errno = ELOOP;
    return std::nullopt;
}

bool lies_under_dev(const fs::path& resolved) {
    auto part = resolved.begin();
    return part != resolved.end() && *part == "/" && ++part != resolved.end() && *part == "dev";
}

}  // namespace velmora
