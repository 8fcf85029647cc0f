#include "bench/bench_support.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace velmora::bench {

std::string velmora_program() { return VELMORA_PROGRAM; }
std::string zeilex_program() { return ZEILEX_PROGRAM; }

harness::SessionOptions program_in(const std::string& dir, const std::string& program,
                                   std::vector<std::string> args) {
    harness::SessionOptions o;
    o.program = program;
    o.args = std::move(args);
    o.working_dir = dir;
    o.capture_stderr = true;
    // The colour mode to measure, as the user would set it.
    if (const char* colors = std::getenv("VELMORA_COLORS")) o.env["VELMORA_COLORS"] = colors;
    return o;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::string machine() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    std::string model = "unknown CPU";
    while (std::getline(cpuinfo, line)) {
        if (line.starts_with("model name")) {
            model = line.substr(line.find(':') + 2);
            break;
        }
    }
    return model + ", " + std::to_string(std::thread::hardware_concurrency()) + " CPUs";
}

}  // namespace velmora::bench
