// Printing through a real CUPS server: a cupsd of the test's own with a raw
// queue on a network printer that the test plays.
#include <gtest/gtest.h>

#include "tests/cups/private_cups_server.h"
#include "tests/cups/socket_printer.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/velmora_screens.h"
#include "tests/escp/pdf_tools.h"

namespace velmora::e2e {
namespace {

using test::PrivateCupsServer;
using test::SocketPrinter;

class CupsPrinting : public ::testing::Test {
protected:
    CupsPrinting() { server.add_raw_queue(queue, printer.port()); }

    // Types the fixtures' receipt into velmora and prints 2 copies to
    // target; then velmora ends.
    void print_two_copies(const std::string& target) {
        TempFolder dir;
        dir.write("quittung.dat", receipt_fixture_settings);
        SessionOptions o = at_time(program_in(dir, velmora_program()), "2026-03-07 10:00:00");
        o.env["VELMORA_PRINTER"] = target;
        o.env["CUPS_SERVER"] = server.socket_path();
        PtySession s(o);
        ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 5); }))
            << s.screen().dump();
        type_receipt(s);
        s.press(Key::f3);
        ASSERT_TRUE(s.wait_for_text(21, 46, "wünschen Sie? >")) << s.screen().dump();
        s.send("2");
        s.press(Key::enter);
        // The form comes back once lp has handed the job to the server.
        ASSERT_TRUE(s.wait_settled(
            [](const VtermScreen& v) {
                return editing(v, 5) && v.text(21, 46, 15) != "wünschen Sie? >";
            },
            30s))
            << s.screen().dump();
        s.press(Key::escape);
        const auto status = s.wait_exit();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->code, 0) << s.stderr_text();
        EXPECT_EQ(s.stderr_text(), "") << "the print failed";
    }

    // The job the printer got, once CUPS has no job left; one job only.
    std::string printed_job() {
        const auto job = printer.next_job(30s);
        EXPECT_TRUE(server.wait_until_no_job_left(10s)) << server.error_log();
        EXPECT_FALSE(printer.next_job(0ms)) << "a second job came";
        if (!job) ADD_FAILURE() << "no job reached the printer\n" << server.error_log();
        return job.value_or("");
    }

    PrivateCupsServer server;
    SocketPrinter printer;
    const std::string queue = "Nadeldrucker";
};

TEST_F(CupsPrinting, ARawQueueGetsThePrinterBytesUnchanged) {
    ASSERT_NO_FATAL_FAILURE(print_two_copies("|lp -d " + queue + " -o raw"));
    const std::string expected = fixture_bytes(read_fixture("receipt_a_two_copies.txt"));
    const std::string job = printed_job();
    EXPECT_EQ(readable_bytes(job), readable_bytes(expected));
    EXPECT_EQ(job, expected);
}

TEST_F(CupsPrinting, APdfJobCarriesTheReceiptsText) {
    ASSERT_NO_FATAL_FAILURE(print_two_copies("pdf|lp -d " + queue));
    const std::string job = printed_job();
    ASSERT_EQ(job.substr(0, 5), "%PDF-");

    // The same receipt's printer bytes, drawn by velmora-pdf.
    TempFolder dir;
    dir.write("receipt.prn", fixture_bytes(read_fixture("receipt_a_two_copies.txt")));
    int status = 0;
    const std::string said =
        test::run_command(std::string(VELMORA_PDF_PROGRAM) + " " + (dir / "receipt.prn").string() +
                              " " + (dir / "receipt.pdf").string() + " 2>&1",
                          &status);
    ASSERT_EQ(status, 0) << said;
    const std::string expected = test::pdf_layout_text(dir.read("receipt.pdf"));
    EXPECT_NE(expected.find("EINHUNDERTFÜNFUNDZWANZIG"), std::string::npos) << expected;
    EXPECT_EQ(test::pdf_layout_text(job), expected);
}

}  // namespace
}  // namespace velmora::e2e
