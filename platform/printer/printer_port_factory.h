#pragma once

#include <memory>

#include "platform/printer/printer_port.h"
#include "platform/printer/printer_settings.h"

namespace velmora {

// Targets, told apart by where the path leads once its links are followed:
// - an existing character device or FIFO is opened for writing; a missing
//   path under /dev is a failure and is never created; on a Linux printer
//   device abort-on-error is turned on and the status is read after every
//   send where the driver offers it;
// - any other path is a file, created if missing and appended to;
// - "|command" runs the command through /bin/sh -c with the job's bytes on
//   its standard input and its output discarded; it failing to start or
//   ending with a status other than 0 is a failure.
// SIGPIPE never ends the program. A job abandoned while it waits (see
// stop_waits_when) is a failure "der Druck wurde abgebrochen"; a print
// command's process group ends with it.
std::unique_ptr<PrinterPort> make_printer_port(const PrinterSettings& settings);

}  // namespace velmora
