/*
 * Runs localedef in a child process and waits for it; any outcome but exit status 0 becomes an
 * exception.
 */
#include "tests/support/latin1_locale.h"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace velmora::test {

void build_latin1_locale(const std::filesystem::path& folder) {
    const std::string target = (folder / latin1_locale_name).string();
    pid_t pid = fork();
    if (pid == 0) {
        execlp("localedef", "localedef", "-i", "de_DE", "-f", "ISO-8859-1", target.c_str(),
               static_cast<char*>(nullptr));
        // Reached only if execlp fails; _exit skips the exit handlers and buffers copied from the
        // parent.
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        throw std::runtime_error("localedef could not build " + target);
    }
}

}  // namespace velmora::test
