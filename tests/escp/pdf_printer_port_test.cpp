/*
 * Runs print jobs through the ports that a target string selects and checks what each leaves
 * behind: a new PDF in a folder, a PDF piped into a shell command, or the unchanged bytes in a
 * file. A port is made from the target and a timeout, takes the job in pieces, and delivers the
 * PDF when the job is ended. The failure tests therefore send without trouble and expect the
 * exception from end_job. The same port can then take another job.
 */
#include "escp/pdf_printer_port.h"

#include "tests/escp/pdf_tools.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmora {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path fixtures = VELMORA_ESCP_FIXTURES;

std::vector<std::filesystem::path> files_in(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    // A directory iterator promises no order, so the paths are sorted to give the tests a fixed
    // one.
    std::sort(files.begin(), files.end());
    return files;
}

// The generous default keeps a slow machine from failing the tests; only the test of the timeout
// itself passes a short one.
std::unique_ptr<PrinterPort> port_for(const std::string& target,
                                      std::chrono::milliseconds timeout = 20s) {
    PrinterSettings settings;
    settings.target = target;
    settings.timeout = timeout;
    return make_printer_port_with_pdf(settings);
}

// Sent line by line, as the print command does.
void print_job(PrinterPort& port, const std::string& stream) {
    for (std::size_t at = 0; at < stream.size();) {
        // Without a further newline, find gives npos and the minimum falls back to the last byte.
        // "A\nB" is sent as "A\n" and "B". An empty stream skips the loop, so size() - 1 cannot
        // wrap around.
        const std::size_t end = std::min(stream.find('\n', at), stream.size() - 1) + 1;
        port.send(std::string_view(stream).substr(at, end - at));
        at = end;
    }
    port.end_job();
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(PdfFolderTarget, OnePrintCommandMakesExactlyOneNewPdf) {
    const test::TempFolder temp_folder;
    const std::filesystem::path& folder = temp_folder.path();
    test::write_bytes(folder / "older.pdf", "kept");
    const auto port = port_for("pdf:" + folder.string());
    print_job(*port, test::read_bytes(fixtures / "receipt_a.prn"));

    const auto files = files_in(folder);
    ASSERT_EQ(files.size(), 2u);
    // Picks the new file by excluding the old one, whichever way the two names sort.
    const auto& made = files[1].filename() == "older.pdf" ? files[0] : files[1];
    EXPECT_TRUE(made.filename().string().starts_with("quittung-")) << made;
    const std::string pdf = test::read_bytes(made);
    EXPECT_EQ(test::pdf_page_count(pdf), 1);
    const std::string text = test::pdf_layout_text(pdf);
    EXPECT_TRUE(contains(text, "Gärtnerei Hölzl & Söhne")) << text;
    EXPECT_TRUE(contains(text, "EINHUNDERTNEUNZEHN-----")) << text;
    EXPECT_EQ(test::read_bytes(folder / "older.pdf"), "kept");
}

TEST(PdfFolderTarget, EachPrintCommandGetsItsOwnFile) {
    const test::TempFolder temp_folder;
    const std::filesystem::path& folder = temp_folder.path();
    const auto port = port_for("pdf:" + folder.string());
    print_job(*port, "ONE\r\n\x0C\r\n");
    print_job(*port, "TWO\r\n\x0C\r\n");
    const auto files = files_in(folder);
    ASSERT_EQ(files.size(), 2u);
    std::string texts;
    // The texts are joined because the test does not depend on which file name belongs to which
    // job.
    for (const auto& file : files) texts += test::pdf_layout_text(test::read_bytes(file));
    EXPECT_TRUE(contains(texts, "ONE"));
    EXPECT_TRUE(contains(texts, "TWO"));
}

TEST(PdfFolderTarget, AJobWithoutAPrintedCharacterMakesNoFile) {
    // Copy count 0 in layout A: only the closing line.
    const test::TempFolder temp_folder;
    const std::filesystem::path& folder = temp_folder.path();
    const auto port = port_for("pdf:" + folder.string());
    print_job(*port, "\x1B@\r\n");
    // Ending a job without having sent anything must neither throw nor write a file.
    port->end_job();  // a job that never began
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(PdfFolderTarget, AFolderThatCannotBeWrittenIsAPrinterFailureAndEndsTheJob) {
    const test::TempFolder temp_folder;
    const std::filesystem::path& folder = temp_folder.path();
    // The folder does not exist yet, and making the port does not complain; the failure comes when
    // the PDF is to be written.
    const auto port = port_for("pdf:" + (folder / "receipts").string());
    port->send("ONE\r\n");
    EXPECT_THROW(port->end_job(), PrinterFailure);

    // The next print command starts a new job once the folder is there.
    std::filesystem::create_directory(folder / "receipts");
    print_job(*port, "TWO\r\n");
    const auto files = files_in(folder / "receipts");
    ASSERT_EQ(files.size(), 1u);
    const std::string text = test::pdf_layout_text(test::read_bytes(files[0]));
    EXPECT_TRUE(contains(text, "TWO")) << text;
    // The failed job is given up, not kept for a later try, so its text may not appear in the next
    // PDF.
    EXPECT_FALSE(contains(text, "ONE")) << text;
}

TEST(PdfCommandTarget, PipesThePdfToTheCommand) {
    const test::TempFolder temp_folder;
    const std::filesystem::path& folder = temp_folder.path();
    const auto port = port_for("pdf|cat > '" + (folder / "piped.pdf").string() + "'");
    print_job(*port, test::read_bytes(fixtures / "receipt_b.prn"));
    // The file is read as soon as end_job returns, so the port has to wait until the command has
    // finished.
    const std::string pdf = test::read_bytes(folder / "piped.pdf");
    EXPECT_TRUE(pdf.starts_with("%PDF-"));
    EXPECT_TRUE(contains(test::pdf_layout_text(pdf), "Buchhandlung Käthe Brückner"));
}

TEST(PdfCommandTarget, ACommandThatFailsIsAPrinterFailure) {
    // "cat" reads the whole PDF first, so only the exit status 3 can tell the port of the failure.
    const auto port = port_for("pdf|cat > /dev/null; exit 3");
    port->send("A\r\n");
    EXPECT_THROW(port->end_job(), PrinterFailure);
}

TEST(PdfCommandTarget, ACommandThatStopsReadingIsAPrinterFailureNotTheEnd) {
    // Far more than a pipe holds, so writing meets the closed pipe: SIGPIPE
    // must not end this process.
    std::string job;
    const std::string receipt = test::read_bytes(fixtures / "receipt_a.prn");
    for (int copy = 0; copy < 200; ++copy) job += receipt;
    // The command closes its input and lives on for a second, then ends with status 0. The failure
    // can thus only be noticed in writing to the pipe.
    const auto port = port_for("pdf|exec 0<&-; sleep 1");
    port->send(job);
    EXPECT_THROW(port->end_job(), PrinterFailure);
}

TEST(PdfCommandTarget, ACommandThatHangsIsAPrinterFailureAfterTheTimeout) {
    // All input is read, but the command does not end. The limit of 5 seconds below shows that
    // end_job gave up and did not sit out the 10 seconds of sleep.
    const auto port = port_for("pdf|cat > /dev/null; sleep 10", 300ms);
    port->send("A\r\n");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(port->end_job(), PrinterFailure);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(PrinterTargets, OtherTargetsGoToThePrinterPortUnchanged) {
    const test::TempFolder temp_folder;
    const std::filesystem::path& folder = temp_folder.path();
    const auto port = port_for((folder / "quittung.prn").string());
    const std::string stream = test::read_bytes(fixtures / "receipt_a.prn");
    print_job(*port, stream);
    // A plain path gets the printer's own bytes and no PDF, even through the factory that knows
    // PDF targets.
    EXPECT_EQ(test::read_bytes(folder / "quittung.prn"), stream);
}

TEST(PrinterTargets, PdfTargetsNeedAFolderOrACommand) {
    // A command of nothing but blanks counts as missing, and the port is refused when it is made,
    // before any job is sent.
    for (const char* target : {"pdf:", "pdf|", "pdf|   "}) {
        SCOPED_TRACE(target);
        EXPECT_THROW(port_for(target), std::invalid_argument);
    }
}

// The colon or the bar straight after "pdf" decides: "pdf.prn" is an ordinary file name, and a
// leading bar pipes to a command without making a PDF.
TEST(PrinterTargets, WhichTargetsArePdf) {
    EXPECT_TRUE(is_pdf_target("pdf:receipts/"));
    EXPECT_TRUE(is_pdf_target("pdf|lp"));
    EXPECT_FALSE(is_pdf_target("|lp -o raw"));
    EXPECT_FALSE(is_pdf_target("pdf.prn"));
    EXPECT_FALSE(is_pdf_target("/dev/usb/lp0"));
}

}  // namespace
}  // namespace velmora
