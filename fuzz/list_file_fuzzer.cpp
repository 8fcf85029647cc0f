// The list tool's file handling on any bytes: load_list holds every line
// the file has, whole, and write_list writes exactly the unmarked ones, each
// with CR LF, in their order, and keeps what followed a Ctrl-Z; that file
// loads back as those lines.
//
// Input: one byte whose bits mark lines 1 to 8, 9 to 16 and so on; the rest
// is the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "listdel/list_tool.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace velmora;
using fuzz::check;

void check_lines(const LineList& list, const std::vector<std::string>& expected) {
    check(list.size() == expected.size(), "one list line for each line of the file");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        check(list.line(i) == expected[i], "a line is held whole");
        check(!list.marked(i), "no line is marked at the start");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t marks = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<std::string> expected = fuzz::expected_lines(bytes);

    ListState state{fuzz::scratch_dir() / "quittung.adr", {}, 0};
    test::write_bytes(state.file, bytes);
    load_list(state);
    check_lines(state.list, expected);
    check(state.list.any_marked() == false, "nothing is marked at the start");

    std::vector<std::string> kept;
    std::string written;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (marks & (1u << (i % 8))) {
            state.list.flip_mark(i);
        } else {
            kept.push_back(expected[i]);
            written += expected[i] + "\r\n";
        }
    }
    // What follows the first Ctrl-Z stays behind the lines, after its Ctrl-Z.
    const std::size_t end_of_file = bytes.find('\x1A');
    if (end_of_file != std::string::npos && end_of_file + 1 < bytes.size()) {
        written += bytes.substr(end_of_file);
    }
    check(state.list.any_marked() == (kept.size() < expected.size()), "marks are counted");
    write_list(state);
    check(test::read_bytes(state.file) == written,
          "the unmarked lines, each with CR LF, then what followed the Ctrl-Z");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        check(state.list.line(i) == expected[i], "writing keeps the list as it was read");
    }

    ListState again{state.file, {}, 0};
    load_list(again);
    check_lines(again.list, kept);
    return 0;
}
