#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/support/temp_folder.h"

namespace velmora::test {

// A cupsd of the test's own, never the machine's: configuration, spool and
// logs in a temporary folder, reached through a local socket there
// (CUPS_SERVER). Stopped by its process id when the object goes.
class PrivateCupsServer {
public:
    // Throws std::runtime_error with the server's messages and error log
    // when it does not come up.
    PrivateCupsServer();
    ~PrivateCupsServer();
    PrivateCupsServer(const PrivateCupsServer&) = delete;
    PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

    // What CUPS_SERVER names for lp, lpadmin and lpstat.
    std::string socket_path() const;

    // A raw queue whose jobs go unchanged to socket://127.0.0.1:port.
    void add_raw_queue(const std::string& name, int port) const;
    // Waits until lpstat shows no job left; false after the time-out.
    bool wait_until_no_job_left(std::chrono::milliseconds timeout) const;
    std::string error_log() const;

private:
    // A CUPS command line run against this server; throws when it fails.
    std::string run_client(const std::string& command) const;
    bool accepts_connections() const;
    void stop();

    // In the system temporary folder whatever TMPDIR says: the backends run as lp and must
    // reach the spool, and the socket's path must stay short.
    TempFolder folder_{P_tmpdir};
    pid_t pid_ = -1;
};

}  // namespace velmora::test
