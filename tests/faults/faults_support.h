#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/processes.h"
#include "tests/support/program_launch.h"
#include "tests/support/settings_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/terminal/pty_session.h"

namespace velmora::faults {

using harness::ExitStatus;
using harness::Key;
using harness::PtySession;
using harness::SessionOptions;
using harness::VtermScreen;
using test::live_processes_in_group;
using test::process_alive;
using test::program_in;
using test::TempFolder;
using test::velmora_program;
using test::zeilex_program;
using namespace std::chrono_literals;

// Our preloaded killer, from the build.
std::string kill_at_library();
// prlimit(1), to run a program under a resource limit.
std::string prlimit_program();

// A program started in dir, run as the user nobody when the tests run as
// root (root may read and write every file, so a file without permission
// fails only for another user). The folder is opened to everyone for it.
SessionOptions as_unprivileged(const TempFolder& dir, SessionOptions options);
// The same program run as this user and group with these supplementary
// groups (numbers: the user needs no account), through setpriv(1).
SessionOptions as_user(SessionOptions options, uid_t user, gid_t group,
                       const std::vector<gid_t>& groups);
bool running_as_root();

using test::default_settings;

// The program with our killer preloaded: it dies by SIGKILL just before
// its kill_at-th call that changes a file; with kill_at 0 the calls are
// only counted, into count_file at the end.
SessionOptions with_killer(SessionOptions o, const std::string& program_name, long kill_at,
                           const std::string& count_file = {});
long read_count(const std::filesystem::path& count_file);

// The program with our signaller preloaded: it is sent `signal` right after
// it made a file whose name starts with `prefix`, or after it started a
// command, before it can note either for a clean-up.
SessionOptions with_signal_after_creating(SessionOptions o, const std::string& program_name,
                                          int signal, const std::filesystem::path& prefix);
SessionOptions with_signal_after_spawning(SessionOptions o, const std::string& program_name,
                                          int signal);
bool killed(const std::optional<ExitStatus>& status);

// Screens the tests wait for.
bool main_screen_up(const VtermScreen& s);                // title and menu line
bool editing_at(const VtermScreen& s, int row, int col);  // cursor in the field there
bool editing_amount(const VtermScreen& s);                // main screen, editing field 5
bool copies_prompt_up(const VtermScreen& s);
bool printer_error_up(const VtermScreen& s);
bool list_tool_up(const VtermScreen& s);  // zeilex's header and status rows

// F3, the copies prompt, the count and Enter. False when a screen did not come.
bool start_print(PtySession& s, std::string_view copies);

// velmora printing to /dev/null, and zeilex on the payer list, in dir.
SessionOptions velmora_in(const TempFolder& dir);
SessionOptions zeilex_in(const TempFolder& dir);

// From the amount field: an amount, the payer, one copy printed, and the
// form back. The entry as the list then holds it, without its CR LF.
std::string print_receipt_for(PtySession& s, const std::string& payer);

// velmora's window after zeilex ended with an error.
bool tool_error_window_up(const VtermScreen& v);

// Whether a row of the screen holds the text.
bool shows(const VtermScreen& v, std::string_view text);

// After a print: the window naming what was printed but not written, with
// `what` in it ("Zahlereintrag: quittung.adr"); after a key the form is
// back, and Esc ends velmora with status 0 and the terminal as it was.
void expect_printed_but_unwritten(PtySession& s, std::string_view what);

// zeilex asks "Löschen (J/N)?".
bool confirmation_up(const VtermScreen& v);

// Today by the local clock as the receipt date shows it.
std::string today_text();

// The names in the folder, sorted, without the lock files.
std::vector<std::string> folder_names(const TempFolder& dir);

// The pty's modes after the end compared with those before the start.
void expect_modes_restored(const PtySession& s);

// The ids of the processes whose parent is pid and whose name is name.
std::vector<pid_t> children_named(pid_t pid, std::string_view name);
// Whether any process has this text in its command line.
bool process_with_argument(std::string_view text);

// The lines of a text line file as a reader sees them.
std::vector<std::string> lines_of(std::string_view bytes);

// A payer-list entry as velmora writes it for an edited payer and amount.
std::string payer_entry(std::string_view date, std::string_view payer, std::string_view amount);

// A payer list of that many entries, "Kunde 0" on.
std::string payer_list_of(int lines);

}  // namespace velmora::faults
