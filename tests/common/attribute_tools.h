#pragma once

#include <filesystem>
#include <string>

namespace velmora::test {

// Through setfacl and setfattr of the acl and attr packages: an ACL entry
// giving user 12345 read and write, and the attribute user.velmora. False
// when the file system takes either not.
bool give_acl_and_attribute(const std::filesystem::path& file);

// A default ACL on the folder, giving user 12345 read and write in each
// new file. False when the file system takes none.
bool give_default_acl(const std::filesystem::path& folder);

// Through setfacl: the ACL entry ("u:NAME:r") added to the file's.
bool add_acl_entry(const std::filesystem::path& file, const std::string& entry);

// What getfacl and getfattr say of the file: its ACL, and every extended
// attribute with its value.
std::string acl_of(const std::filesystem::path& file);
std::string attributes_of(const std::filesystem::path& file);

}  // namespace velmora::test
