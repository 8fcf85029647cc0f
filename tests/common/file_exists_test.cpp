/*
 * Checks that a name counts as existing whether it belongs to a file, a folder or a link.
 */
#include "common/file_exists.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace velmora {
namespace {

TEST(FileExists, AnyDirectoryEntryCounts) {
    const test::TempFolder folder;
    folder.write("quittung.dat", "Morvex\r\n");
    std::filesystem::create_directory(folder / "quittung.adr");
    // The target is never created, so a check that follows links would miss this entry.
    std::filesystem::create_symlink(folder / "gone", folder / "link");

    EXPECT_TRUE(file_exists(folder / "quittung.dat"));
    EXPECT_TRUE(file_exists(folder / "quittung.adr"));
    EXPECT_TRUE(file_exists(folder / "link"));
    EXPECT_FALSE(file_exists(folder / "gone"));
    // The star is taken literally, although two names would match the pattern.
    EXPECT_FALSE(file_exists(folder / "quittung.*"));
    EXPECT_FALSE(file_exists(""));
}

}  // namespace
}  // namespace velmora
