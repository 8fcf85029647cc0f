// zeilex on payer lists of 1 000, 100 000, 1 000 000 and 10 000 000 lines
// (69 bytes a line): time from start to the first complete screen, next to
// the time `wc -l` takes on the same file; time until End shows the last
// line (the whole file read); time for F4 (rewrite by rename), next to the
// time `cat list > copy && sync copy` takes; peak memory.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

using namespace velmora;
using namespace velmora::bench;
using namespace std::chrono_literals;

// A line comes to 69 bytes: 14 for the date zone, 38 + 4 for the payer, 8 for the amount, 3 for "
// DM" and 2 for the line end. The running number makes each payer unique, which lets main
// recognise the last line.
void write_list(const std::filesystem::path& file, long lines) {
    std::ofstream out(file, std::ios::binary);
    std::string line;
    for (long i = 0; i < lines; ++i) {
        std::string payer = "Kunde Nummer " + std::to_string(i) + ", Lindhafen";
        // Keeps the lines equally long however many digits the number has: "Kunde Nummer 7,
        // Lindhafen" is 25 characters and gets 13 spaces.
        payer.resize(38, ' ');
        // Date, payer and the amount "  125.50" in their 14-column zones.
        line = "07.03.2026    " + payer + "    " + "  125.50" + " DM\r\n";
        out << line;
    }
}

// How long a command takes, its output discarded.
double command_ms(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto begin = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = Millis(Clock::now() - begin).count();
    posix_spawn_file_actions_destroy(&actions);
    return ms;
}

double wc_ms(const std::filesystem::path& file) { return command_ms({"wc", "-l", file.string()}); }

// The floor for F4: the list copied whole and flushed to the disk.
double copy_and_sync_ms(const std::filesystem::path& file) {
    const std::filesystem::path copy = file.parent_path() / "copy";
    const double ms = command_ms(
        {"sh", "-c", "cat \"$1\" > \"$2\" && sync \"$2\"", "sh", file.string(), copy.string()});
    std::filesystem::remove(copy);
    return ms;
}

// Goes through the status file word by word to the key with its colon and takes the number behind
// it: "VmHWM: 80000 kB" gives 80000. The result is -1 if the process is gone or has no such entry.
long status_kib(pid_t pid, const std::string& key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
        if (word == key + ":") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return -1;
}

// Tells which file the name leads to now; 0 if it cannot be looked at.
ino_t inode_of(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> sizes = {1000, 100000, 1000000, 10000000};
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    }
    test::TempFolder dir;
    std::printf("zeilex benchmark on %s\n", machine().c_str());
    std::printf("  %9s %8s %9s %13s %6s %10s %9s %11s %6s %12s %9s\n", "lines", "file MB",
                "wc -l ms", "1st screen ms", "ratio", "at End ms", "F4 ms", "cp+sync ms", "ratio",
                "peak RSS MB", "peak/file");
    for (const long lines : sizes) {
        const auto file = dir / "quittung.adr";
        write_list(file, lines);
        const double file_mb = static_cast<double>(std::filesystem::file_size(file)) / 1e6;

        std::vector<double> wc, first, whole, rewrite, copied;
        long peak_kib = 0;
        for (int round = 0; round < 3; ++round) {
            wc.push_back(wc_ms(file));  // warms the cache on the first round
            copied.push_back(copy_and_sync_ms(file));
            const auto begin = Clock::now();
            harness::PtySession s(
                in_chosen_colours(program_in(dir, zeilex_program(), {"quittung.adr", "//Q"})));
            if (!s.wait_for(
                    [](const harness::VtermScreen& v) {
                        return v.text(2, 1, 14) == "07.03.2026    " &&
                               v.text(25).find("<F10>=Ende") != std::string::npos;
                    },
                    120s)) {
                std::fprintf(stderr, "zeilex did not show the list:\n%s\n%s\n",
                             s.screen().dump().c_str(), s.stderr_text().c_str());
                return 1;
            }
            first.push_back(Millis(Clock::now() - begin).count());

            // The whole list in hand: End shows the last line.
            const std::string last = "Kunde Nummer " + std::to_string(lines - 1) + ",";
            s.press(harness::Key::end);
            if (!s.wait_for(
                    [&last](const harness::VtermScreen& v) {
                        return v.text(2, 15, static_cast<int>(last.size())) == last;
                    },
                    120s)) {
                std::fprintf(stderr, "End did not show the last line:\n%s\n",
                             s.screen().dump().c_str());
                return 1;
            }
            whole.push_back(Millis(Clock::now() - begin).count());

            const ino_t old_inode = inode_of(file);
            const auto asked = Clock::now();
            s.press(harness::Key::f4);
            while (inode_of(file) == old_inode && Clock::now() - asked < 120s) {
                std::this_thread::sleep_for(200us);
            }
            rewrite.push_back(Millis(Clock::now() - asked).count());
            s.settle(50ms);
            peak_kib = std::max(peak_kib, status_kib(s.pid(), "VmHWM"));
            s.press(harness::Key::f10);
            s.wait_exit(60s);
        }
        const double first_ms = median(first);
        const double wc_median = median(std::vector<double>(wc.begin() + 1, wc.end()));
        const double peak_mb = static_cast<double>(peak_kib) * 1024 / 1e6;
        const double rewrite_ms = median(rewrite);
        const double copied_ms = median(copied);
        std::printf("  %9ld %8.1f %9.1f %13.1f %6.1f %10.1f %9.1f %11.1f %6.2f %12.1f %9.2f\n",
                    lines, file_mb, wc_median, first_ms, first_ms / wc_median, median(whole),
                    rewrite_ms, copied_ms, rewrite_ms / copied_ms, peak_mb, peak_mb / file_mb);
    }
    std::printf("  at End: from the start until End shows the last line, the whole list read\n");
    std::printf("  cp+sync: cat list > copy && sync copy, what F4 can at best take\n");
    std::printf(
        "  targets at 1 000 000 lines: first screen within 4 x wc -l, peak below 1.2 x file;\n"
        "  at 1 000 000 and 10 000 000: F4 within 1.2 x cp+sync\n");
    return 0;
}
