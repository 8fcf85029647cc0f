/*
 * Reads process states from /proc and polls conditions against a deadline. One parser of the stat
 * file serves both the check of a single process and the scan for a group, so the two agree on
 * what counts as running.
 */
#include "tests/support/processes.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace velmora::test {
namespace {

// /proc/PID/stat: "pid (name) state ppid pgrp ..."; the name may hold blanks.
struct ProcessStat {
    char state = 0;
    pid_t group = 0;

    bool runs() const { return state != 'Z' && state != 'X'; }
};

// Nothing for a process that has gone, also while it is read.
std::optional<ProcessStat> process_stat(const std::filesystem::path& proc_entry) {
    std::string stat;
    try {
        std::ifstream in(proc_entry / "stat");
        stat.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
    // The name may itself hold ')', so the last one ends it: "7 (a) b) S 1 7" leaves " S 1 7",
    // which gives state S, parent 1 and group 7.
    const std::size_t name_end = stat.rfind(')');
    // A stat file that could not be opened leaves the text empty and ends here.
    if (name_end == std::string::npos) return std::nullopt;
    std::istringstream rest(stat.substr(name_end + 1));
    ProcessStat result;
    pid_t parent = 0;
    if (!(rest >> result.state >> parent >> result.group)) return std::nullopt;
    return result;
}

}  // namespace

bool process_alive(pid_t pid) {
    const auto stat = process_stat("/proc/" + std::to_string(pid));
    return stat && stat->runs();
}

std::vector<pid_t> live_processes_in_group(pid_t group) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string id = entry.path().filename().string();
        // /proc also holds entries such as self and meminfo; only names made of digits are
        // processes.
        if (id.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto stat = process_stat(entry.path());
        if (stat && stat->group == group && stat->runs()) {
            found.push_back(static_cast<pid_t>(std::stol(id)));
        }
    }
    return found;
}

bool ends_soon(const std::function<bool()>& still_running) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (still_running()) {
        // Asked after the condition, so one that is already false returns true without a sleep.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace velmora::test
