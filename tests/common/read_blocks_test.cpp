/*
 * Runs read_blocks on real files in a fresh temporary folder and looks at what its callback is
 * given, at an early stop and at a descriptor that cannot be read. The callback's result steers
 * the reading: true asks for the next block, false ends it, and the call still counts as a
 * success.
 */
#include "common/file_descriptor.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>

namespace velmora {
namespace {

// Returns the size of each block and appends its bytes to `bytes`. The size is recorded before the
// comparison, so `wanted` = 1 stops after exactly one block.
std::vector<std::size_t> block_sizes(const std::filesystem::path& file, std::size_t wanted,
                                     std::string& bytes) {
    const FileDescriptor fd(open_file(file, O_RDONLY));
    std::vector<std::size_t> sizes;
    EXPECT_TRUE(read_blocks(fd.get(), [&](std::string_view block) {
        sizes.push_back(block.size());
        bytes += block;
        return sizes.size() < wanted;
    }));
    return sizes;
}

TEST(ReadBlocks, HandsOverEveryByteInWholeBlocksAndALastShortOne) {
    const test::TempFolder folder;
    struct Case {
        std::size_t size;
        std::vector<std::size_t> blocks;
    };
    for (const Case& c : {Case{0, {}}, Case{1, {1}}, Case{block_size, {block_size}},
                          Case{2 * block_size + 3, {block_size, block_size, 3}}}) {
        SCOPED_TRACE(c.size);
        std::string content;
        // The cast keeps the low eight bits, so the pattern runs through all 256 byte values, NUL
        // included, before it repeats.
        for (std::size_t i = 0; i < c.size; ++i) content += static_cast<char>(i * 7);
        test::write_bytes(folder / "f", content);
        std::string bytes;
        EXPECT_EQ(block_sizes(folder / "f", 100, bytes), c.blocks);
        EXPECT_EQ(bytes, content);
    }
}

TEST(ReadBlocks, StopsWhenTheReaderHasEnough) {
    const test::TempFolder folder;
    test::write_bytes(folder / "f", std::string(3 * block_size, 'x'));
    std::string bytes;
    EXPECT_EQ(block_sizes(folder / "f", 1, bytes), std::vector<std::size_t>{block_size});
    EXPECT_EQ(bytes.size(), block_size);
}

TEST(ReadBlocks, AFolderFailsWithEisdir) {
    const test::TempFolder folder;
    const FileDescriptor fd(open_file(folder.path(), O_RDONLY));
    bool called = false;
    // Cleared so that an older errno cannot pass for the EISDIR expected below.
    errno = 0;
    EXPECT_FALSE(read_blocks(fd.get(), [&called](std::string_view) { return called = true; }));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace velmora
