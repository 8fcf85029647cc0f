#pragma once

#include <string>

namespace velmora {

// The mark an in-place rewrite of a file with more than one name leaves on
// the file itself while its recovery file exists: that file's path, so
// that it is found through every name. It belongs to the file it is on and
// is never copied.
inline constexpr const char* recovery_mark = "user.velmora.recovery";

// The attribute's value, or false where it cannot be read.
bool attribute_value(int fd, const char* name, std::string& value);

// Gives the file open on `to` every extended attribute of the file open on
// `from`, the access ACL (system.posix_acl_access) among them; an access
// ACL `to` inherited from its folder goes where `from` has none. Best effort: an attribute the file
// system or the user's rights refuse is left out, and nothing else is stopped by it.
void copy_extended_attributes(int from, int to);

}  // namespace velmora
