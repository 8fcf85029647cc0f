#include "tests/common/attribute_tools.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace velmora::test {
namespace {

// The command's standard output; empty when it fails.
std::string output_of(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    std::array<char, 4096> buffer;
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        output.append(buffer.data(), got);
    }
    // Whatever was read is thrown away unless the command ended with status 0, so partial output
    // never passes for a result.
    return ::pclose(pipe) == 0 ? output : std::string();
}

// The quotes let a path with blanks reach the tool as one argument.
std::string quoted(const std::filesystem::path& file) { return "'" + file.string() + "'"; }

}  // namespace

bool give_acl_and_attribute(const std::filesystem::path& file) {
    const std::string name = quoted(file);
    // If setfacl fails, setfattr is not run. If only setfattr fails, the ACL entry stays on the
    // file.
    return std::system((SETFACL_PROGRAM " -m u:12345:rw " + name + " 2>/dev/null").c_str()) == 0 &&
           std::system((SETFATTR_PROGRAM " -n user.velmora -v 'Kasse 1' " + name + " 2>/dev/null")
                           .c_str()) == 0;
}

bool give_default_acl(const std::filesystem::path& folder) {
    return std::system(
               (SETFACL_PROGRAM " -d -m u:12345:rw " + quoted(folder) + " 2>/dev/null").c_str()) ==
           0;
}

bool add_acl_entry(const std::filesystem::path& file, const std::string& entry) {
    return std::system((SETFACL_PROGRAM " -m '" + entry + "' " + quoted(file)).c_str()) == 0;
}

std::string acl_of(const std::filesystem::path& file) {
    // With --numeric the entry shows the user as 12345 even where that id has a name.
    return output_of(GETFACL_PROGRAM " --omit-header --numeric " + quoted(file));
}

// By default getfattr lists only the user attributes; --match=- takes in the other namespaces too.
std::string attributes_of(const std::filesystem::path& file) {
    return output_of(GETFATTR_PROGRAM " --absolute-names --dump --match=- " + quoted(file));
}

}  // namespace velmora::test
