/*
 * Sends a print job to a device or FIFO and, where that is a Linux printer, asks the driver for
 * its state after each write. The constructor opens the target and settles whether it is such a
 * printer; send and finish then work on that one descriptor, and their failures end in
 * fail_printer.
 */
#include "platform/printer/device_job.h"

#include "common/file_descriptor.h"
#include "platform/printer/timed_write.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <utility>

namespace velmora {
namespace {

constexpr unsigned parallel_printer_major = 6;
constexpr unsigned usb_misc_major = 180;
constexpr unsigned usb_printer_minors = 16;

// A device (or FIFO): written without blocking so that the time-out holds;
// a Linux printer aborts on error and its status is read after each send.
class DeviceJob : public PrinterJob {
public:
    // With O_NONBLOCK, opening a FIFO that nobody reads fails at once with ENXIO instead of
    // waiting for a reader.
    DeviceJob(const std::string& target, const std::string& path, JobWait wait)
        : target_(target),
          wait_(std::move(wait)),
          fd_(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
        if (fd_.get() < 0) fail_printer(target_, printer_cause(errno));
        struct stat device {};
        if (::fstat(fd_.get(), &device) == 0 && S_ISCHR(device.st_mode)) {
            // Major 6 is enough by itself, but major 180 is shared with other USB devices, so
            // there the minor decides: 180:15 counts as a printer, 180:16 does not.
            const unsigned major_number = major(device.st_rdev);
            printer_ =
                major_number == parallel_printer_major ||
                (major_number == usb_misc_major && minor(device.st_rdev) < usb_printer_minors);
        }
        // Without abort-on-error the driver retries an off-line printer for ever.
        if (printer_ && ::ioctl(fd_.get(), LPABORT, 1) != 0 && !no_such_request(errno)) {
            fail_printer(target_, printer_cause(errno));
        }
    }

    void send(std::string_view bytes) override {
        write_within_timeout(fd_.get(), bytes, wait_, target_);
        check_status();
    }

    void finish() override {
        if (!fd_.close()) fail_printer(target_, printer_cause(errno));
    }

private:
    // Either value means that the driver does not know the request, which is no fault of the
    // printer.
    static bool no_such_request(int error) { return error == ENOTTY || error == EINVAL; }

    void check_status() {
        if (!printer_) return;
        int status = 0;
        if (::ioctl(fd_.get(), LPGETSTATUS, &status) != 0) {
            if (!no_such_request(errno)) fail_printer(target_, printer_cause(errno));
            printer_ = false;  // the driver has no status to give
            return;
        }
        // Paper is tested first so that it gets its own message. LP_PERRORP works the other way
        // round: the bit is set while there is no error.
        if ((status & LP_POUTPA) != 0) fail_printer(target_, "kein Papier");
        if ((status & LP_PERRORP) == 0) fail_printer(target_, "der Drucker meldet einen Fehler");
    }

    std::string target_;
    JobWait wait_;
    FileDescriptor fd_;
    bool printer_ = false;
};

}  // namespace

std::unique_ptr<PrinterJob> start_device_job(const std::string& target, const std::string& path,
                                             JobWait wait) {
    return std::make_unique<DeviceJob>(target, path, std::move(wait));
}

}  // namespace velmora
