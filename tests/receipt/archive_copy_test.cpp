// The print command's copy for the books: asked for once the printer took
// the job and before the payer entry, and a window when it is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "receipt/main_loop.h"
#include "receipt/print_command.h"
#include "tests/receipt/receipt_harness.h"
#include "tests/screen/screen_fixture.h"

namespace velmora {
namespace {

using test::read_bytes;
using test::text_at;

// Notes what the print command had done when it asked for the copy.
class TestArchive : public JobArchive {
public:
    // The printer is held by reference so that its counts are read at the moment of the call; it
    // must outlive this object.
    TestArchive(const test::RecordingPrinter& printer, std::filesystem::path payer_list)
        : printer_(printer), payer_list_(std::move(payer_list)) {}

    std::optional<std::filesystem::path> keep_last_job(std::string_view number,
                                                       std::string_view payer) override {
        asked.push_back({std::string(number), std::string(payer), printer_.jobs,
                         printer_.received.size(), std::filesystem::exists(payer_list_)});
        if (failure) throw *failure;
        return "quittung.pdf";
    }

    struct Asked {
        std::string number;
        std::string payer;
        int jobs_ended;
        std::size_t bytes_printed;
        bool payer_list_there;
    };
    std::vector<Asked> asked;
    // Empty means the copy succeeds; a test fills it to make the next call throw.
    std::optional<JobArchiveFailure> failure;

private:
    const test::RecordingPrinter& printer_;
    std::filesystem::path payer_list_;
};

class ArchiveCopy : public ::testing::Test {
protected:
    test::ReceiptHarness h;
    // Declared after h because its initialiser uses the harness's printer and payer list path;
    // members are built in order of declaration.
    TestArchive archive{h.printer, h.context.payer_list_file};

    void SetUp() override {
        h.context.archive = &archive;
        build_main_screen(h.state, h.context);
        h.state.field(amount_text) = "  125.50";
        // Name and blanks make 38 characters, the same width the payer has in the expected list
        // entry.
        h.state.field(payer) = "Erika Mustermann" + std::string(22, ' ');
    }

    // F3 with this many copies; then a key for a window, if one shows.
    void print(std::string_view copies) {
        h.presenter.add_text(copies);
        h.presenter.add_keys({Key::character(keys::enter)});
        h.presenter.add_wait();
        // Tells whether a window appeared: a window takes this key and leaves 0 in the presenter,
        // otherwise 1 is left over.
        h.presenter.add_keys({Key::character('x')});
        print_command(h.state, h.context);
    }

    // Reads 62 columns of rows 11 to 24 from the last presented screen. The line break after each
    // row keeps a search from matching text that runs over two rows.
    std::string window_text() const {
        std::string text;
        for (int row = 11; row <= 24; ++row)
            text += text_at(h.presenter.last_presented(), row, 10, 62) + '\n';
        return text;
    }
};

// One complete line of the payer list: date, 4 blanks, payer in 38 characters, 4 blanks, amount in
// 8, then DM and CR LF. The tests compare the whole file with it, so a second entry would fail
// too.
const std::string entry = "07.03.1995" + std::string(4, ' ') + "Erika Mustermann" +
                          std::string(22, ' ') + std::string(4, ' ') + "  125.50 DM\r\n";

TEST_F(ArchiveCopy, IsAskedForOnceThePrinterTookTheJobAndBeforeThePayerEntry) {
    print("2");
    ASSERT_EQ(archive.asked.size(), 1u);
    EXPECT_EQ(archive.asked[0].number, "");
    EXPECT_EQ(archive.asked[0].payer, h.state.field(payer));
    EXPECT_EQ(archive.asked[0].jobs_ended, 1);
    EXPECT_EQ(archive.asked[0].bytes_printed, h.printer.received.size());
    EXPECT_FALSE(archive.asked[0].payer_list_there);
    EXPECT_EQ(read_bytes(h.context.payer_list_file), entry);
    EXPECT_EQ(h.presenter.keys_left(), 1u) << "a window was shown";
}

// With 0 copies the print job is still ended once, and both the archive request and the list entry
// follow as usual.
TEST_F(ArchiveCopy, IsAskedForAfterNoCopyToo) {
    print("0");
    ASSERT_EQ(archive.asked.size(), 1u);
    EXPECT_EQ(archive.asked[0].jobs_ended, 1);
    EXPECT_EQ(read_bytes(h.context.payer_list_file), entry);
}

// A failing archive must not undo anything: the total is on the printout and the payer is listed,
// and the window says so along with the file name and the cause.
TEST_F(ArchiveCopy, AMissingCopyIsToldAfterTheReceiptWasPrintedAndListed) {
    archive.failure.emplace("Archiv/quittung-1995-03-07-100000-Erika-Mustermann.pdf",
                            "PDF-Ordner Archiv: Keine Berechtigung");
    print("1");
    EXPECT_EQ(h.presenter.keys_left(), 0u) << "no window took the key";
    const std::string shown = window_text();
    // The ü is the CP437 byte 0x81. Its literal is split there because the c of "cken" would
    // otherwise be read as another hex digit.
    for (const char* text : {"Die Archivkopie dieser Quittung fehlt:",
                             "quittung-1995-03-07-100000-Erika-Mustermann.pdf",
                             "PDF-Ordner Archiv: Keine Berechtigung",
                             "Die Quittung ist gedruckt und in der Liste eingetragen.",
                             "Bitte eine Taste dr\x81"
                             "cken."}) {
        EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
    }
    EXPECT_EQ(h.presenter.last_presented().at(11, 10).ch, 0xC9) << "the error window's frame";
    EXPECT_EQ(h.presenter.last_presented().at(12, 13).attr, 0xE4);
    EXPECT_NE(h.printer.received.find("ENDBETRAG     125.50 DM"), std::string::npos);
    EXPECT_EQ(read_bytes(h.context.payer_list_file), entry);
}

// The folder is longer than a line of the window and has no blank to break at.
TEST_F(ArchiveCopy, ALongCauseGoesOnOverMoreLines) {
    const std::string folder = "/srv/buchhaltung/belege/" + std::string(40, 'x') + "/2026";
    archive.failure.emplace(folder + "/quittung.pdf",
                            "PDF-Ordner " + folder + ": Datei oder Ordner nicht gefunden");
    print("1");
    const std::string shown = window_text();
    // Broken at blanks, and inside the folder's name where it has none.
    EXPECT_NE(shown.find("PDF-Ordner "), std::string::npos) << shown;
    // The 24 characters before the x's and 32 of them fill a line of 56. The blank at the end of
    // the search text shows that the name really stops there; the other 8 x's begin the next line.
    EXPECT_NE(shown.find("/srv/buchhaltung/belege/" + std::string(32, 'x') + " "),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find(std::string(8, 'x') + "/2026: Datei oder Ordner nicht gefunden"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("Bitte eine Taste"), std::string::npos) << shown;
}

TEST_F(ArchiveCopy, APrintThatFailedIsNotKept) {
    test::RecordingPrinter failing;
    failing.fail_at = 1;
    ReceiptContext context{
        h.toolkit,           failing, Layout::a, h.context.settings_file, h.context.payer_list_file,
        h.context.today_text};
    context.archive = &archive;
    context.journal_file = h.context.journal_file;
    h.presenter.add_text("1");
    h.presenter.add_keys({Key::character(keys::enter)});
    h.presenter.add_wait();
    h.presenter.add_keys({Key::character('x')});  // closes the printer-error window
    print_command(h.state, context);
    EXPECT_TRUE(archive.asked.empty());
    EXPECT_FALSE(std::filesystem::exists(h.context.payer_list_file));
}

}  // namespace
}  // namespace velmora
