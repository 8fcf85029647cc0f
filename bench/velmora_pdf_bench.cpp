// velmora-pdf on printer files of 1, 10 and 100 MB: receipts in both
// layouts and a page of ESC/P text commands, repeated, to PDF; and pages
// of ESC/P2 raster bands as an inkjet driver sends them, to PDF and to
// PNG. Time, throughput, size of the output and peak memory. Memory should
// stay flat with the input (100 MB within 1.5 times of 1 MB) and time
// should grow linearly.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

using namespace velmora;
using namespace velmora::bench;

// ESC stands in a literal of its own because a hex escape takes in every hex digit that follows:
// written together, "\x1BE" would be the one number 1BE, not ESC and the letter E.
std::string esc(const std::string& command) { return "\x1B" + command; }

// A sheet as another program's printout might send it.
std::string command_sheet() {
    std::string sheet = esc("@") + esc("x1") + esc("E") + "Rechnung" + esc("F") + "\r\n";
    for (int i = 0; i < 40; ++i) {
        sheet += esc("-1") + "Posten " + std::to_string(i) + esc("-0") + "\t" + esc("4") +
                 "Gartenpflege" + esc("5") + "\t" + esc("W1") + "12.50" + esc("W0") + " DM\r\n";
    }
    // ESC K announces 0x78 + 0 * 256 = 120 graphics columns, so exactly 120 data bytes have to
    // follow, or text would be taken for graphics. The explicit length 3 keeps the zero byte, at
    // which a plain C string would end.
    sheet += esc(std::string("K\x78\x00", 3)) + std::string(120, '\x55') + "\r\n\x0C";
    return sheet;
}

std::string text_block() {
    const std::filesystem::path fixtures = VELMORA_ESCP_FIXTURES;
    return test::read_bytes(fixtures / "receipt_a.prn") +
           test::read_bytes(fixtures / "receipt_b.prn") + command_sheet();
}

// An A4 page of run-length raster bands at 360 dpi: 24 rows of 8 inches a
// band, a grey pattern that does not compress away, the page fed on band
// by band.
std::string raster_page() {
    const int dots = 8 * 360;
    std::string band = esc(std::string("\x2E\x01\x0A\x0A\x18", 5)) + static_cast<char>(dots % 256) +
                       static_cast<char>(dots / 256);
    for (int row = 0; row < 24; ++row) {
        for (int run = 0; run < dots / 8; run += 128) {
            band += static_cast<char>(127);
            for (int i = 0; i < 128; ++i) band += static_cast<char>(row % 2 ? 0x55 : 0xAA);
        }
    }
    std::string page = esc("@") + esc(std::string("\x28\x47\x01\x00\x01", 5));
    for (int line = 0; line < 150; ++line) {
        page += band + "\r" + esc(std::string("\x28\x76\x02\x00\x18\x00", 6));
    }
    return page + "\x0C";
}

void write_printout(const std::filesystem::path& file, const std::string& block, long bytes) {
    std::ofstream out(file, std::ios::binary);
    for (long written = 0; written < bytes; written += static_cast<long>(block.size()))
        out << block;
}

// The defaults are the result of a run that could not be started.
struct Run {
    double seconds = 0;
    long peak_kib = 0;
    bool ok = false;
};

Run convert(const std::filesystem::path& input, const std::filesystem::path& output) {
    const std::string in = input.string();
    const std::string out = output.string();
    // PNGs at a low density: the sheets are what is measured, not zlib.
    char* argv[] = {const_cast<char*>("velmora-pdf"), const_cast<char*>("--png"),
                    const_cast<char*>("60"),          const_cast<char*>(in.c_str()),
                    const_cast<char*>(out.c_str()),   nullptr};
    char** arguments = output.extension() == ".png" ? argv : argv + 2;
    arguments[0] = const_cast<char*>("velmora-pdf");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Neither the list of sheets nor the summary of ignored commands is
    // what is measured.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto begin = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, VELMORA_PDF_PROGRAM, &actions, nullptr, arguments, environ) == 0) {
        int status = 0;
        struct rusage usage {};
        ::wait4(pid, &status, 0, &usage);
        run.seconds = Millis(Clock::now() - begin).count() / 1000;
        run.peak_kib = usage.ru_maxrss;
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// The output's size: one file, or the numbered PNGs of its sheets.
double output_megabytes(const std::filesystem::path& output) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(output.parent_path())) {
        if (entry.path().extension() == output.extension()) bytes += entry.file_size();
    }
    return static_cast<double>(bytes) / 1048576.0;
}

bool measure(const char* what, const std::string& block, const char* extension,
             const std::vector<long>& megabytes) {
    std::printf("\n%s\n", what);
    std::printf("%10s %10s %10s %10s %12s %10s\n", "input MB", "seconds", "MB/s", "output MB",
                "peak RSS MB", "RSS ratio");
    double first_peak = 0;
    for (const long size : megabytes) {
        const test::TempFolder dir;
        const auto input = dir.path() / "printout.prn";
        std::filesystem::create_directory(dir.path() / "out");
        const auto output = dir.path() / "out" / (std::string("printout") + extension);
        write_printout(input, block, size * 1024 * 1024);
        const Run run = convert(input, output);
        if (!run.ok) {
            std::fprintf(stderr, "velmora-pdf failed on %ld MB\n", size);
            return false;
        }
        const double input_mb = static_cast<double>(std::filesystem::file_size(input)) / 1048576.0;
        const double peak_mb = static_cast<double>(run.peak_kib) / 1024.0;
        if (first_peak == 0) first_peak = peak_mb;
        std::printf("%10.1f %10.2f %10.2f %10.1f %12.1f %10.2f\n", input_mb, run.seconds,
                    input_mb / run.seconds, output_megabytes(output), peak_mb,
                    peak_mb / first_peak);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> megabytes = {1, 10, 100};
    if (argc > 1) {
        megabytes.clear();
        for (int i = 1; i < argc; ++i) megabytes.push_back(std::atol(argv[i]));
    }
    std::printf("velmora-pdf, %s\n", machine().c_str());
    const std::string raster = raster_page();
    const bool ok = measure("9-pin text: receipts and a page of text commands, to PDF",
                            text_block(), ".pdf", megabytes) &&
                    measure("ESC/P2 raster pages, to PDF", raster, ".pdf", megabytes) &&
                    measure("ESC/P2 raster pages, to PNG at 60 dpi", raster, ".png", megabytes);
    return ok ? 0 : 1;
}
