/*
 * Helpers the benchmarks share: they carry the user's colour choice into a session's environment,
 * reduce timings to a median and describe the machine from Linux's /proc/cpuinfo.
 */
#include "bench/bench_support.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace velmora::bench {

harness::SessionOptions in_chosen_colours(harness::SessionOptions options) {
    if (const char* colors = std::getenv("VELMORA_COLORS")) options.env["VELMORA_COLORS"] = colors;
    return options;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    // An even count averages the two middle values: 4, 5, 6, 9 gives (5 + 6) / 2 = 5.5.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::string machine() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    std::string model = "unknown CPU";
    while (std::getline(cpuinfo, line)) {
        if (line.starts_with("model name")) {
            // Skips the colon and the space.
            model = line.substr(line.find(':') + 2);
            break;
        }
    }
    return model + ", " + std::to_string(std::thread::hardware_concurrency()) + " CPUs";
}

}  // namespace velmora::bench
