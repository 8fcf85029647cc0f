#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "common/cleanup_list.h"
#include "common/program_main.h"
#include "platform/printer/own_files.h"
#include "platform/printer/printer_port_factory.h"
#include "platform/printer/printer_settings.h"
#include "tests/support/configured.h"
#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/terminal/pty_pair.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

using test::read_bytes;
using test::TempFolder;

// The target's form selects the kind of port: a leading | means a command, other strings are
// paths. Tests that expect a timeout pass a short one, so that they need not wait out the 20
// seconds.
std::unique_ptr<PrinterPort> port_for(const std::string& target,
                                      std::chrono::milliseconds timeout = 20s) {
    return make_printer_port(PrinterSettings{target, timeout});
}

// Includes NUL, CR, LF and the flow control bytes, which a text mode or a C string on the way
// would change or cut off.
std::string every_byte() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

// Sends the bytes and ends the job; true if the printer took them.
bool print_job(PrinterPort& port, std::string_view bytes) {
    // Covers both calls because a failure may show in either: a command's exit status, for one, is
    // known only once the job ends. Other exceptions pass through and fail the test.
    try {
        port.send(bytes);
        port.end_job();
        return true;
    } catch (const PrinterFailure&) {
        return false;
    }
}

TEST(FileTarget, IsCreatedAndAppendedToJobByJob) {
    TempFolder folder;
    const auto file = folder.path() / "receipts.prn";
    const auto port = port_for(file.string());
    // Two sends make one job and the next job goes through the same port, so the file has to be
    // appended to both within a job and across jobs.
    port->send("first ");
    port->send(every_byte());
    port->end_job();
    port->send("second");
    port->end_job();
    EXPECT_EQ(read_bytes(file), "first " + every_byte() + "second");
}

TEST(FileTarget, KeepsWhatTheFileHeld) {
    TempFolder folder;
    const auto file = folder.path() / "receipts.prn";
    // The temporary stream is closed at the end of this statement, so the old text is in the file
    // before the port opens it.
    std::ofstream(file, std::ios::binary) << "old\r\n";
    const auto port = port_for(file.string());
    port->send("new\r\n");
    port->end_job();
    EXPECT_EQ(read_bytes(file), "old\r\nnew\r\n");
}

TEST(FileTarget, IsOpenedOnlyByTheFirstByte) {
    TempFolder folder;
    const auto file = folder.path() / "receipts.prn";
    const auto port = port_for(file.string());
    port->end_job();
    // An empty send is not a first byte: it must not create the file either.
    port->send("");
    port->end_job();
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(FileTarget, AFailedJobLeavesTheNextOneFree) {
    TempFolder folder;
    const auto file = folder.path() / "later" / "receipts.prn";
    const auto port = port_for(file.string());
    // The folder "later" does not exist yet, so the file cannot be created. The failure ends the
    // job, which is why end_job has nothing left to report, and "lost" must not turn up in the
    // next job's output.
    EXPECT_THROW(port->send("lost"), PrinterFailure);
    EXPECT_NO_THROW(port->end_job());
    std::filesystem::create_directory(folder.path() / "later");
    EXPECT_TRUE(print_job(*port, "printed"));
    EXPECT_EQ(read_bytes(file), "printed");
}

// A cause the printer gives no meaning of its own is worded as for files.
TEST(FileTarget, FailuresNameTheCauseAsFileMessagesDo) {
    TempFolder folder;
    // A folder cannot be opened for writing, and a file in a missing folder cannot be created: two
    // different system errors, each with its own wording after the target's name.
    const struct {
        std::filesystem::path target;
        std::string cause;
    } cases[] = {{folder.path(), "Ist ein Ordner"},
                 {folder.path() / "later" / "receipts.prn", "Datei oder Ordner nicht gefunden"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        try {
            port_for(c.target.string())->send("lost");
            ADD_FAILURE() << "no PrinterFailure";
        } catch (const PrinterFailure& failure) {
            EXPECT_STREQ(failure.what(), ("Drucker " + c.target.string() + ": " + c.cause).c_str());
        }
    }
}

TEST(DeviceTarget, AFullDeviceFails) {
    // Linux opens /dev/full normally but fails each write with "no space left", so the error comes
    // from writing and not from opening.
    const auto port = port_for("/dev/full");
    EXPECT_THROW(port->send("receipt"), PrinterFailure);
    // The failure closed the job; nothing is left to end.
    EXPECT_NO_THROW(port->end_job());
}

// A pseudo-terminal in raw mode as the printer's device: what arrives at its
// master is what the device was given.
class RawDevice {
public:
    // Raw mode switches off the terminal's output processing, which would otherwise turn LF into
    // CR LF and spoil the byte comparison.
    RawDevice() {
        termios modes{};
        ::tcgetattr(pty_.slave(), &modes);
        ::cfmakeraw(&modes);
        ::tcsetattr(pty_.slave(), TCSANOW, &modes);
    }
    // The slave's name is what the port opens; its bytes come out at the master, where received
    // reads them.
    std::filesystem::path path() const { return ::ttyname(pty_.slave()); }
    std::string received() { return pty_.read_available(); }

private:
    harness::PtyPair pty_;
};

TEST(DeviceTarget, EveryByteReachesTheDeviceUnchanged) {
    RawDevice device;
    const auto port = port_for(device.path().string());
    EXPECT_TRUE(print_job(*port, every_byte()));
    EXPECT_TRUE(print_job(*port, "second job"));
    EXPECT_EQ(device.received(), every_byte() + "second job");
}

TEST(DeviceTarget, AMissingDevicePathFailsAndIsNeverCreated) {
    // The process id keeps the name apart from those of other test runs on the same machine.
    const std::string missing = "/dev/velmora-no-printer-" + std::to_string(::getpid());
    for (const std::string& target :
         {missing, "/dev/../dev/velmora-no-printer-" + std::to_string(::getpid()) + "-b"}) {
        SCOPED_TRACE(target);
        const auto port = port_for(target);
        EXPECT_THROW(port->send("receipt"), PrinterFailure);
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

// However a link leads into /dev, the missing device is a failure and no
// file appears there (root could create one).
TEST(DeviceTarget, AMissingDeviceReachedThroughALinkFailsAndIsNeverCreated) {
    TempFolder folder;
    const std::string name = "velmora-no-printer-" + std::to_string(::getpid());
    const std::filesystem::path device = "/dev/" + name;
    // The links lead into /dev in different ways: "devices" is a link to the folder itself,
    // "printer" to the missing device, and "printer2" reaches it over a second, relative link.
    std::filesystem::create_directory_symlink("/dev", folder.path() / "devices");
    std::filesystem::create_symlink(device, folder.path() / "printer");
    std::filesystem::create_symlink("printer", folder.path() / "printer2");
    std::filesystem::create_symlink(device, folder.path() / "devices-printer");
    // The last target needs the links followed before ".." is applied: "devices" leads to /dev,
    // its parent is /, and the rest gives /dev again. Shortening the text alone would give a "dev"
    // folder inside the temporary one, where a file might wrongly be expected.
    for (const std::filesystem::path& target :
         {folder.path() / "devices" / name, folder.path() / "devices" / "usb" / name,
          folder.path() / "printer", folder.path() / "printer2",
          folder.path() / "devices" / ".." / "dev" / name}) {
        SCOPED_TRACE(target);
        const auto port = port_for(target.string());
        try {
            port->send("receipt");
            ADD_FAILURE() << "the print went somewhere";
        } catch (const PrinterFailure& failure) {
            EXPECT_EQ(std::string(failure.what()),
                      "Drucker " + target.string() + ": Gerät nicht vorhanden");
        }
        port->end_job();
        // symlink_status looks at the name itself without following a link, so anything at all
        // under that name is noticed.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(device)));
        // Clears away a file created by mistake, so that it cannot change the outcome for the next
        // target.
        std::filesystem::remove(device);
    }
}

TEST(DeviceTarget, ALinkToAnExistingDeviceIsThatDevice) {
    TempFolder folder;
    RawDevice device;
    // The link stands for the folder that holds the pseudo-terminal, so the device is reached
    // through a path outside /dev.
    std::filesystem::create_directory_symlink(device.path().parent_path(),
                                              folder.path() / "devices");
    const auto link = folder.path() / "devices" / device.path().filename();
    EXPECT_TRUE(print_job(*port_for(link.string()), "receipt"));
    EXPECT_EQ(device.received(), "receipt");
}

TEST(FileTarget, ALinkToAFileNotYetThereCreatesItWhereTheLinkPoints) {
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "stick");
    // The link dangles until the job is printed. Unlike the links into /dev above, its end is an
    // ordinary place for files, so creating the file there is right.
    std::filesystem::create_symlink(folder.path() / "stick" / "receipts.prn",
                                    folder.path() / "receipts.prn");
    EXPECT_TRUE(print_job(*port_for((folder.path() / "receipts.prn").string()), "receipt"));
    EXPECT_EQ(read_bytes(folder.path() / "stick" / "receipts.prn"), "receipt");
}

TEST(DeviceTarget, AFifoWithoutReaderFails) {
    TempFolder folder;
    const auto fifo = folder.path() / "printer";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A plain blocking open for writing would wait here until a reader comes; the port has to give
    // up with a failure instead.
    const auto port = port_for(fifo.string());
    EXPECT_THROW(port->send("receipt"), PrinterFailure);
}

TEST(DeviceTarget, ADeviceThatTakesNothingTimesOut) {
    TempFolder folder;
    const auto fifo = folder.path() / "printer";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A reader that never reads: the device is there but takes nothing once
    // its buffer is full.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto port = port_for(fifo.string(), 200ms);
    // 4 << 20 is 4,194,304 bytes, far more than the 64 KiB a Linux pipe holds by default. The
    // write gets stuck part way, and the 200 ms run out.
    EXPECT_THROW(port->send(std::string(4 << 20, 'x')), PrinterFailure);
    ::close(reader);
}

// Single quotes keep the shell from splitting or expanding the path. The path itself must not
// contain a single quote.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

TEST(CommandTarget, PipesTheJobToTheCommand) {
    TempFolder folder;
    const auto file = folder.path() / "job.prn";
    const auto port = port_for("|cat > " + quoted(file));
    EXPECT_TRUE(print_job(*port, "receipt\r\n" + every_byte()));
    EXPECT_EQ(read_bytes(file), "receipt\r\n" + every_byte());
}

TEST(CommandTarget, RunsTheCommandOncePerJob) {
    TempFolder folder;
    const auto file = folder.path() / "jobs.txt";
    // cat returns only at the end of its input, so "end of job" shows that end_job closed the
    // pipe, and its place in the file shows how many sends went to one run.
    const auto port = port_for("|{ cat; echo; echo end of job; } >> " + quoted(file));
    port->send("one");
    port->send(" job");
    port->end_job();
    port->send("two");
    port->end_job();
    EXPECT_EQ(read_bytes(file), "one job\nend of job\ntwo\nend of job\n");
}

TEST(CommandTarget, ACommandThatFailsIsAPrinterFailure) {
    // The shell itself reports the last two: an unknown command and an output file it cannot open.
    // A command that exits early may break the pipe during send or show up in end_job; print_job
    // accepts both.
    for (const std::string target :
         {"|exit 3", "|false", "|velmora-no-such-command", "|cat > /nonexistent-folder/x"}) {
        SCOPED_TRACE(target);
        const auto port = port_for(target);
        EXPECT_FALSE(print_job(*port, "receipt\r\n"));
    }
}

// What the fatal-signal handler does before the program ends: the command
// and what it started go too. Once the job is over, nothing is kept.
TEST(CommandTarget, EndingTheChildGroupsEndsTheRunningCommand) {
    TempFolder folder;
    const auto started = folder.path() / "started";
    const auto port =
        port_for("|sleep 600 & echo $! > " + quoted(started) + "; cat >/dev/null; wait");
    port->send("receipt");
    pid_t sleeper = 0;
    for (int i = 0; i < 1000 && sleeper == 0; ++i) {
        std::ifstream(started) >> sleeper;
        if (sleeper == 0) ::usleep(5000);
    }
    ASSERT_GT(sleeper, 0);
    run_cleanup_list();
    try {
        port->end_job();
        ADD_FAILURE() << "the command finished its job";
    } catch (const PrinterFailure& failure) {
        EXPECT_NE(std::string(failure.what()).find("durch Signal 9 beendet"), std::string::npos)
            << failure.what();
    }
    EXPECT_TRUE(test::ends_soon([sleeper] { return test::process_alive(sleeper); }))
        << "what the command started runs on";
}

TEST(CommandTarget, ACommandThatStopsReadingTimesOut) {
    const auto port = port_for("|sleep 5", 200ms);
    // More than a pipe holds: the writes themselves wait in vain.
    EXPECT_THROW(port->send(std::string(4 << 20, 'x')), PrinterFailure);
}

TEST(CommandTarget, ACommandThatDoesNotFinishTimesOut) {
    const auto port = port_for("|sleep 5", 200ms);
    // These few bytes fit into the pipe though nobody reads them, so send succeeds. The command
    // then outlives the 200 ms, and the timeout falls to end_job.
    port->send("a short job the pipe holds");
    EXPECT_THROW(port->end_job(), PrinterFailure);
}

// sigismember can also return -1 for an error, so the result is compared with 1.
bool sigpipe_in(const sigset_t& set) { return sigismember(&set, SIGPIPE) == 1; }

TEST(CommandTarget, SigpipeNeverEndsTheProgram) {
    struct sigaction before {};
    sigaction(SIGPIPE, nullptr, &before);
    ASSERT_EQ(before.sa_handler, SIG_DFL);  // a SIGPIPE would end the test run

    // The command exits without reading, and the job is larger than the pipe, so a write is bound
    // to meet a pipe with no reader. That raises SIGPIPE, which must become a PrinterFailure.
    const auto port = port_for("|true");
    EXPECT_THROW(port->send(std::string(4 << 20, 'x')), PrinterFailure);

    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE left pending would strike as soon as it was unblocked, and one left blocked would
    // change the caller's mask. Both must be as before the call.
    EXPECT_FALSE(sigpipe_in(pending));
    sigset_t blocked;
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    EXPECT_FALSE(sigpipe_in(blocked));
}

// The signal masks of /proc/self/status as the command sees them.
std::map<std::string, unsigned long long> command_signal_masks(const std::filesystem::path& file) {
    // The keys keep the colon of the line they come from, as in "SigBlk:"; the values are read as
    // hexadecimal.
    std::map<std::string, unsigned long long> masks;
    std::istringstream lines(read_bytes(file));
    std::string name;
    std::string hex;
    while (lines >> name >> hex) masks[name] = std::stoull(hex, nullptr, 16);
    return masks;
}

TEST(CommandTarget, TheCommandStartsWithDefaultSignals) {
    TempFolder folder;
    const auto file = folder.path() / "status.txt";
    // As if the program ignored and blocked SIGPIPE itself.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(SIGPIPE, &ignore, &before);
    sigset_t sigpipe;
    sigemptyset(&sigpipe);
    sigaddset(&sigpipe, SIGPIPE);
    sigset_t old_mask;
    pthread_sigmask(SIG_BLOCK, &sigpipe, &old_mask);

    // It takes the job first: a command that ends before the job is sent fails it.
    const auto port =
        port_for("|cat >/dev/null; grep -E '^Sig(Blk|Ign):' /proc/self/status > " + quoted(file));
    const bool printed = print_job(*port, "x");

    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    sigaction(SIGPIPE, &before, nullptr);

    ASSERT_TRUE(printed);
    const auto masks = command_signal_masks(file);
    ASSERT_EQ(masks.size(), 2u);
    const unsigned long long sigpipe_bit = 1ULL << (SIGPIPE - 1);
    EXPECT_EQ(masks.at("SigBlk:") & sigpipe_bit, 0u);
    EXPECT_EQ(masks.at("SigIgn:") & sigpipe_bit, 0u);
}

PrinterSettings settings_of(const test::Values& environment, const test::Values& options = {}) {
    const std::array keys{printer_key, printer_timeout_key};
    return printer_settings_from(test::configured(keys, environment, options));
}

TEST(PrinterSettings, TakeTheOptionThenTheEnvironmentThenTheFirstParallelPrinter) {
    const test::Values none;
    const test::Values set{{"VELMORA_PRINTER", "receipts.prn"}};
    const test::Values empty{{"VELMORA_PRINTER", ""}};
    EXPECT_EQ(settings_of(none).target, "/dev/lp0");
    EXPECT_EQ(settings_of(set).target, "receipts.prn");
    EXPECT_EQ(settings_of(empty).target, "/dev/lp0");
    EXPECT_EQ(settings_of(set, {{"printer", "|lp -o raw"}}).target, "|lp -o raw");
    EXPECT_EQ(settings_of(none).timeout, 20s);
}

TEST(PrinterSettings, RefuseAnEmptyTargetOrCommandNamingWhereItCameFrom) {
    for (const std::string bad : {"", "|", "|  "}) {
        SCOPED_TRACE("target \"" + bad + "\"");
        EXPECT_THROW(settings_of({}, {{"printer", bad}}), CommandLineError);
    }
    try {
        settings_of({{"VELMORA_PRINTER", "|"}});
        ADD_FAILURE() << "taken";
    } catch (const CommandLineError& error) {
        EXPECT_STREQ(error.what(),
                     "VELMORA_PRINTER=\"|\": nach \"|\" fehlt der Druckbefehl, zum Beispiel "
                     "\"|lp -o raw\"");
    }
}

TEST(PrinterSettings, ReadTheTimeoutInSeconds) {
    const struct {
        std::string text;
        std::chrono::milliseconds timeout;
    } good[] = {{"5", 5s}, {"0.25", 250ms}, {"1.5", 1500ms}, {"86400", 86400s}, {"007", 7s}};
    for (const auto& c : good) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(settings_of({{"VELMORA_PRINTER_TIMEOUT", c.text}}).timeout, c.timeout);
    }
}

TEST(PrinterSettings, RefuseABadTimeoutInGerman) {
    for (const std::string bad : {"abc", "0", "0.0001", "-1", "1e3", "86401", "1.", ".5", " 5",
                                  "5s", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        try {
            settings_of({{"VELMORA_PRINTER_TIMEOUT", bad}});
            ADD_FAILURE() << "taken";
        } catch (const CommandLineError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("VELMORA_PRINTER_TIMEOUT=\"" + bad + "\""), std::string::npos)
                << message;
            EXPECT_NE(message.find("Sekunden"), std::string::npos) << message;
        }
    }
}

// The settings and the payer list are never a printer's file: by their
// names, through links, as hard links, and also before they exist.
TEST(OwnFiles, AreRefusedAsATargetByAnyNameOrLink) {
    TempFolder folder;
    const auto list = folder.path() / "quittung.adr";
    const auto settings = folder.path() / "quittung.dat";  // not there yet
    folder.write("quittung.adr", "01.03.2026    Otto Meier\r\n");
    folder.write("copy.prn", "01.03.2026    Otto Meier\r\n");
    std::filesystem::create_directory(folder.path() / "sub");
    std::filesystem::create_symlink(list, folder.path() / "link.prn");
    std::filesystem::create_hard_link(list, folder.path() / "hard.prn");
    // This link points to a file that does not exist yet; printing to it would create the settings
    // file.
    std::filesystem::create_symlink("quittung.dat", folder.path() / "later.prn");
    std::filesystem::create_directory_symlink(folder.path(), folder.path() / "here");
    const std::vector<std::filesystem::path> own = {settings, list};

    // No single comparison finds them all: "hard.prn" has a path of its own and is the same file
    // only by its identity on disk, while "quittung.dat" and "later.prn" have no file to identify
    // and can be matched only by where their paths lead.
    for (const std::string name : {"quittung.adr", "link.prn", "hard.prn", "sub/../quittung.adr",
                                   "here/quittung.adr", "quittung.dat", "later.prn"}) {
        const std::string target = (folder.path() / name).string();
        SCOPED_TRACE(target);
        try {
            refuse_own_files_as_target(target, own);
            ADD_FAILURE() << "taken";
        } catch (const std::invalid_argument& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("dieselbe Datei wie"), std::string::npos) << message;
        }
    }
    // A device stays a printer, even where one of the files is a link to it.
    std::filesystem::create_symlink("/dev/null", folder.path() / "null.dat");
    const std::vector<std::filesystem::path> linked_to_a_device = {folder.path() / "null.dat"};
    EXPECT_NO_THROW(refuse_own_files_as_target("/dev/null", linked_to_a_device));
    // These stay allowed: a copy with the same contents is a different file, "other.prn" does not
    // exist and leads to neither file, and a command is not a file target even if it reads the
    // list.
    for (const std::string& target :
         {(folder.path() / "copy.prn").string(), (folder.path() / "other.prn").string(),
          "|cat " + list.string()}) {
        SCOPED_TRACE(target);
        EXPECT_NO_THROW(refuse_own_files_as_target(target, own));
    }
    // The check may only look: the list keeps its contents, and the missing settings file is not
    // created by asking about it.
    EXPECT_EQ(folder.read("quittung.adr"), "01.03.2026    Otto Meier\r\n");
    EXPECT_FALSE(std::filesystem::exists(settings));
}

// A target that becomes one of the files after the start, by a hard link or
// a link put in its place, is refused at the job; the next job, once it
// is a printer's file again, prints.
TEST(OwnFiles, AreRefusedAtEveryJob) {
    TempFolder folder;
    const auto list = folder.path() / "quittung.adr";
    const std::string entry = "01.03.2026    Otto Meier\r\n";
    folder.write("quittung.adr", entry);
    const auto target = folder.path() / "later.prn";
    const auto port = make_printer_port(PrinterSettings{target.string(), 20s, {list}});
    const std::function<void()> own_ways[] = {
        [&] { std::filesystem::create_hard_link(list, target); },
        [&] { std::filesystem::create_symlink(list, target); },
    };
    for (const auto& make_it_the_list : own_ways) {
        make_it_the_list();
        try {
            port->send("\x1B@receipt");
            ADD_FAILURE() << "printed into the list";
        } catch (const PrinterFailure& failure) {
            const std::string message = failure.what();
            EXPECT_NE(message.find("ist dieselbe Datei wie " + list.string()), std::string::npos)
                << message;
        }
        port->end_job();
        EXPECT_EQ(folder.read("quittung.adr"), entry);
        std::filesystem::remove(target);
    }
    EXPECT_TRUE(print_job(*port, "receipt"));
    EXPECT_EQ(folder.read("later.prn"), "receipt");
}

}  // namespace
}  // namespace velmora
