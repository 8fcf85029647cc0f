// velmora-pdf has no terminal, and a signal that ends it still takes its
// half-written output along: the clean-up list is the process's.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/file_descriptor.h"
#include "tests/faults/faults_support.h"
#include "tests/support/processes.h"
#include "tests/support/special_files.h"

extern char** environ;

namespace velmora::faults {
namespace {

pid_t start_converter(const std::filesystem::path& input, const std::filesystem::path& output) {
    std::string program = VELMORA_PDF_PROGRAM;
    std::string in = input.string();
    std::string out = output.string();
    char* argv[] = {program.data(), in.data(), out.data(), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    return pid;
}

bool has_side_file(const std::filesystem::path& folder) {
    for (const std::string& name : test::file_names(folder)) {
        if (name.starts_with(".out.pdf.")) return true;
    }
    return false;
}

TEST(VelmoraPdfSignals, EndedWhileReadingAFifoItLeavesNoFile) {
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(::strsignal(signal_number));
        TempFolder dir;
        test::make_fifo(dir / "in.prn");
        const pid_t converter = start_converter(dir / "in.prn", dir / "out.pdf");
        ASSERT_GT(converter, 0);
        // Opened once the converter opens its end; some of a receipt, then nothing.
        const FileDescriptor writer(::open((dir / "in.prn").c_str(), O_WRONLY | O_CLOEXEC));
        ASSERT_GE(writer.get(), 0);
        ASSERT_TRUE(write_all(writer.get(), "\x1b@QUITTUNG\r\n"));
        ASSERT_TRUE(test::ends_soon([&dir] { return !has_side_file(dir.path()); }))
            << "no output begun";
        ASSERT_EQ(::kill(converter, signal_number), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(converter, &status, 0), converter);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
        EXPECT_EQ(test::file_names(dir.path()), std::vector<std::string>{"in.prn"});
    }
}

// The signal comes the moment the output's side file is made: it is
// removed all the same.
TEST(VelmoraPdfSignals, EndedJustAsItsOutputIsBegunItLeavesNoFile) {
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(::strsignal(signal_number));
        TempFolder dir;
        dir.write("in.prn", "\x1b@QUITTUNG\r\n");
        const SessionOptions o = with_signal_after_creating(
            program_in(dir, VELMORA_PDF_PROGRAM, {"in.prn", (dir / "out.pdf").string()}),
            "velmora-pdf", signal_number, dir / ".out.pdf.");
        PtySession s(o);
        const auto status = s.wait_exit(5s);
        ASSERT_TRUE(status) << "velmora-pdf did not end";
        EXPECT_TRUE(!status->exited && status->signal == signal_number)
            << "exited " << status->exited << " code " << status->code;
        EXPECT_EQ(test::file_names(dir.path()), std::vector<std::string>{"in.prn"});
    }
}

}  // namespace
}  // namespace velmora::faults
