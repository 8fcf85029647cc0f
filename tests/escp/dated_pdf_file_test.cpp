/*
 * Runs write_dated_pdf_file against real temporary folders and checks the names it picks, the
 * bytes it stores and the way it fails. A name is built from the time passed in, and a number is
 * added when that name is taken, so files already there keep their content. A folder that cannot
 * be used must end in an exception. Each test has a TempFolder of its own, so names taken in one
 * do not shift the numbers in another.
 */
#include "escp/dated_pdf_file.h"

#include "platform/printer/printer_port.h"
#include "tests/escp/pdf_tools.h"
#include "tests/support/ordinary_user.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

TEST(DatedPdfFile, IsNamedAfterTheDateAndTime) {
    const test::TempFolder temp_folder;
    const std::filesystem::path& folder = temp_folder.path();
    const auto file = write_dated_pdf_file(folder, test::sample_time(), "%PDF-1.5 one");
    EXPECT_EQ(file, folder / "quittung-2026-03-07-101500.pdf");
    EXPECT_EQ(test::read_bytes(file), "%PDF-1.5 one");
}

TEST(DatedPdfFile, CountsOnWithinOneSecondAndNeverReplacesAFile) {
    const test::TempFolder temp_folder;
    const std::filesystem::path& folder = temp_folder.path();
    // Takes the plain name beforehand, so the first call must yield -2 and the second -3; there is
    // no -1.
    test::write_bytes(folder / "quittung-2026-03-07-101500.pdf", "kept");
    EXPECT_EQ(write_dated_pdf_file(folder, test::sample_time(), "two"),
              folder / "quittung-2026-03-07-101500-2.pdf");
    EXPECT_EQ(write_dated_pdf_file(folder, test::sample_time(), "three"),
              folder / "quittung-2026-03-07-101500-3.pdf");
    EXPECT_EQ(test::read_bytes(folder / "quittung-2026-03-07-101500.pdf"), "kept");
    EXPECT_EQ(test::read_bytes(folder / "quittung-2026-03-07-101500-2.pdf"), "two");
    EXPECT_EQ(test::read_bytes(folder / "quittung-2026-03-07-101500-3.pdf"), "three");
}

TEST(DatedPdfFile, AMissingFolderIsAPrinterFailure) {
    const test::TempFolder temp_folder;
    const std::filesystem::path& folder = temp_folder.path();
    EXPECT_THROW(write_dated_pdf_file(folder / "missing", test::sample_time(), "x"),
                 PrinterFailure);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST(DatedPdfFile, AFileInPlaceOfTheFolderIsAPrinterFailure) {
    const test::TempFolder temp_folder;
    const std::filesystem::path& folder = temp_folder.path();
    test::write_bytes(folder / "receipts", "not a folder");
    // EXPECT_THROW does not look at the message, so the exception is caught by hand. FAIL returns
    // from the test when nothing was thrown.
    try {
        write_dated_pdf_file(folder / "receipts", test::sample_time(), "x");
        FAIL() << "no failure";
    } catch (const PrinterFailure& failure) {
        EXPECT_NE(std::string(failure.what()).find("ist kein Ordner"), std::string::npos)
            << failure.what();
    }
    EXPECT_EQ(test::read_bytes(folder / "receipts"), "not a folder");
}

TEST(DatedPdfFile, AFolderThatCannotBeWrittenIsAPrinterFailure) {
    const test::TempFolder temp_folder;
    const std::filesystem::path locked = temp_folder / "locked";
    std::filesystem::create_directory(locked);
    // Lets the ordinary user pass through the parent, so that the failure comes from the 0555 on
    // locked itself.
    ASSERT_EQ(::chmod(temp_folder.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    // The block runs in a child process, so the change of user ends with it; root would not be
    // held back by 0555. Exit code 1 alone passes: 0 means no failure, 2 no change of user, 3 a
    // wrong file name.
    EXPECT_EXIT(
        {
            if (!test::become_ordinary_user()) std::exit(2);
            try {
                write_dated_pdf_file(locked, test::sample_time(), "x", "Erika");
            } catch (const PdfFileFailure& failure) {
                // The file it was to be, for the window of a missing archive copy.
                std::exit(failure.file() == locked / "quittung-2026-03-07-101500-Erika.pdf" ? 1
                                                                                            : 3);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_TRUE(std::filesystem::is_empty(locked));
}

}  // namespace
}  // namespace velmora
