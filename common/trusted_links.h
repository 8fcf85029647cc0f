#pragma once

#include <filesystem>
#include <optional>

#include <sys/stat.h>

namespace velmora {

// Follows the symbolic links on the way to `name`, every part of it, as an
// open would, but only links that cannot hand the running user a file of
// someone else's choosing: a link is followed when it belongs to the
// running user or to root, or when what it finally leads to has the link's
// owner (a link can only hand out its owner's own files). FileError naming
// the first link refused and its owner. The status of what the name leads
// to, or nothing when nothing is there (errno set), so that a file made
// there is made where the name says.
std::optional<struct stat> follow_trusted_links(const std::filesystem::path& name);

// Whether two statuses are of the same file.
bool same_file(const struct stat& a, const struct stat& b) noexcept;

}  // namespace velmora
