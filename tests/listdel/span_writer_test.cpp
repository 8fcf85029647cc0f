#include "listdel/span_writer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "common/file_descriptor.h"
#include "tests/support/temp_folder.h"

namespace velmora {
namespace {

// The pieces of `source_text` and others written through a SpanWriter whose
// source is `source`; what the output file then holds.
std::string written(int source, const std::string& source_text) {
    const test::TempFolder folder;
    const FileDescriptor out(open_file(folder / "out", O_WRONLY | O_CREAT | O_TRUNC, 0600));
    SpanWriter writer(out.get(), source, source_text);
    const std::string_view text = source_text;
    writer.add(text.substr(0, 10));       // gathered
    writer.add("<zwischen>");             // not in the source
    writer.add(text.substr(10, 200000));  // long: copied where the source allows
    writer.add(std::string(70000, 'm'));  // long, not in the source
    writer.add(text.substr(200010));      // the rest
    EXPECT_TRUE(writer.finish());
    return folder.read("out");
}

std::string source_text() {
    std::string text;
    for (int i = 0; text.size() < 300000; ++i) text += "Zeile " + std::to_string(i) + "\r\n";
    return text;
}

std::string expected(const std::string& text) {
    return text.substr(0, 10) + "<zwischen>" + text.substr(10, 200000) + std::string(70000, 'm') +
           text.substr(200010);
}

TEST(SpanWriter, CopiesLongPiecesFromTheSourceFile) {
    const test::TempFolder folder;
    const std::string text = source_text();
    folder.write("source", text);
    const FileDescriptor source(open_file(folder / "source", O_RDONLY));
    EXPECT_TRUE(written(source.get(), text) == expected(text));
}

// A pipe cannot be copied from by the kernel: the bytes come from memory.
TEST(SpanWriter, WritesFromMemoryWhereTheKernelCannotCopy) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const FileDescriptor read_end(pipe_ends[0]);
    const FileDescriptor write_end(pipe_ends[1]);
    const std::string text = source_text();
    EXPECT_TRUE(written(read_end.get(), text) == expected(text));
    EXPECT_TRUE(written(-1, text) == expected(text)) << "without a source";
}

}  // namespace
}  // namespace velmora
