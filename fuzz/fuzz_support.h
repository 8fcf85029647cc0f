#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/printer_port.h"

namespace velmora::fuzz {

// A folder for the files one fuzz target writes, in memory where the system
// has a tmpfs, so flushing to disk costs nothing. Made once per process.
const std::filesystem::path& scratch_dir();

// Ends the run when a property does not hold, so that libFuzzer keeps the
// input; a row above 0 names the screen cell it concerns.
void check(bool condition, const char* what, int row = 0, int col = 0);

// The lines of a text line file, split by the rules written out one more
// time and as plainly as possible, to check the reader against: a line ends
// at CR, an LF right after it is skipped, Ctrl-Z ends the file, bytes after
// the last CR form a last line.
std::vector<std::string> expected_lines(std::string_view bytes);

// A printer that takes everything; the print paths are not under test here.
class NullPrinter : public PrinterPort {
public:
    void send(std::string_view) override {}
    void end_job() override {}
};

}  // namespace velmora::fuzz
