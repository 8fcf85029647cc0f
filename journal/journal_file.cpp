#include "journal/journal_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/file_error.h"
#include "common/file_lock.h"

namespace velmora {
namespace {

std::string read_all(int fd, const std::filesystem::path& journal) {
    std::string content;
    if (!read_to_end(fd, content)) throw_read_error(journal, errno);
    return content;
}

// The mode and group a new journal is given, where they are not the
// system's default.
struct NewFileAccess {
    mode_t mode = 0;
    gid_t group = static_cast<gid_t>(-1);
};

std::optional<NewFileAccess> access_like(const std::filesystem::path& model,
                                         const std::filesystem::path& journal) {
    struct stat status;
    if (::stat(model.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        return NewFileAccess{status.st_mode & 0666, status.st_gid};
    }
    const std::filesystem::path folder =
        journal.parent_path().empty() ? "." : journal.parent_path();
    if (::stat(folder.c_str(), &status) == 0 && (status.st_mode & S_ISGID) != 0) {
        // The group comes with the folder; its clerks may write as it says.
        return NewFileAccess{status.st_mode & 0666, static_cast<gid_t>(-1)};
    }
    return std::nullopt;
}

// Makes a missing journal; another terminal making it first is as good.
void create_journal(const std::filesystem::path& journal, const std::filesystem::path& model) {
    const FileDescriptor fd(open_file(journal, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666));
    if (fd.get() < 0) {
        if (errno == EEXIST) return;
        if (errno == EACCES || errno == EROFS) throw_folder_error(journal, errno);
        throw_write_error(journal, errno);
    }
    if (const auto access = access_like(model, journal)) {
        // A group the user is not in stays the folder's: no reason to stop.
        if (access->group != static_cast<gid_t>(-1) &&
            ::fchown(fd.get(), static_cast<uid_t>(-1), access->group) != 0) {
        }
        if (::fchmod(fd.get(), access->mode) != 0) throw_write_error(journal, errno);
    }
}

// Where the line that ends with the line end before `end` begins.
std::size_t line_start(std::string_view content, std::size_t end) {
    return end < 2 ? 0 : content.rfind('\n', end - 2) + 1;  // npos + 1 is 0
}

// The lines without their line ends, a last line without one included.
std::vector<std::string> lines_of(std::string_view content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(content.substr(start));
            break;
        }
        lines.emplace_back(content.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<std::string> read_journal(const std::filesystem::path& journal) {
    const FileDescriptor fd = open_regular_file(journal, O_RDONLY, 0, FileAccess::read);
    return lines_of(read_all(fd.get(), journal));
}

JournalWriter::JournalWriter(const std::filesystem::path& journal,
                             const std::filesystem::path& model)
    : journal_(journal) {
    if (::access(journal.c_str(), F_OK) != 0) create_journal(journal, model);
    fd_ = open_locked_file(journal, O_RDWR | O_APPEND, 0, FileAccess::write);
    content_ = read_all(fd_.get(), journal);
    // We write a record and its line end in one go: only a power failure
    // leaves part of one, and that print never began.
    if (!content_.empty() && content_.back() != '\n') {
        const std::size_t whole = content_.rfind('\n') + 1;  // 0 when none
        if (::ftruncate(fd_.get(), static_cast<off_t>(whole)) != 0) {
            throw_write_error(journal, errno);
        }
        content_.resize(whole);
    }
    if (content_.empty()) {
        last_hash_ = chain_start;
        return;
    }
    const std::size_t last_start = line_start(content_, content_.size());
    const auto last = Record::parse(
        std::string_view(content_).substr(last_start, content_.size() - 1 - last_start));
    if (!last) {
        throw FileError(journal,
                        "letzte Zeile ist kein Eintrag des Journals (velmora-journal verify)");
    }
    last_hash_ = last->get("hash");
}

template <typename Done>
void JournalWriter::scan_back(Done done) const {
    std::size_t end = content_.size();
    while (end > 0) {
        const std::size_t start = line_start(content_, end);
        const auto record =
            Record::parse(std::string_view(content_).substr(start, end - 1 - start));
        if (record && done(*record)) return;
        end = start;
    }
}

bool JournalWriter::numbered() const {
    bool found = false;
    scan_back([&found](const Record& record) {
        found = record.is_receipt() && !record.get("number").empty();
        return found;
    });
    return found;
}

ReceiptNumber JournalWriter::next_number(std::string_view prefix, int year) const {
    ReceiptNumber next{std::string(prefix), year, 1};
    scan_back([&](const Record& record) {
        if (!record.is_receipt()) return false;
        const auto number = parse_receipt_number(record.get("number"));
        if (!number || number->prefix != prefix) return false;
        if (number->year == year) next.serial = number->serial + 1;
        return true;
    });
    return next;
}

std::vector<std::string> JournalWriter::lines() const { return lines_of(content_); }

std::string JournalWriter::append(Record record) {
    record.seal(last_hash_);
    const std::string line = record.line() + '\n';
    if (!write_all(fd_.get(), line)) {
        const int error = errno;
        // Nothing half-written stays behind to break the chain.
        if (::ftruncate(fd_.get(), static_cast<off_t>(content_.size())) != 0) {
            // The write's own error is the one to report.
        }
        throw_write_error(journal_, error);
    }
    if (!sync_file(fd_.get())) throw_write_error(journal_, errno);
    content_ += line;
    last_hash_ = record.get("hash");
    return last_hash_;
}

}  // namespace velmora
