/*
 * Runs a throwaway cupsd: the constructor writes its configuration into a temporary folder, has
 * cupsd check it, spawns the server and polls its Unix socket until a connection succeeds. Client
 * commands then go through run_client, which points CUPS_SERVER at that socket and turns a
 * non-zero exit into an exception carrying the error log. pid_ tells whether there is a child to
 * end: it goes back to -1 once the process has been reaped, and stop() then does nothing.
 */
#include "tests/cups/private_cups_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/escp/pdf_tools.h"

namespace velmora::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Wraps text in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and opens it again, so a'b becomes 'a'\''b'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// An unreadable file counts as empty, so that putting together an error message does not itself
// throw when a log has not been written yet.
std::string read_or_empty(const fs::path& file) {
    try {
        return read_bytes(file);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

PrivateCupsServer::PrivateCupsServer() {
    // The backends run as lp and must reach the spool below this folder.
    fs::permissions(folder_.path(), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    for (const char* sub : {"spool", "tmp", "cache", "state", "log"})
        fs::create_directory(folder_ / sub);
    const std::string root = folder_.path().string();
    folder_.write("cupsd.conf", "Listen " + socket_path() +
                                    "\n"
                                    "LogLevel warn\n"
                                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                    "<Location /admin>\n  Order allow,deny\n  Allow all\n"
                                    "</Location>\n");
    folder_.write("cups-files.conf",
                  "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nTempDir " + root +
                      "/tmp\nCacheDir " + root + "/cache\nStateDir " + root +
                      "/state\nServerBin /usr/lib/cups\n"
                      "AccessLog " +
                      root + "/log/access_log\nErrorLog " + root + "/log/error_log\nPageLog " +
                      root + "/log/page_log\nUser lp\nGroup lp\n");
    const std::string conf = (folder_ / "cupsd.conf").string();
    const std::string files = (folder_ / "cups-files.conf").string();

    int status = 0;
    // With -t cupsd only checks the files and exits, so a mistake in them is reported here in its
    // own words and not as a time-out further down.
    const std::string check = run_command(
        std::string(CUPSD_PROGRAM) + " -t -c " + quoted(conf) + " -s " + quoted(files) + " 2>&1",
        &status);
    if (status != 0) throw std::runtime_error("cupsd -t rejects the configuration:\n" + check);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = (folder_ / "log/cupsd.out").string();
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order they were added: descriptor 1 must already be the file when 2
    // becomes a copy of it.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // -f keeps cupsd in the foreground, so pid_ stays the number of the server itself for waitpid
    // and the signals.
    std::vector<std::string> args = {CUPSD_PROGRAM, "-f", "-c", conf, "-s", files};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until posix_spawn has
    // returned.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, CUPSD_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // posix_spawn returns its error instead of setting errno, and leaves the pid unspecified
        // when it fails.
        pid_ = -1;
        throw std::runtime_error(std::string("cupsd does not start: ") + std::strerror(spawned));
    }

    for (auto waited = 0ms; !accepts_connections(); waited += 20ms) {
        int child_status = 0;
        const bool ended = ::waitpid(pid_, &child_status, WNOHANG) == pid_;
        // The child is reaped, so the system may give its number to another process; stop() must
        // not signal it any more.
        if (ended) pid_ = -1;
        if (ended || waited > 10s) {
            const std::string messages = read_or_empty(out);
            // The destructor does not run for an object whose constructor throws, so a server
            // still running has to be ended here.
            stop();
            throw std::runtime_error("cupsd did not come up.\ncupsd said:\n" + messages +
                                     "\nerror_log:\n" + error_log());
        }
        std::this_thread::sleep_for(20ms);
    }
}

PrivateCupsServer::~PrivateCupsServer() { stop(); }

std::string PrivateCupsServer::socket_path() const { return (folder_ / "cups.sock").string(); }

void PrivateCupsServer::add_raw_queue(const std::string& name, int port) const {
    run_client(std::string(LPADMIN_PROGRAM) + " -p " + quoted(name) +
               " -E -v socket://127.0.0.1:" + std::to_string(port) + " -m raw");
}

bool PrivateCupsServer::wait_until_no_job_left(std::chrono::milliseconds timeout) const {
    // The time-out counts only the pauses, not the time lpstat itself takes. With a timeout of 0
    // there is still one look.
    for (auto waited = 0ms; waited <= timeout; waited += 50ms) {
        if (run_client(std::string(LPSTAT_PROGRAM) + " -o").empty()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

std::string PrivateCupsServer::error_log() const {
    return read_or_empty(folder_ / "log/error_log");
}

std::string PrivateCupsServer::run_client(const std::string& command) const {
    int status = 0;
    const std::string output =
        run_command("CUPS_SERVER=" + quoted(socket_path()) + " " + command + " 2>&1", &status);
    if (status != 0) {
        throw std::runtime_error(command + " failed:\n" + output + "\nerror_log:\n" + error_log());
    }
    return output;
}

bool PrivateCupsServer::accepts_connections() const {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket_path();
    // sun_path is a short fixed array and must also hold the closing zero byte, hence >= and not
    // >.
    if (fd < 0 || path.size() >= sizeof address.sun_path) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

void PrivateCupsServer::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // After SIGTERM cupsd has about five seconds to end by itself. Then SIGKILL follows, and the
    // last waitpid blocks until the child is reaped.
    for (auto waited = 0ms; waited < 5s; waited += 20ms) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace velmora::test
