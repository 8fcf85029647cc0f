// velmora-pdf on printer files of 1, 10 and 100 MB (receipts in both
// layouts and a page of ESC/P text commands, repeated): time, throughput,
// size of the PDF and peak memory. Memory should stay flat with the input
// (100 MB within 1.5 times of 1 MB) and time should grow linearly.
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

// Writes whole blocks until at least the asked bytes are out, so the file may run over: with a
// block of 3000 bytes, 1048576 asked become 350 blocks or 1050000 bytes.
void write_printout(const std::filesystem::path& file, long bytes) {
    const std::filesystem::path fixtures = VELMORA_ESCP_FIXTURES;
    const std::string block = test::read_bytes(fixtures / "receipt_a.prn") +
                              test::read_bytes(fixtures / "receipt_b.prn") + command_sheet();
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
    // argv points into these two strings, so they have to live until the spawn is done.
    const std::string in = input.string();
    const std::string out = output.string();
    char* argv[] = {const_cast<char*>("velmora-pdf"), const_cast<char*>(in.c_str()),
                    const_cast<char*>(out.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The summary of ignored commands is not what is measured.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    // Taken before the spawn, so the time includes starting the program.
    const auto begin = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, VELMORA_PDF_PROGRAM, &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        // wait4 reports the usage of this one child. getrusage for all children would give the
        // largest peak so far and hide a later, smaller one.
        struct rusage usage {};
        ::wait4(pid, &status, 0, &usage);
        run.seconds = Millis(Clock::now() - begin).count() / 1000;
        // Linux gives ru_maxrss in KiB.
        run.peak_kib = usage.ru_maxrss;
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> megabytes = {1, 10, 100};
    if (argc > 1) {
        megabytes.clear();
        for (int i = 1; i < argc; ++i) megabytes.push_back(std::atol(argv[i]));
    }
    std::printf("velmora-pdf, %s\n", machine().c_str());
    std::printf("%10s %10s %10s %10s %12s %10s\n", "input MB", "seconds", "MB/s", "PDF MB",
                "peak RSS MB", "RSS ratio");
    const test::TempFolder dir;
    // Peak of the first size run, the base of the ratio column; 0 until there is one. With the
    // arguments 10 and 100, the 100 MB run is compared with the 10 MB run.
    double first_peak = 0;
    for (const long size : megabytes) {
        const auto input = dir.path() / "printout.prn";
        const auto output = dir.path() / "printout.pdf";
        write_printout(input, size * 1024 * 1024);
        const Run run = convert(input, output);
        if (!run.ok) {
            std::fprintf(stderr, "velmora-pdf failed on %ld MB\n", size);
            return 1;
        }
        // The size on disk, because write_printout may exceed the size asked for.
        const double input_mb = static_cast<double>(std::filesystem::file_size(input)) / 1048576.0;
        const double peak_mb = static_cast<double>(run.peak_kib) / 1024.0;
        if (first_peak == 0) first_peak = peak_mb;
        std::printf("%10.1f %10.2f %10.2f %10.1f %12.1f %10.2f\n", input_mb, run.seconds,
                    input_mb / run.seconds,
                    static_cast<double>(std::filesystem::file_size(output)) / 1048576.0, peak_mb,
                    peak_mb / first_peak);
        std::filesystem::remove(input);
        std::filesystem::remove(output);
    }
    return 0;
}
