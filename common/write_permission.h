#pragma once

#include <string>

#include <sys/stat.h>
#include <sys/types.h>

namespace velmora {

// Whether the user may write the file open on fd (status its fstat), by
// its mode, its access ACL and the groups the user belongs to by the
// user and group databases: the user's own, not those of a process or
// of the folder a file of theirs was made in.
bool user_may_write(uid_t user, const struct stat& status, int fd);

// The access ACL of the file open on fd, in its stored form, with read
// and write for every entry that may write and nothing for the others:
// for a file that only those who may write this one can open. Empty when
// the file has no ACL beyond its mode.
std::string writers_only_acl(int fd);

// The user's login name, or the number where the machine has none.
std::string user_name(uid_t user);

}  // namespace velmora
