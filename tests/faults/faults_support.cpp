#include "tests/faults/faults_support.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace velmora::faults {

std::string kill_at_library() { return KILL_AT_LIBRARY; }
std::string prlimit_program() { return PRLIMIT_PROGRAM; }

bool running_as_root() { return ::geteuid() == 0; }

SessionOptions as_unprivileged(const TempFolder& dir, SessionOptions options) {
    if (!running_as_root()) return options;
    // Done while still root. Only the folder itself is opened: a file in it keeps its own mode, so
    // one without permissions still fails for the new user.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    return as_user(std::move(options), 65534, 65534, {});
}

// Turns the program into an argument of setpriv: P with argument a becomes "setpriv --reuid=65534
// --regid=65534 --clear-groups -- P a". The "--" keeps setpriv from taking the program's arguments
// as its own.
SessionOptions as_user(SessionOptions options, uid_t user, gid_t group,
                       const std::vector<gid_t>& groups) {
    std::vector<std::string> args = {"--reuid=" + std::to_string(user),
                                     "--regid=" + std::to_string(group)};
    // setpriv refuses --regid unless it is also told what to do with the supplementary groups.
    if (groups.empty()) {
        args.push_back("--clear-groups");
    } else {
        std::string list;
        for (const gid_t g : groups) list += (list.empty() ? "" : ",") + std::to_string(g);
        args.push_back("--groups=" + list);
    }
    args.push_back("--");
    args.push_back(options.program);
    args.insert(args.end(), options.args.begin(), options.args.end());
    // Replaced only now, as the old program and arguments had to be copied into args first.
    options.program = SETPRIV_PROGRAM;
    options.args = std::move(args);
    return options;
}

// program_name is compared with the short name of the running process, so it has to be given
// without a folder.
SessionOptions with_killer(SessionOptions o, const std::string& program_name, long kill_at,
                           const std::string& count_file) {
    o.env["LD_PRELOAD"] = kill_at_library();
    o.env["VELMORA_KILL_PROGRAM"] = program_name;
    o.env["VELMORA_KILL_AT"] = std::to_string(kill_at);
    if (!count_file.empty()) o.env["VELMORA_KILL_COUNT_FILE"] = count_file;
    return o;
}

namespace {

SessionOptions with_signal_after(SessionOptions o, const std::string& program_name, int signal) {
    o.env["LD_PRELOAD"] = SIGNAL_AFTER_LIBRARY;
    o.env["VELMORA_SIGNAL_PROGRAM"] = program_name;
    o.env["VELMORA_SIGNAL_AFTER"] = std::to_string(signal);
    return o;
}

}  // namespace

SessionOptions with_signal_after_creating(SessionOptions o, const std::string& program_name,
                                          int signal, const std::filesystem::path& prefix) {
    o = with_signal_after(std::move(o), program_name, signal);
    o.env["VELMORA_SIGNAL_AFTER_CREATING"] = prefix.string();
    return o;
}

SessionOptions with_signal_after_spawning(SessionOptions o, const std::string& program_name,
                                          int signal) {
    o = with_signal_after(std::move(o), program_name, signal);
    o.env["VELMORA_SIGNAL_AFTER_SPAWNING"] = "1";
    return o;
}

long read_count(const std::filesystem::path& count_file) {
    std::ifstream in(count_file);
    // Stays 0 when the file cannot be opened, as after a killed run, which never gets to write its
    // count.
    long count = 0;
    in >> count;
    return count;
}

// An empty status, from a program that has not ended, counts as not killed.
bool killed(const std::optional<ExitStatus>& status) {
    return status && !status->exited && status->signal == SIGKILL;
}

bool main_screen_up(const VtermScreen& s) {
    // Widths are screen columns, not bytes: the title fills 51 columns, though each ■ takes three
    // bytes in UTF-8.
    return s.text(3, 9, 51) == "   VELMORA ■ Morvex-SOFTWARE  ■  41733 LINDHAFEN/W." &&
           s.text(25, 8, 12) == "<F3> DRUCKEN";
}

// The row must match, but col is only the left edge, so the cursor may have moved on within the
// field.
bool editing_at(const VtermScreen& s, int row, int col) {
    return main_screen_up(s) && s.cursor().visible && s.cursor().row == row &&
           s.cursor().col >= col;
}

bool editing_amount(const VtermScreen& s) {
    // The second test rejects a screen where the cursor is back in the field but the prompt is
    // still drawn.
    return editing_at(s, 15, 53) && s.text(19, 46, 19) != "Wieviele Quittungen";
}

bool copies_prompt_up(const VtermScreen& s) {
    return s.text(19, 46, 19) == "Wieviele Quittungen" && s.cursor().visible &&
           s.cursor().row == 21;
}

bool printer_error_up(const VtermScreen& s) {
    return s.text(13, 9, 31) == "      ACHTUNG FEHLER! DRUCKER??";
}

bool list_tool_up(const VtermScreen& s) {
    return s.text(1, 1, 13) == " \\/ MARKIEREN" &&
           s.text(25).find("<F10>=Ende") != std::string::npos;
}

// True means that Enter was sent, not that anything is printed: the caller waits for the screen it
// expects next.
bool start_print(PtySession& s, std::string_view copies) {
    s.press(Key::f3);
    if (!s.wait_for(copies_prompt_up)) return false;
    s.send(copies);
    s.press(Key::enter);
    return true;
}

SessionOptions velmora_in(const TempFolder& dir) {
    SessionOptions o = program_in(dir, velmora_program());
    o.env["VELMORA_PRINTER"] = "/dev/null";
    return o;
}

SessionOptions zeilex_in(const TempFolder& dir) {
    return program_in(dir, zeilex_program(), {"quittung.adr", "//Q"});
}

std::string print_receipt_for(PtySession& s, const std::string& payer) {
    // EXPECT, not ASSERT, here and below: ASSERT returns without a value, which this function
    // cannot do.
    EXPECT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    s.send("9.99");
    s.press(Key::enter, 2);  // through the rate to the payer
    s.send("\x19");          // Ctrl-Y blanks what an earlier receipt left
    s.send(payer);
    EXPECT_TRUE(start_print(s, "1")) << s.screen().dump();
    EXPECT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return editing_amount(v) && !copies_prompt_up(v);
    })) << s.screen().dump();
    // Filled with blanks, or cut, to exactly 38 bytes.
    std::string padded = payer;
    padded.resize(38, ' ');
    const std::string entry = payer_entry(today_text(), padded, "    9.99");
    // Drops the CR LF, so the result can be compared with an element of lines_of.
    return entry.substr(0, entry.size() - 2);
}

bool tool_error_window_up(const VtermScreen& v) {
    std::string text;
    for (int row = 1; row <= v.rows(); ++row) text += v.text(row);
    return text.find("zeilex endete mit einem Fehler") != std::string::npos;
}

bool confirmation_up(const VtermScreen& v) { return v.text(13, 37, 13) == "Löschen (J/N)"; }

std::string today_text() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%d.%m.%Y", &local);
    return text;
}

bool shows(const VtermScreen& v, std::string_view text) {
    for (int row = 1; row <= v.rows(); ++row) {
        if (v.text(row).find(text) != std::string::npos) return true;
    }
    return false;
}

void expect_printed_but_unwritten(PtySession& s, std::string_view what) {
    ASSERT_TRUE(s.wait_settled([what](const VtermScreen& v) {
        return shows(v, "Gedruckt, aber nicht geschrieben:") && shows(v, what);
    })) << s.screen().dump()
        << s.stderr_text();
    s.send("x");
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    s.press(Key::escape);
    const auto status = s.wait_exit(10s);
    ASSERT_TRUE(status) << "velmora did not end on Esc\n" << s.screen().dump();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0) << s.stderr_text();
    expect_modes_restored(s);
}

std::vector<std::string> folder_names(const TempFolder& dir) {
    return test::file_names(dir.path());
}

// Call it once the program has ended, as the modes are read at the time of the call.
void expect_modes_restored(const PtySession& s) {
    const termios before = s.initial_modes();
    const termios after = s.terminal_modes();
    EXPECT_EQ(after.c_iflag, before.c_iflag) << "input modes";
    EXPECT_EQ(after.c_oflag, before.c_oflag) << "output modes";
    EXPECT_EQ(after.c_cflag, before.c_cflag) << "control modes";
    EXPECT_EQ(after.c_lflag, before.c_lflag) << "local modes (echo, canonical, signals)";
    for (int i : {VMIN, VTIME, VINTR, VQUIT, VERASE, VKILL, VEOF, VSUSP}) {
        EXPECT_EQ(after.c_cc[i], before.c_cc[i]) << "control character " << i;
    }
    // These three are set by escape sequences and leave no trace in termios, so the emulated
    // screen has to tell.
    EXPECT_FALSE(s.screen().alt_screen()) << "the alternate screen is left";
    EXPECT_FALSE(s.screen().mouse_on()) << "mouse reporting is off";
    EXPECT_TRUE(s.screen().cursor().visible) << "the cursor is shown again";
}

namespace {

// Empty for a process that ended while it was read.
std::string file_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    try {
        // The iterators read the stream buffer directly, so a failed read can arrive as an
        // exception instead of a stream state.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

}  // namespace

std::vector<pid_t> children_named(pid_t pid, std::string_view name) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string id = entry.path().filename().string();
        // Only the folders named by a number are processes; this passes over entries such as
        // "self".
        if (id.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string status = file_text(entry.path() / "status");
        const auto field = [&status](std::string_view key) {
            const std::size_t at = status.find(std::string(key) + ":\t");
            if (at == std::string::npos) return std::string();
            // Skips the key, the colon and the tab: for "Name:\tzeilex" at 0 the value starts at
            // 6. A status that could not be read gives empty fields and so no match.
            const std::size_t start = at + key.size() + 2;
            return status.substr(start, status.find('\n', start) - start);
        };
        // The kernel cuts Name to 15 bytes, so a longer name never matches.
        if (field("Name") == name && field("PPid") == std::to_string(pid)) {
            found.push_back(static_cast<pid_t>(std::stol(id)));
        }
    }
    return found;
}

bool process_with_argument(std::string_view text) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string id = entry.path().filename().string();
        if (id.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string cmdline = file_text(entry.path() / "cmdline");
        // The arguments are separated by NUL; as blanks they let the text span several of them.
        std::replace(cmdline.begin(), cmdline.end(), '\0', ' ');
        if (cmdline.find(text) != std::string::npos) return true;
    }
    return false;
}

// CR ends a line and an LF right after it is dropped, while a lone LF stays in the line:
// "a\r\nb\nc\r" gives "a" and "b\nc", with no empty line at the end. Ctrl-Z ends the text.
std::vector<std::string> lines_of(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1A'));
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t cr = bytes.find('\r');
        lines.emplace_back(bytes.substr(0, cr));
        // A last line without CR is kept.
        if (cr == std::string_view::npos) break;
        bytes.remove_prefix(cr + 1);
        if (!bytes.empty() && bytes.front() == '\n') bytes.remove_prefix(1);
    }
    return lines;
}

std::string payer_entry(std::string_view date, std::string_view payer, std::string_view amount) {
    std::string line(date);
    // Fills up to the next multiple of 14, with at least one blank: a date of 10 gets 4, then a
    // payer of 38 ends at 52 and gets 4 more. A line already at a multiple gets 14.
    line += std::string(14 - line.size() % 14, ' ');
    line += payer;
    line += std::string(14 - line.size() % 14, ' ');
    line += amount;
    line += " DM\r\n";
    return line;
}

std::string payer_list_of(int lines) {
    std::string list;
    for (int i = 0; i < lines; ++i) {
        std::string payer = "Kunde " + std::to_string(i);
        // The fixed width makes each entry 67 bytes whatever the number, so the list's size grows
        // evenly with lines.
        payer.resize(38, ' ');
        list += "07.03.2026    " + payer + "      1.00 DM\r\n";
    }
    return list;
}

}  // namespace velmora::faults
