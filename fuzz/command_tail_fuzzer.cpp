// The list tool's command line on any arguments: the command tail has no
// leading blank, and a file is named only before the launch token, in the
// letters it was typed in, without blanks around it.
//
// Input: arguments separated by 0x00 bytes (a C string holds none).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/capitals.h"
#include "common/launch_token.h"
#include "fuzz/fuzz_support.h"
#include "listdel/command_tail.h"

namespace {

using namespace velmora;
using fuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> arguments;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        arguments.push_back(input.substr(start, end - start));
        start = end + 1;
    }

    const std::string tail = command_tail(arguments);
    check(tail.empty() || tail.front() != ' ', "the tail has no leading blank");
    std::string joined;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += arguments[i];
    }
    check(joined.ends_with(tail), "the tail is the arguments joined by blanks");
    check(joined.substr(0, joined.size() - tail.size()).find_first_not_of(' ') == std::string::npos,
          "only blanks are dropped from the front");

    const std::optional<std::string> file = list_file_name(tail);
    const std::size_t token = capitals(tail).find(launch_token);
    if (token == std::string::npos) {
        check(!file, "no file without the launch token");
        return 0;
    }
    const std::string_view before = std::string_view(tail).substr(0, token);
    if (before.find_first_not_of(' ') == std::string_view::npos) {
        check(!file, "no file without a name before the launch token");
        return 0;
    }
    check(file.has_value(), "the name before the launch token is the file");
    check(!file->empty() && file->front() != ' ' && file->back() != ' ',
          "the name has no blanks around it");
    check(before.find(*file) != std::string_view::npos, "the name as it was typed");
    return 0;
}
