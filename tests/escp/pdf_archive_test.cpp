// The PDF archive of print jobs: what it passes on to the printer, what it
// keeps, how its files are named, and what it says when it cannot keep one.
#include "escp/pdf_archive.h"

#include "common/cp437.h"
#include "common/messages.h"
#include "common/program_main.h"
#include "tests/escp/pdf_tools.h"
#include "tests/support/configured.h"
#include "tests/support/recording_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <stdexcept>

namespace velmora {
namespace {

const std::filesystem::path fixtures = VELMORA_ESCP_FIXTURES;

using test::RecordingPrinter;

// Sends the job in one piece and closes it, which makes it the last job that the archive can be
// asked to keep.
void print_job(PrinterPort& port, std::string_view job) {
    port.send(job);
    port.end_job();
}

// The printer behind the archive is asked whether to stop its waits, as
// it would be without the archive.
TEST(PdfArchive, PassesTheStopCheckOnToThePrinter) {
    struct StoppablePrinter : RecordingPrinter {
        void stop_waits_when(StopCheck stop_asked) override { check = std::move(stop_asked); }
        StopCheck check;
    } printer;
    const test::TempFolder folder;
    PdfArchive archive(printer, folder.path());
    bool asked = false;
    archive.stop_waits_when([&asked] { return asked = true; });
    ASSERT_TRUE(printer.check);
    EXPECT_TRUE(printer.check());
    EXPECT_TRUE(asked);
}

TEST(ArchiveSetting, TheOptionWinsOverTheEnvironment) {
    struct Case {
        const char* name;
        std::optional<std::string> option;
        const char* environment;  // VELMORA_ARCHIVE, nullptr when not set
        std::optional<std::filesystem::path> folder;
    };
    const Case cases[] = {
        {"neither", std::nullopt, nullptr, std::nullopt},
        {"empty variable", std::nullopt, "", std::nullopt},
        {"variable", std::nullopt, "Belege", "Belege"},
        {"option", "Archiv", nullptr, "Archiv"},
        {"both", "Archiv", "Belege", "Archiv"},
    };
    const std::array keys{archive_key};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Values environment;
        if (c.environment) environment["VELMORA_ARCHIVE"] = c.environment;
        test::Values options;
        if (c.option) options["archive"] = *c.option;
        EXPECT_EQ(archive_folder_from(test::configured(keys, environment, options)), c.folder);
    }
    EXPECT_THROW(archive_folder_from(test::configured(keys, {}, {{"archive", ""}})),
                 CommandLineError);
}

// A run of other characters becomes one dash, with none at either end: in "100 £ für ¢ ½" the
// blank, sign and blank after "100" give a single dash, and the tail gives nothing. Dots and
// slashes go the same way, so no path separator is left in a label. A payer without a letter or
// digit gives an empty label.
TEST(FileNameLabel, KeepsLettersDigitsAndDashesOnly) {
    struct Case {
        std::string payer;  // UTF-8 here, code page 437 for the label
        std::string label;
    };
    // The limit of 20 counts characters, not UTF-8 bytes: "Familie-" is 8 and "Gärtnereibet" is
    // 12. In the last case the 20th character would be the dash, so the label ends after 19.
    const Case cases[] = {
        {"Müller & Söhne, \"Bau\"", "Müller-Söhne-Bau"},
        {"Erika Mustermann                      ", "Erika-Mustermann"},
        {"Müller-Lüdenscheidt", "Müller-Lüdenscheidt"},
        {"../../etc/passwd", "etc-passwd"},
        {"/", ""},
        {"..", ""},
        {"", ""},
        {"  -- Groß, Ärger. --", "Groß-Ärger"},
        {"Café Niño Ça", "Café-Niño-Ça"},
        {"100 £ für ¢ ½", "100-für"},
        {"Familie Gärtnereibetrieb Hölzl", "Familie-Gärtnereibet"},  // 20 characters
        {"Abcdefghijklmnopqrs Tuv", "Abcdefghijklmnopqrs"},          // no dash at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payer);
        EXPECT_EQ(file_name_label(utf8_to_cp437(c.payer)), c.label);
    }
}

TEST(PdfArchive, PassesEveryByteOnAndKeepsTheJobAsThePdfTargetRendersIt) {
    const test::TempFolder folder;
    RecordingPrinter paper;
    PdfArchive archive(paper, folder.path(), test::sample_time);
    const std::string job = test::read_bytes(fixtures / "receipt_a.prn");
    for (std::size_t at = 0; at < job.size(); at += 100) {
        archive.send(std::string_view(job).substr(at, 100));
    }
    archive.end_job();
    EXPECT_EQ(paper.received, job);
    EXPECT_EQ(paper.jobs, 1);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "written before it was asked";

    const auto file = archive.keep_last_job("", utf8_to_cp437("Familie Müller"));
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, folder.path() / "quittung-2026-03-07-101500-Familie-Müller.pdf");
    EXPECT_EQ(test::file_names(folder.path()),
              std::vector<std::string>{"quittung-2026-03-07-101500-Familie-Müller.pdf"});
    const std::string pdf = test::read_bytes(*file);
    EXPECT_EQ(test::pdf_page_count(pdf), 1);
    EXPECT_EQ(test::pdf_text_lines(pdf), test::printed_text_lines(job));
}

// The number stands in front of the payer and takes none of its characters.
TEST(PdfArchive, ANumberedCopyKeepsThePayersTwentyCharacters) {
    const test::TempFolder folder;
    RecordingPrinter paper;
    PdfArchive archive(paper, folder.path(), test::sample_time);
    print_job(archive, "EINS\r\n\x0C\r\n");
    ASSERT_TRUE(archive.keep_last_job("K2-2026-00042", utf8_to_cp437("Familie Gärtnereibetrieb")));
    print_job(archive, "ZWEI\r\n\x0C\r\n");
    ASSERT_TRUE(archive.keep_last_job("2026-00043", ""));
    EXPECT_EQ(test::file_names(folder.path()),
              (std::vector<std::string>{
                  "quittung-2026-03-07-101500-2026-00043.pdf",
                  "quittung-2026-03-07-101500-K2-2026-00042-Familie-Gärtnereibet.pdf",
              }));
}

TEST(PdfArchive, EveryPrintCommandInOneSecondGetsAFileOfItsOwn) {
    const test::TempFolder folder;
    RecordingPrinter paper;
    PdfArchive archive(paper, folder.path(), test::sample_time);
    for (const char* text : {"EINS", "ZWEI", "DREI"}) {
        print_job(archive, std::string(text) + "\r\n\x0C\r\n");
        ASSERT_TRUE(archive.keep_last_job("", "Erika"));
    }
    print_job(archive, "VIER\r\n\x0C\r\n");
    ASSERT_TRUE(archive.keep_last_job("", ""));
    const std::vector<std::string> names = test::file_names(folder.path());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "quittung-2026-03-07-101500-Erika-2.pdf",
                         "quittung-2026-03-07-101500-Erika-3.pdf",
                         "quittung-2026-03-07-101500-Erika.pdf",
                         "quittung-2026-03-07-101500.pdf",
                     }));
    EXPECT_EQ(
        test::pdf_text_lines(test::read_bytes(folder / "quittung-2026-03-07-101500-Erika.pdf")),
        "EINS\n");
    EXPECT_EQ(
        test::pdf_text_lines(test::read_bytes(folder / "quittung-2026-03-07-101500-Erika-3.pdf")),
        "DREI\n");
    EXPECT_EQ(test::pdf_text_lines(test::read_bytes(folder / "quittung-2026-03-07-101500.pdf")),
              "VIER\n");
}

TEST(PdfArchive, KeepsOnlyTheLastJobAndAJobWithoutACharacterGivesNoFile) {
    const test::TempFolder folder;
    RecordingPrinter paper;
    PdfArchive archive(paper, folder.path(), test::sample_time);
    print_job(archive, "ALT\r\n");
    print_job(archive, "NEU\r\n");
    ASSERT_TRUE(archive.keep_last_job("", "a"));
    EXPECT_EQ(test::pdf_text_lines(test::read_bytes(folder / "quittung-2026-03-07-101500-a.pdf")),
              "NEU\n");
    print_job(archive, "\x1B@\r\n");  // the closing line of no copy
    EXPECT_FALSE(archive.keep_last_job("", "b"));
    EXPECT_EQ(test::file_names(folder.path()).size(), 1u);
}

TEST(PdfArchive, APrinterFailureIsThePrintersAndTheNextJobStartsAfresh) {
    const test::TempFolder folder;
    RecordingPrinter paper;
    PdfArchive archive(paper, folder.path(), test::sample_time);
    archive.send("HALB\r\n");
    paper.fail_next_send();
    EXPECT_THROW(archive.send("MEHR\r\n"), PrinterFailure);
    archive.end_job();
    print_job(archive, "GANZ\r\n");
    ASSERT_TRUE(archive.keep_last_job("", "x"));
    EXPECT_EQ(test::pdf_text_lines(test::read_bytes(folder / "quittung-2026-03-07-101500-x.pdf")),
              "GANZ\n");
}

struct Unkept {
    const char* name;
    std::string folder;  // in the temporary folder
    std::string cause;   // the end of the message
};

TEST(PdfArchive, AFolderThatCannotTakeTheCopyNamesTheFileAndTheCause) {
    const Unkept cases[] = {
        {"missing", "fehlt", "fehlt: " + errno_text(ENOENT)},
        {"a file", "datei", "datei: ist kein Ordner"},
    };
    for (const Unkept& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder temp;
        test::write_bytes(temp / "datei", "schon da");
        RecordingPrinter paper;
        PdfArchive archive(paper, temp / c.folder, test::sample_time);
        print_job(archive, "QUITTUNG\r\n");
        EXPECT_EQ(paper.received, "QUITTUNG\r\n");
        try {
            archive.keep_last_job("", "Erika");
            ADD_FAILURE() << "kept";
        } catch (const JobArchiveFailure& failure) {
            EXPECT_EQ(failure.file(), temp / c.folder / "quittung-2026-03-07-101500-Erika.pdf");
            const std::string message = failure.what();
            EXPECT_TRUE(message.starts_with("PDF-Ordner " + (temp / c.folder).string())) << message;
            EXPECT_TRUE(message.ends_with(c.cause)) << message;
        }
        EXPECT_EQ(test::read_bytes(temp / "datei"), "schon da");
    }
}

}  // namespace
}  // namespace velmora
