#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::harness {

// A pseudo-terminal for code that runs in the test's own process: it
// writes to the slave as to the user's terminal, the test reads what
// arrived at the master. PtySession is the form for a whole program.
class PtyPair {
public:
    explicit PtyPair(int rows = 25, int cols = 80);
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    int master() const { return master_; }
    int slave() const { return slave_; }
    // For a parent whose child holds the terminal: the test keeps the master.
    void close_slave();

    // What arrived, up to and with last; nothing when it did not come in timeout.
    std::optional<std::string> read_through(
        std::string_view last, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // What arrived until nothing more came for 100 ms.
    std::string read_available();

private:
    void read_some(int wait_ms);

    int master_ = -1;
    int slave_ = -1;
    std::string received_;
};

}  // namespace velmora::harness
