#include "platform/printer/own_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>
#include <stdexcept>

#include "common/file_descriptor.h"
#include "common/messages.h"
#include "common/trusted_links.h"
#include "platform/printer/printer_target.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

bool same_file(const fs::path& resolved_target, const fs::path& own) {
    // Where the file exists, by device and inode, so that a hard link counts too.
    const FileDescriptor existing(open_file(own, O_PATH));
    if (existing.get() >= 0) return is_file_named(existing.get(), resolved_target);
    const std::optional<fs::path> own_place = resolve_printer_path(own.string());
    return own_place && *own_place == resolved_target;
}

}  // namespace

void refuse_own_files_as_target(const std::string& target, const std::vector<fs::path>& own_files) {
    if (target.starts_with('|')) return;
    follow_trusted_links(target);
    // A target that cannot be resolved fails when a job starts, saying why.
    const std::optional<fs::path> resolved = resolve_printer_path(target);
    if (!resolved) return;
    // A device or FIFO is a printer, whatever else leads to it.
    struct stat existing {};
    if (::stat(resolved->c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) return;
    for (const fs::path& own : own_files) {
        if (same_file(*resolved, own)) {
            throw std::invalid_argument(printer_target_text(target, " " + own_file_refusal(own)));
        }
    }
}

std::optional<fs::path> own_file_opened(int fd, const std::vector<fs::path>& own_files) {
    for (const fs::path& own : own_files) {
        if (is_file_named(fd, own)) return own;
    }
    return std::nullopt;
}

std::string own_file_refusal(const fs::path& own) {
    return "ist dieselbe Datei wie " + own.string() + "; dorthin wird nicht gedruckt.";
}

}  // namespace velmora
