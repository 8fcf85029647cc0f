#include "common/write_permission.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>

namespace velmora {
namespace {

// The access ACL as the kernel stores it: a version, then entries of a
// tag, permissions and an id, all little-endian.
constexpr std::size_t acl_header_size = 4;
constexpr std::size_t acl_entry_size = 8;
constexpr std::uint16_t acl_user = 0x02;
constexpr std::uint16_t acl_group_obj = 0x04;
constexpr std::uint16_t acl_group = 0x08;
constexpr std::uint16_t acl_mask = 0x10;
constexpr std::uint16_t acl_other = 0x20;
constexpr std::uint16_t acl_write = 0x02;

struct AclEntry {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id;
};

std::uint32_t little_endian(const unsigned char* bytes, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}

// The file's access ACL, or nothing when it has none beyond its mode.
std::optional<std::vector<AclEntry>> access_acl(int fd) {
    std::array<unsigned char, 4096> raw{};
    const ssize_t size = ::fgetxattr(fd, "system.posix_acl_access", raw.data(), raw.size());
    if (size < static_cast<ssize_t>(acl_header_size)) return std::nullopt;
    std::vector<AclEntry> entries;
    for (std::size_t at = acl_header_size; at + acl_entry_size <= static_cast<std::size_t>(size);
         at += acl_entry_size) {
        entries.push_back({static_cast<std::uint16_t>(little_endian(&raw[at], 2)),
                           static_cast<std::uint16_t>(little_endian(&raw[at + 2], 2)),
                           little_endian(&raw[at + 4], 4)});
    }
    return entries;
}

// A user's login name and group by the user database.
struct Account {
    std::string name;
    gid_t group;
};

std::optional<Account> account_of(uid_t user) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    return Account{entry.pw_name, entry.pw_gid};
}

// The groups the user belongs to by the databases; none for a user the
// machine does not know.
std::vector<gid_t> groups_of(uid_t user) {
    const std::optional<Account> account = account_of(user);
    if (!account) return {};
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    while (::getgrouplist(account->name.c_str(), account->group, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
    }
    groups.resize(static_cast<std::size_t>(count));
    return groups;
}

bool in(const std::vector<gid_t>& groups, gid_t group) {
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// The access check of POSIX ACLs: the owner, a named user, then every
// group that matches (any one that may write), then the others.
bool acl_grants_writing(const std::vector<AclEntry>& acl, uid_t user, gid_t file_group,
                        const std::vector<gid_t>& groups) {
    std::uint16_t mask = 0x07;
    for (const AclEntry& e : acl) {
        if (e.tag == acl_mask) mask = e.permissions;
    }
    for (const AclEntry& e : acl) {
        if (e.tag == acl_user && e.id == user) return (e.permissions & mask & acl_write) != 0;
    }
    bool group_matched = false;
    for (const AclEntry& e : acl) {
        const bool group_entry = (e.tag == acl_group_obj && in(groups, file_group)) ||
                                 (e.tag == acl_group && in(groups, e.id));
        if (!group_entry) continue;
        if ((e.permissions & mask & acl_write) != 0) return true;
        group_matched = true;
    }
    if (group_matched) return false;
    for (const AclEntry& e : acl) {
        if (e.tag == acl_other) return (e.permissions & acl_write) != 0;
    }
    return false;
}

}  // namespace

std::string writers_only_acl(int fd) {
    std::array<char, 4096> raw{};
    const ssize_t size = ::fgetxattr(fd, "system.posix_acl_access", raw.data(), raw.size());
    if (size < static_cast<ssize_t>(acl_header_size)) return {};
    std::string acl(raw.data(), static_cast<std::size_t>(size));
    constexpr char read_and_write = 0x06;
    for (std::size_t at = acl_header_size; at + acl_entry_size <= acl.size();
         at += acl_entry_size) {
        acl[at + 2] = (acl[at + 2] & acl_write) != 0 ? read_and_write : 0;
        acl[at + 3] = 0;
    }
    return acl;
}

bool user_may_write(uid_t user, const struct stat& status, int fd) {
    if (user == status.st_uid) return (status.st_mode & S_IWUSR) != 0;
    const std::vector<gid_t> groups = groups_of(user);
    if (const std::optional<std::vector<AclEntry>> acl = access_acl(fd)) {
        return acl_grants_writing(*acl, user, status.st_gid, groups);
    }
    if (in(groups, status.st_gid)) return (status.st_mode & S_IWGRP) != 0;
    return (status.st_mode & S_IWOTH) != 0;
}

std::string user_name(uid_t user) {
    const std::optional<Account> account = account_of(user);
    return account ? account->name : std::to_string(user);
}

}  // namespace velmora
