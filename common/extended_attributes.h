#pragma once

namespace velmora {

// Gives the file open on `to` every extended attribute of the file open on
// `from`, the access ACL (system.posix_acl_access) among them; an access
// ACL `to` inherited from its folder goes where `from` has none. Best effort: an attribute the file
// system or the user's rights refuse is left out, and nothing else is stopped by it.
void copy_extended_attributes(int from, int to);

}  // namespace velmora
