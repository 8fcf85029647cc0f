// Every way the printer can fail: the printer-error window, no payer
// entry, and the program never hangs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "common/file_descriptor.h"
#include "tests/faults/faults_support.h"
#include "tests/support/special_files.h"

namespace velmora::faults {
namespace {

const std::string list = "01.03.2026    Otto Meier                                125.50 DM\r\n";
const std::filesystem::path missing_device = "/dev/velmora-no-such-printer";

struct PrinterCase {
    const char* name;
    std::string target;
    std::string copies;
    std::string timeout_seconds;  // VELMORA_PRINTER_TIMEOUT, empty for the default
    bool needs_unprivileged_user = false;
    bool with_archive = false;  // --archive in front of the printer
    friend void PrintTo(const PrinterCase& c, std::ostream* os) { *os << c.name; }
};

// The FIFO's buffer made small and full before the print begins, so that
// velmora waits for it from the first byte on. False when that fails.
bool fill_up(const std::filesystem::path& fifo, int reader) {
    if (::fcntl(reader, F_SETPIPE_SZ, 4096) <= 0) return false;
    const FileDescriptor filler(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (filler.get() < 0) return false;
    while (::write(filler.get(), "x", 1) == 1) {
    }
    return errno == EAGAIN;
}

// The printer-error window with the cause on one of its lines: the print
// was abandoned.
bool print_abandoned_window_up(const VtermScreen& v) {
    if (!printer_error_up(v)) return false;
    for (int row = 14; row < 20; ++row) {
        if (v.text(row).find("abgebrochen") != std::string::npos) return true;
    }
    return false;
}

// A folder with settings and a payer list to print in.
class PrinterTest : public ::testing::TestWithParam<PrinterCase> {
protected:
    void SetUp() override {
        dir.write("quittung.dat", default_settings);
        dir.write("quittung.adr", list);
    }

    TempFolder dir;
};

class FailingPrinter : public PrinterTest {};

TEST_P(FailingPrinter, ShowsThePrinterErrorWindowAndAddsNoEntry) {
    const PrinterCase& c = GetParam();
    dir.write("readonly.prn", "");
    std::filesystem::permissions(dir / "readonly.prn", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
    std::filesystem::create_directory_symlink("/dev", dir / "devices");
    std::filesystem::create_symlink(missing_device, dir / "printer.prn");
    // A sleep's argument made this run's own (more decimals), so that a
    // suite running beside this one on the machine is not taken for it.
    const std::string target =
        c.target.starts_with("|sleep ") ? c.target + std::to_string(::getpid()) : c.target;
    SessionOptions o = program_in(dir, velmora_program());
    o.env["VELMORA_PRINTER"] = target;
    if (!c.timeout_seconds.empty()) o.env["VELMORA_PRINTER_TIMEOUT"] = c.timeout_seconds;
    if (c.needs_unprivileged_user) {
        o = as_unprivileged(dir, o);
        std::filesystem::permissions(dir / "quittung.dat", std::filesystem::perms::all);
        std::filesystem::permissions(dir / "quittung.adr", std::filesystem::perms::all);
    }
    PtySession s(o);
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump() << s.stderr_text();
    ASSERT_TRUE(start_print(s, c.copies)) << s.screen().dump();

    const auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(s.wait_for(printer_error_up, 15s)) << s.screen().dump() << s.stderr_text();
    const auto waited = std::chrono::steady_clock::now() - asked;
    EXPECT_LT(waited, 8s) << "the failure took too long to show";
    EXPECT_EQ(dir.read("quittung.adr"), list) << "no entry for a failed print";

    s.send("x");  // any key
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) {
        return editing_amount(v) && !printer_error_up(v);
    })) << s.screen().dump();
    EXPECT_EQ(s.screen().text(15, 53, 1), " ") << "the key is not typed into the form";
    s.press(Key::escape);
    const auto status = s.wait_exit(5s);
    ASSERT_TRUE(status) << "velmora did not end";
    EXPECT_TRUE(status->exited && status->code == 0);
    EXPECT_EQ(dir.read("quittung.adr"), list);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(missing_device)))
        << "a file was made under /dev";
    std::filesystem::remove(missing_device);  // so that a failure here fails no later run
    if (target.starts_with("|sleep ")) {
        const std::string command = target.substr(1);
        EXPECT_TRUE(test::ends_soon([&command] { return process_with_argument(command); }))
            << "the print command was left running";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailingPrinter,
    ::testing::Values(PrinterCase{"MissingDevice", missing_device, "1", ""},
                      PrinterCase{"MissingDeviceThroughAFolderLink",
                                  "devices/velmora-no-such-printer", "1", ""},
                      PrinterCase{"MissingDeviceThroughALink", "printer.prn", "1", ""},
                      PrinterCase{"NoPermission", "readonly.prn", "1", "", true},
                      PrinterCase{"DeviceFull", "/dev/full", "1", ""},
                      PrinterCase{"CommandExitsAtOnce", "|true", "2", ""},
                      PrinterCase{"CommandFailsAfterReading", "|cat >/dev/null; exit 3", "1", ""},
                      PrinterCase{"CommandNeverEnds", "|sleep 31.7", "1", "1"},
                      PrinterCase{"CommandStopsReading", "|sleep 31.9", "60", "1"}),
    [](const testing::TestParamInfo<PrinterCase>& param_info) {
        return std::string(param_info.param.name);
    });

// Esc while velmora waits for a printer that takes nothing: the job is
// abandoned once the wait is a hang, long before the time-out, and nothing
// is recorded; also through the archive in front. The cases keep the
// time-out as it is, 20 seconds.
class HungPrint : public PrinterTest {};

TEST_P(HungPrint, EscEndsItAtOnce) {
    const PrinterCase& c = GetParam();
    // A FIFO whose reader never reads, full from the start.
    test::make_fifo(dir / "printer.fifo");
    const FileDescriptor reader(
        ::open((dir / "printer.fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_GE(reader.get(), 0);
    ASSERT_TRUE(fill_up(dir / "printer.fifo", reader.get()));
    // The command's sleep made this run's own, as above.
    const std::size_t bar = c.target.find('|');
    const bool command = bar != std::string::npos;
    const std::string target = command ? c.target + std::to_string(::getpid()) : c.target;
    const std::string command_line = command ? target.substr(bar + 1) : "";
    SessionOptions o = program_in(dir, velmora_program());
    o.env["VELMORA_PRINTER"] = target;
    if (c.with_archive) {
        std::filesystem::create_directory(dir / "Archiv");
        o.env["VELMORA_ARCHIVE"] = "Archiv";
    }
    PtySession s(o);
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump() << s.stderr_text();
    ASSERT_TRUE(start_print(s, c.copies)) << s.screen().dump();
    if (command) {
        ASSERT_TRUE(test::ends_soon([&] { return !process_with_argument(command_line); }))
            << "the print command did not start";
    }
    ASSERT_TRUE(s.settle(500ms)) << "velmora does not wait for the printer";
    ASSERT_FALSE(printer_error_up(s.screen())) << s.screen().dump();

    s.press(Key::escape);
    ASSERT_TRUE(s.wait_for(print_abandoned_window_up)) << s.screen().dump();
    EXPECT_EQ(dir.read("quittung.adr"), list) << "no entry for a print that was stopped";
    if (c.with_archive) {
        EXPECT_TRUE(std::filesystem::is_empty(dir / "Archiv")) << "no copy of a stopped print";
    }
    if (command) {
        EXPECT_TRUE(test::ends_soon([&] { return process_with_argument(command_line); }))
            << "the print command was left running";
    }

    s.send("x");
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) {
        return editing_amount(v) && !printer_error_up(v);
    })) << s.screen().dump();
    s.press(Key::escape);
    const auto status = s.wait_exit(5s);
    ASSERT_TRUE(status && status->exited && status->code == 0)
        << "velmora did not end" << s.stderr_text();
    EXPECT_EQ(dir.read("quittung.adr"), list);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HungPrint,
    ::testing::Values(
        PrinterCase{"CommandThatNeverEnds", "|sleep 30.3", "1", ""},
        PrinterCase{"CommandThatStopsReading", "|sleep 30.7", "60", ""},
        PrinterCase{"PdfToACommandThatNeverEnds", "pdf|sleep 30.9", "1", ""},
        PrinterCase{"FifoThatIsNotRead", "printer.fifo", "60", ""},
        PrinterCase{"CommandThatNeverEndsWithAnArchive", "|sleep 30.5", "1", "", false, true},
        PrinterCase{"FifoThatIsNotReadWithAnArchive", "printer.fifo", "60", "", false, true}),
    [](const testing::TestParamInfo<PrinterCase>& param_info) {
        return std::string(param_info.param.name);
    });

// Esc typed ahead of the print stops it after the first copy; the print
// command then never ends, and that Esc abandons the job once the wait is a
// hang, as one typed during the wait would: nothing is recorded.
TEST(HungPrintAfterEsc, TheEscThatStoppedThePrintEndsTheHang) {
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    dir.write("quittung.adr", list);
    const std::string command = "sleep 600." + std::to_string(::getpid());
    SessionOptions o = program_in(dir, velmora_program());
    o.env["VELMORA_PRINTER"] = "|cat >/dev/null; " + command;
    o.env["VELMORA_PRINTER_TIMEOUT"] = "60";
    PtySession s(o);
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    s.press(Key::f3);
    ASSERT_TRUE(s.wait_for(copies_prompt_up)) << s.screen().dump();
    s.send("2\r\x1b");

    ASSERT_TRUE(s.wait_for(print_abandoned_window_up)) << s.screen().dump();
    EXPECT_EQ(dir.read("quittung.adr"), list) << "no entry for a print that was abandoned";
    EXPECT_TRUE(test::ends_soon([&command] { return process_with_argument(command); }))
        << "the print command was left running";
}

// A printer that is slow but never hangs takes nothing for a moment now and
// then: Esc there keeps its meaning, the print stops after the copy being
// sent and is recorded.
TEST(SlowPrinter, EscStopsAfterTheCopyAndTheReceiptIsRecorded) {
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    dir.write("quittung.adr", list);
    test::make_fifo(dir / "printer.fifo");
    const FileDescriptor reader(
        ::open((dir / "printer.fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_GE(reader.get(), 0);
    ASSERT_TRUE(fill_up(dir / "printer.fifo", reader.get()));
    std::atomic<bool> done{false};
    std::thread printing([&] {
        std::this_thread::sleep_for(300ms);
        char buffer[512];
        while (!done) {
            (void)!::read(reader.get(), buffer, sizeof buffer);
            std::this_thread::sleep_for(10ms);
        }
    });
    SessionOptions o = program_in(dir, velmora_program());
    o.env["VELMORA_PRINTER"] = "printer.fifo";
    PtySession s(o);
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    ASSERT_TRUE(start_print(s, "20")) << s.screen().dump();
    s.press(Key::escape);

    const bool stopped = s.wait_for([](const VtermScreen& v) {
        return v.text(12).find(" von 20 Quittungen gedruckt.") != std::string::npos;
    });
    done = true;
    printing.join();
    ASSERT_TRUE(stopped) << s.screen().dump();
    EXPECT_FALSE(printer_error_up(s.screen()));
    EXPECT_EQ(lines_of(dir.read("quittung.adr")).size(), 2u) << "the print is recorded";
}

}  // namespace
}  // namespace velmora::faults
