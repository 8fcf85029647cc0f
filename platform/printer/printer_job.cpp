/*
 * Holds what the print jobs share: when a hanging wait may be stopped, how long one wait may last,
 * and how an errno value becomes the text of a PrinterFailure.
 */
#include "platform/printer/printer_job.h"

#include "common/messages.h"
#include "platform/printer/printer_port.h"

#include <algorithm>
#include <cerrno>

namespace velmora {

namespace {

// Often enough that Esc seems to act at once.
constexpr std::chrono::milliseconds stop_check_step{50};

}  // namespace

void JobWait::stop_if_asked(Clock::time_point since, const std::string& target) const {
    // stop_asked is called last, so a wait of 1.9 s never calls it.
    if (stop_asked && Clock::now() - since >= hanging_after && stop_asked()) {
        fail_printer(target, "der Druck wurde abgebrochen");
    }
}

std::chrono::milliseconds JobWait::next_wait(std::chrono::milliseconds left) const {
    // With a stop check, 5000 ms left gives a wait of 50 ms and 20 ms left gives 20 ms; without
    // one, the whole remainder is waited at once.
    return stop_asked ? std::min(left, stop_check_step) : left;
}

std::string printer_cause(int error) {
    switch (error) {
        case EIO: return "Ein-/Ausgabefehler (Drucker aus oder nicht bereit?)";
        case ENOSPC: return "kein Papier oder kein Platz mehr";
        case ENODEV:
        case ENXIO: return "Gerät nicht vorhanden oder nicht bereit";
        case EPIPE: return "der Druckbefehl nimmt keine Daten mehr an";
        default: return errno_text(error);
    }
}

[[noreturn]] void fail_printer(const std::string& target, const std::string& cause) {
    throw PrinterFailure(printer_failure_text(target, cause));
}

[[noreturn]] void fail_printer_timeout(const std::string& target) {
    fail_printer(target, "Zeitüberschreitung, der Drucker nimmt nichts an");
}

}  // namespace velmora
