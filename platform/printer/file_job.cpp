#include "platform/printer/file_job.h"

#include "common/file_descriptor.h"
#include "platform/printer/own_files.h"
#include "platform/printer/timed_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace velmora {
namespace {

// A print-to-file target: appended to, on disk when the job ends.
class FileJob : public PrinterJob {
public:
    // The path is resolved: a link put in its place since is not followed.
    FileJob(const std::string& target, const std::string& path, bool may_create, JobWait wait,
            const std::vector<std::filesystem::path>& own_files)
        : target_(target),
          wait_(std::move(wait)),
          fd_(::open(
              path.c_str(),
              O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW | (may_create ? O_CREAT : 0),
              0666)) {
        if (fd_.get() < 0) fail_printer(target_, printer_cause(errno));
        // Checked on the file opened: whatever name or link leads to it now.
        if (const auto own = own_file_opened(fd_.get(), own_files)) {
            fail_printer(target_, own_file_refusal(*own));
        }
    }

    void send(std::string_view bytes) override {
        write_within_timeout(fd_.get(), bytes, wait_, target_);
    }

    void finish() override {
        if (::fsync(fd_.get()) != 0 && errno != EINVAL) fail_printer(target_, printer_cause(errno));
        if (!fd_.close()) fail_printer(target_, printer_cause(errno));
    }

private:
    std::string target_;
    JobWait wait_;
    FileDescriptor fd_;
};

}  // namespace

std::unique_ptr<PrinterJob> start_file_job(const std::string& target, const std::string& path,
                                           bool may_create, JobWait wait,
                                           const std::vector<std::filesystem::path>& own_files) {
    return std::make_unique<FileJob>(target, path, may_create, std::move(wait), own_files);
}

}  // namespace velmora
