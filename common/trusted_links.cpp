#include "common/trusted_links.h"

#include <cerrno>
#include <deque>
#include <string>
#include <system_error>

#include <unistd.h>

#include "common/file_error.h"
#include "common/write_permission.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows in one path.
constexpr int most_links = 40;

// A link is followed when its owner is the running user or root, or owns
// what it leads to.
void check_link(const fs::path& link, const struct stat& link_status) {
    const uid_t owner = link_status.st_uid;
    if (owner == ::geteuid() || owner == 0) return;
    struct stat target {};
    if (::stat(link.c_str(), &target) == 0) {
        if (target.st_uid == owner) return;
        throw FileError(link, "symbolischer Link von " + user_name(owner) + " auf eine Datei von " +
                                  user_name(target.st_uid) + "; ihm wird nicht gefolgt");
    }
    throw FileError(
        link, "symbolischer Link von " + user_name(owner) + " ins Leere; ihm wird nicht gefolgt");
}

}  // namespace

std::optional<struct stat> follow_trusted_links(const fs::path& name) {
    std::deque<fs::path> rest(name.begin(), name.end());
    fs::path reached;
    int links = 0;
    while (!rest.empty()) {
        const fs::path part = rest.front();
        rest.pop_front();
        const fs::path next = part == "/" ? part : reached / part;
        struct stat status {};
        if (::lstat(next.c_str(), &status) != 0) return std::nullopt;
        if (!S_ISLNK(status.st_mode)) {
            reached = next;
            continue;
        }
        if (++links > most_links) {
            errno = ELOOP;
            return std::nullopt;
        }
        check_link(next, status);
        std::error_code error;
        const fs::path target = fs::read_symlink(next, error);
        if (error) {
            errno = error.value();
            return std::nullopt;
        }
        if (target.is_absolute()) reached.clear();
        rest.insert(rest.begin(), target.begin(), target.end());
    }
    struct stat status {};
    if (::stat(reached.empty() ? "." : reached.c_str(), &status) != 0) return std::nullopt;
    return status;
}

bool same_file(const struct stat& a, const struct stat& b) noexcept {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace velmora
