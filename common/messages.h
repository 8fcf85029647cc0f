#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The German texts that more than one place says, each worded once here:
// a folder is an "Ordner" in every message. UTF-8, as messages go to
// standard error; the screen shows them through utf8_to_cp437.

// The reason of a failed system call for the user, in German where we know
// the error, otherwise as the system words it.
std::string errno_text(int error_number);

// How every message about a print job that failed begins:
// "Drucker TARGET: CAUSE".
std::string printer_failure_text(std::string_view target, std::string_view cause);
// How every message about a printer target refused before any job begins:
// "Druckerziel "TARGET"", then `rest`.
std::string printer_target_text(std::string_view target, std::string_view rest);

// Why a presenter cannot start: the terminal type named by TERM (`term`,
// null when it is not set) is not known, or cannot place the cursor.
std::string unknown_terminal_text(const char* term);
inline constexpr std::string_view terminal_without_cursor_text =
    "Das Terminal kann den Cursor nicht setzen.";

}  // namespace velmora
