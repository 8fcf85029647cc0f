#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace velmora::test {

// A network printer on 127.0.0.1, as a print server's port 9100 is: each
// connection is one job, its bytes complete when the sender closes it.
class SocketPrinter {
public:
    SocketPrinter();  // on a free port
    ~SocketPrinter();
    SocketPrinter(const SocketPrinter&) = delete;
    SocketPrinter& operator=(const SocketPrinter&) = delete;

    int port() const { return port_; }
    // The next job's bytes once its connection has closed; nothing when no
    // job came or it did not end within the time-out.
    std::optional<std::string> next_job(std::chrono::milliseconds timeout) const;

private:
    int listener_ = -1;
    int port_ = 0;
};

}  // namespace velmora::test
