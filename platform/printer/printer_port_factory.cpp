#include "platform/printer/printer_port_factory.h"

#include "common/file_error.h"
#include "common/trusted_links.h"
#include "platform/printer/command_job.h"
#include "platform/printer/device_job.h"
#include "platform/printer/file_job.h"
#include "platform/printer/printer_job.h"
#include "platform/printer/printer_target.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <utility>

namespace velmora {
namespace {

std::unique_ptr<PrinterJob> start_job(const PrinterSettings& settings, const JobWait& wait) {
    const std::string& target = settings.target;
    if (target.starts_with('|')) return start_command_job(target, wait);

    try {
        follow_trusted_links(target);
    } catch (const FileError& refused) {
        fail_printer(target, refused.what());
    }
    // Decided on where the path leads, so that no link makes a file under /dev.
    const std::optional<std::filesystem::path> resolved = resolve_printer_path(target);
    if (!resolved) fail_printer(target, printer_cause(errno));
    const std::string path = resolved->string();
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        if (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode)) {
            return start_device_job(target, path, wait);
        }
        return start_file_job(target, path, false, wait, settings.own_files);
    }
    const int missing = errno;
    // A device that is not there (printer switched off, unplugged, mistyped)
    // must not turn into a file under /dev.
    const bool under_dev = lies_under_dev(*resolved);
    if (missing == ENOENT && under_dev) fail_printer(target, "Gerät nicht vorhanden");
    return start_file_job(target, path, !under_dev, wait, settings.own_files);
}

class Port : public PrinterPort {
public:
    explicit Port(PrinterSettings settings)
        : settings_(std::move(settings)), wait_{settings_.timeout, {}} {}

    void send(std::string_view bytes) override {
        // An empty send must not open the target, or it would start a job without output.
        if (bytes.empty()) return;
        try {
            if (!job_) job_ = start_job(settings_, wait_);
            job_->send(bytes);
        } catch (const PrinterFailure&) {
            job_.reset();
            throw;
        }
    }

    void end_job() override {
        if (!job_) return;
        // Moved out first, so job_ is already empty if finish() throws and the next send() starts
        // afresh.
        const std::unique_ptr<PrinterJob> job = std::move(job_);
        job->finish();
    }

    void stop_waits_when(StopCheck stop_asked) override {
        wait_.stop_asked = std::move(stop_asked);
    }

private:
    // Must stay declared before wait_, whose initialiser reads settings_.timeout: members are
    // initialised in this order.
    PrinterSettings settings_;
    JobWait wait_;
    std::unique_ptr<PrinterJob> job_;
};

}  // namespace

std::unique_ptr<PrinterPort> make_printer_port(const PrinterSettings& settings) {
    return std::make_unique<Port>(settings);
}

}  // namespace velmora
