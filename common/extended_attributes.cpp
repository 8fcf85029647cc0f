#include "common/extended_attributes.h"

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include <sys/xattr.h>

namespace velmora {
namespace {

// Where Linux keeps a file's access ACL.
constexpr const char* access_acl = "system.posix_acl_access";

// The names of the file's attributes; none where they cannot be listed.
std::set<std::string> attribute_names(int fd) {
    std::vector<char> list;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size <= 0) return {};
        list.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got >= 0) {
            list.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) return {};  // ERANGE: the list grew meanwhile
    }
    std::set<std::string> names;
    for (std::size_t at = 0; at < list.size();) {
        const std::string name(list.data() + at);
        at += name.size() + 1;
        names.insert(name);
    }
    return names;
}

}  // namespace

bool attribute_value(int fd, const char* name, std::string& value) {
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0) return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(fd, name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;
    }
}

void copy_extended_attributes(int from, int to) {
    std::set<std::string> wanted = attribute_names(from);
    wanted.erase(recovery_mark);
    if (!wanted.contains(access_acl)) ::fremovexattr(to, access_acl);
    std::string value;
    for (const std::string& name : wanted) {
        if (attribute_value(from, name.c_str(), value)) {
            ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0);
        }
    }
}

}  // namespace velmora
