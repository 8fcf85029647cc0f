// A file system that refuses an attribute does not stop a rewrite: the
// file gets its new content and every attribute that is taken.
#include "common/text_line_file.h"
#include "tests/common/attribute_tools.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string_view>

#include <dlfcn.h>
#include <sys/xattr.h>

// Stands in for the C library's in this program: refuses the user.
// attributes, as a file system without them does, and passes the others on.
extern "C" int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
    if (std::string_view(name).starts_with("user.")) {
        errno = EOPNOTSUPP;
        return -1;
    }
    using Real = int (*)(int, const char*, const void*, size_t, int);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fsetxattr"));
    return real(fd, name, value, size, flags);
}

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(RefusedAttribute, TheRewriteGoesOnWithoutIt) {
    const test::TempFolder folder;
    const fs::path list = folder / "quittung.adr";
    test::write_bytes(list, "alt\r\n");
    if (!test::give_acl_and_attribute(list)) {
        GTEST_SKIP() << "the file system of " << folder.path() << " takes no ACL or user attribute";
    }
    const std::string acl = test::acl_of(list);

    write_text_line_file(list, {"neu"});

    EXPECT_EQ(test::read_bytes(list), "neu\r\n");
    EXPECT_EQ(test::acl_of(list), acl);
    EXPECT_EQ(test::attributes_of(list).find("user.velmora"), std::string::npos);
}

}  // namespace
}  // namespace velmora
