#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/file_error.h"
#include "receipt/main_loop.h"
#include "receipt/print_command.h"
#include "tests/receipt/printed_receipt_fixture.h"
#include "tests/receipt/receipt_harness.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/cell_text.h"

namespace velmora {
namespace {

using test::read_bytes;
using test::write_bytes;

// A recording printer that counts how often the settings file was written
// by taking the file away whenever it finds it: every write between two
// looks is one save.
class TestPrinter : public test::RecordingPrinter {
public:
    void send(std::string_view bytes) override {
        look_for_settings();
        RecordingPrinter::send(bytes);
    }
    void end_job() override {
        look_for_settings();
        RecordingPrinter::end_job();
        if (on_end_job) on_end_job();
    }
    void look_for_settings() {
        if (std::filesystem::exists(settings_file)) {
            ++settings_writes;
            std::filesystem::remove(settings_file);
        }
    }

    std::filesystem::path settings_file;
    int settings_writes = 0;
    std::function<void()> on_end_job;  // as keys typed once the job is done
};

const Key enter = Key::character(keys::enter);

// The fixture receipt on the main screen, ready for F3.
class PrintCommand : public ::testing::Test {
protected:
    test::TempFolder folder;
    MemoryPresenter presenter;
    Console console{presenter};
    Toolkit toolkit{console};
    TestPrinter printer;
    ReceiptState state;
    // Declared after folder, toolkit and printer because members are built in that order and this
    // initializer uses all three. The date callback returns a fixed text, so the result does not
    // depend on the day of the test run.
    ReceiptContext context{toolkit,
                           printer,
                           Layout::a,
                           folder.path() / "quittung.dat",
                           folder.path() / "quittung.adr",
                           [] { return std::string("07.03.1995"); }};

    void SetUp() override {
        context.journal_file = folder.path() / "quittung.jnl";
        toolkit.init_screen();
        build_main_screen(state, context);
        test::fill_fixture_receipt(state);
        printer.settings_file = context.settings_file;
        std::filesystem::remove(context.settings_file);
    }

    // F3 with this typed at the copies prompt.
    void print(std::string_view copies) {
        presenter.add_text(copies);
        presenter.add_keys({enter});
        print_command(state, context);
        // Catches a save that no later send or end_job has seen.
        printer.look_for_settings();
    }
};

// The three issuer lines, the title and the place, in this order and with their trailing blanks.
// The texts must stay the same as those in fill_fixture_receipt.
const std::string fixture_settings = utf8_to_cp437(
    "Schreibbüro Jürgen Weiß & Söhne, Köln.\r\n"
    "Überweisungen, Ämter, Grüße aus Düren.\r\n"
    "Königstraße 12 · 50667 Köln am Rhein  \r\n"
    "QUITTUNG FÜR DM\r\n"
    "Lindhafen an der Öhrsee  \r\n");

// Date in columns 1 to 10, payer 15 to 52, amount 57 to 64, " DM" to 67.
const std::string fixture_payer_entry =
    utf8_to_cp437("07.03.1995    Müller, \"Möbel\" & Söhne GmbH, Lübeck ä      518.72 DM\r\n");

TEST_F(PrintCommand, PrintsTwoCopiesInLayoutAAndRecordsThem) {
    print("2");
    const std::string copy = test::expected_fixture_receipt_a();
    // The closing line comes once after the last copy, not after each one; layout B below ends
    // with a form feed instead.
    EXPECT_EQ(printer.received, copy + copy + "\x1B@\r\n");
    EXPECT_EQ(printer.jobs, 1);
    EXPECT_EQ(printer.settings_writes, 2);
    EXPECT_EQ(read_bytes(context.payer_list_file), fixture_payer_entry);
}

TEST_F(PrintCommand, PrintsTwoCopiesInLayoutB) {
    context.layout = Layout::b;
    print("2");
    const std::string copy = test::expected_fixture_receipt_b();
    EXPECT_EQ(printer.received, copy + copy + "\x0C\r\n");
    EXPECT_EQ(printer.settings_writes, 2);
    EXPECT_EQ(read_bytes(context.payer_list_file), fixture_payer_entry);
}

TEST_F(PrintCommand, SavesTheFormsFiveSettingsTexts) {
    printer.settings_file.clear();  // keep the file to read it
    print("1");
    EXPECT_EQ(read_bytes(context.settings_file), fixture_settings);
}

TEST_F(PrintCommand, ShowsAmountsWordsAndPromptWhileItPrints) {
    print("1");
    // 484.79 net and 33.93 VAT add up to the 518.72 of the form; the words cover the whole marks,
    // 518.
    EXPECT_EQ(test::text_at(console.cells(), 13, 53, 8), "  484.79");
    EXPECT_EQ(test::text_at(console.cells(), 14, 53, 8), "   33.93");
    EXPECT_EQ(cp437_to_utf8(test::text_at(console.cells(), 13, 9, 19)), "FÜNFHUNDERTACHTZEHN");
    EXPECT_EQ(console.at(13, 9).attr, 0x7E);
    // The prompt stays until the main screen is built again.
    EXPECT_EQ(test::text_at(console.cells(), 19, 46, 19), "Wieviele Quittungen");
    EXPECT_EQ(console.at(21, 62), (Cell{'1', 0x4F}));
}

TEST_F(PrintCommand, NoCopiesStillSendTheClosingLineAndAppendTheEntry) {
    // Each of these texts yields no copy: empty and non-numeric input, a negative number, and 0.9,
    // which is cut to 0 and not rounded up to 1.
    for (const std::string_view typed : {"0", "", "keine", "-2", "0.9"}) {
        SCOPED_TRACE(std::string("typed \"") + std::string(typed) + "\"");
        printer.received.clear();
        printer.settings_writes = 0;
        // Without this the entries of the earlier rounds would add up in the list.
        std::filesystem::remove(context.payer_list_file);
        print(typed);
        EXPECT_EQ(printer.received, "\x1B@\r\n");
        EXPECT_EQ(printer.settings_writes, 0);
        EXPECT_EQ(read_bytes(context.payer_list_file), fixture_payer_entry);
    }
}

TEST_F(PrintCommand, AFractionalCountPrintsItsWholePart) {
    print("2.9");
    const std::string copy = test::expected_fixture_receipt_a();
    EXPECT_EQ(printer.received, copy + copy + "\x1B@\r\n");
    EXPECT_EQ(printer.settings_writes, 2);
}

TEST_F(PrintCommand, AppendsOneEntryPerPrintCommand) {
    // The first command replaces the Ctrl-Z with its entry. The second prints no copy but still
    // appends, which makes two entries.
    write_bytes(context.payer_list_file, "01.01.1995    alt\r\n\x1A");
    print("1");
    print("0");
    EXPECT_EQ(read_bytes(context.payer_list_file),
              "01.01.1995    alt\r\n" + fixture_payer_entry + fixture_payer_entry);
}

// A list that cannot take the entry after the receipt was printed: the
// program goes on, a window names what was not written, and the next F3
// writes it without printing again.
TEST_F(PrintCommand, APayerEntryThatCannotBeWrittenIsKeptAndWrittenAtTheNextF3) {
    std::filesystem::create_directory(context.payer_list_file);
    // Each window drops a key typed before it shows, then takes one.
    const Key x = Key::character('x');
    printer.on_end_job = [&] { presenter.add_keys({x, enter}); };
    print("1");
    EXPECT_EQ(printer.jobs, 1);
    EXPECT_EQ(printer.received.size(), test::expected_fixture_receipt_a().size() + 4);
    const ScreenBuffer& shown = presenter.last_presented();
    EXPECT_EQ(test::text_at(shown, 12, 13, 33), "Gedruckt, aber nicht geschrieben:");
    EXPECT_EQ(test::text_at(shown, 13, 13, 15), "Zahlereintrag: ");
    ASSERT_EQ(state.unwritten.payer_entries.size(), 1u);
    const std::string entry = state.unwritten.payer_entries.front();

    std::filesystem::remove(context.payer_list_file);
    presenter.add_keys({x, Key::character('j'), x, enter});
    print_command(state, context);
    EXPECT_EQ(presenter.keys_left(), 0u);
    EXPECT_EQ(printer.jobs, 1) << "printed again";
    EXPECT_EQ(read_bytes(context.payer_list_file), entry + "\r\n");
    EXPECT_TRUE(state.unwritten.empty());
}

// Settings that cannot be saved after a copy: every copy is printed, the
// entry written, and the letterhead kept in the form until it is saved.
TEST_F(PrintCommand, ALetterheadThatCannotBeSavedIsKeptInTheFormAndSavedAtTheNextF3) {
    context.settings_file = folder.path() / "missing" / "quittung.dat";
    printer.settings_file.clear();
    const Key x = Key::character('x');
    printer.on_end_job = [&] { presenter.add_keys({x, enter}); };
    print("2");
    const std::string copy = test::expected_fixture_receipt_a();
    EXPECT_EQ(printer.received.substr(0, 2 * copy.size()), copy + copy);
    EXPECT_EQ(printer.jobs, 1);
    EXPECT_EQ(test::text_at(presenter.last_presented(), 13, 13, 11), "Briefkopf: ");
    EXPECT_TRUE(std::filesystem::exists(context.payer_list_file));
    const std::string letterhead = state.field(issuer_line1);
    ASSERT_TRUE(state.unwritten.letterhead);

    build_main_screen(state, context);  // without the file that failed
    EXPECT_EQ(state.field(issuer_line1), letterhead);
    std::filesystem::create_directory(folder.path() / "missing");
    presenter.add_keys({x, Key::character('j'), x, enter});
    print_command(state, context);
    EXPECT_EQ(presenter.keys_left(), 0u);
    EXPECT_EQ(printer.jobs, 1);
    EXPECT_EQ(read_bytes(context.settings_file).substr(0, letterhead.size() + 2),
              letterhead + "\r\n");
    EXPECT_TRUE(state.unwritten.empty());
}

// One point of failure and what must have happened by then. The failing byte itself is not
// received, so fail_at is the number of received bytes plus 1: byte copy_size + 500 leaves one
// whole copy and 499 bytes of the next.
struct FailureCase {
    std::string name;
    std::size_t fail_at;      // byte number, from 1
    std::size_t copies_sent;  // whole copies before it
    std::size_t part_sent;    // bytes of the next copy (or closing line)
    // Equals copies_sent in the cases below, as a copy cut short is not followed by a save.
    int settings_writes;
};

// GoogleTest uses this to print the parameter, so a failure shows the case name instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const FailureCase& c) { return out << c.name; }

class PrinterFailsAtByte : public PrintCommand,
                           public ::testing::WithParamInterface<FailureCase> {};

const std::size_t copy_size = test::expected_fixture_receipt_a().size();

TEST_P(PrinterFailsAtByte, AbandonsTheRestAndShowsThePrinterError) {
    const FailureCase& c = GetParam();
    const std::string old_list = "01.01.1995    alt\r\n";
    write_bytes(context.payer_list_file, old_list);
    printer.fail_at = c.fail_at;
    printer.on_failure = [this] { presenter.add_text("xy"); };
    presenter.add_text("3");
    presenter.add_keys({enter});

    const PrintResult result = print_command(state, context);
    printer.look_for_settings();

    const std::string copy = test::expected_fixture_receipt_a();
    std::string sent;
    for (std::size_t i = 0; i < c.copies_sent; ++i) sent += copy;
    sent += (c.copies_sent < 3 ? copy : std::string("\x1B@\r\n")).substr(0, c.part_sent);
    EXPECT_EQ(printer.received, sent);
    EXPECT_EQ(printer.settings_writes, c.settings_writes);
    EXPECT_EQ(printer.jobs, 1);
    EXPECT_EQ(read_bytes(context.payer_list_file), old_list);
    EXPECT_EQ(result.printer_failure, "test printer fails");  // told at the end

    // The printer-error window waited for a key (the one typed ahead dropped).
    EXPECT_EQ(presenter.keys_left(), 0u);
    EXPECT_EQ(console.at(12, 6), (Cell{0xC9, 0xE4}));  // ╔
    EXPECT_EQ(test::text_at(console.cells(), 13, 9, 31), "      ACHTUNG FEHLER! DRUCKER??");
    EXPECT_EQ(console.at(13, 9).attr, 0xE4);
    // The cause in the window, on a row of its own below the text.
    EXPECT_EQ(test::text_at(console.cells(), 14, 9, 18), "test printer fails");
    EXPECT_EQ(console.at(14, 9).attr, 0xE4);
    EXPECT_EQ(console.at(14, 6), (Cell{0xBA, 0xE4}));   // ║
    EXPECT_EQ(console.at(15, 45), (Cell{0xBC, 0xE4}));  // ╝
    EXPECT_EQ(console.at(16, 10).attr, 0x07);           // and the shadow
    EXPECT_EQ(toolkit.open_windows(), 3u);

    // Then the main screen is back with the receipt still in the form. (The
    // test printer took the settings file away to count its writes.)
    write_bytes(context.settings_file, fixture_settings);
    build_main_screen(state, context);
    EXPECT_EQ(toolkit.open_windows(), 2u);
    EXPECT_EQ(state.current_field, amount_text);
    EXPECT_EQ(state.field(amount_text), "  518.72");
    EXPECT_EQ(cp437_to_utf8(state.field(payer)), "Müller, \"Möbel\" & Söhne GmbH, Lübeck ä");
    EXPECT_EQ(cp437_to_utf8(state.field(purpose)), "Miete Büroräume März, Nebenkosten Öl  ");
}

// The cases sit on both sides of each kind of border: first and last byte of a copy, first byte of
// the next, and both ends of the closing line. They become part of the test names, where
// GoogleTest accepts just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Bytes, PrinterFailsAtByte,
    ::testing::Values(FailureCase{"first_byte", 1, 0, 0, 0},
                      FailureCase{"last_byte_of_copy_1", copy_size, 0, copy_size - 1, 0},
                      FailureCase{"first_byte_of_copy_2", copy_size + 1, 1, 0, 1},
                      FailureCase{"inside_copy_2", copy_size + 500, 1, 499, 1},
                      FailureCase{"inside_copy_3", 2 * copy_size + 77, 2, 76, 2},
                      FailureCase{"closing_line", 3 * copy_size + 1, 3, 0, 3},
                      FailureCase{"end_of_closing_line", 3 * copy_size + 4, 3, 3, 3}),
    [](const auto& param_info) { return param_info.param.name; });

// Keys typed once the byte numbered `at` has gone out, and keys typed
// later, when the program waits.
class PrintStopped : public PrintCommand {
protected:
    void type_at(std::size_t at, std::initializer_list<Key> typed,
                 std::initializer_list<Key> later = {}) {
        // The keys are copied into vectors because the array behind an initializer_list ends with
        // the call to type_at, while this hook runs later, during printing.
        printer.on_send = [this, at, typed = std::vector<Key>(typed),
                           later = std::vector<Key>(later)] {
            // A send can carry many bytes, so the test is for at least this many, not for an exact
            // count.
            if (printer.received.size() < at) return;
            for (const Key& key : typed) presenter.add_keys({key});
            presenter.add_wait();
            for (const Key& key : later) presenter.add_keys({key});
            printer.on_send = nullptr;
        };
    }

    // Whole copies and the closing line, compared by size first to keep a
    // failure short.
    void expect_printed(std::size_t copies) {
        std::string expected;
        for (std::size_t i = 0; i < copies; ++i) expected += test::expected_fixture_receipt_a();
        expected += "\x1B@\r\n";
        EXPECT_EQ(printer.received.size(), expected.size());
        EXPECT_TRUE(printer.received == expected);
    }
};

// Esc arrives 300 bytes into copy 3. That copy is finished and saved, the closing line and the
// payer entry follow as usual, and the other 997 copies are dropped. The 7 typed before the Esc
// must not hide it.
TEST_F(PrintStopped, EscDuringTheThirdOf1000CopiesStopsAfterIt) {
    // x closes the count window.
    type_at(2 * copy_size + 300, {Key::character('7'), Key::character(keys::esc)},
            {Key::character('x')});
    presenter.add_text("1000");
    presenter.add_keys({enter});
    print_command(state, context);
    printer.look_for_settings();

    expect_printed(3);
    EXPECT_EQ(printer.jobs, 1);
    EXPECT_EQ(printer.settings_writes, 3);
    EXPECT_EQ(read_bytes(context.payer_list_file), fixture_payer_entry);

    EXPECT_EQ(presenter.keys_left(), 0u);
    // The count window is already closed when print_command returns, so it is read from the last
    // presented picture and not from the console.
    const ScreenBuffer& shown = presenter.last_presented();
    EXPECT_EQ(test::text_at(shown, 12, 13, 31), "3 von 1000 Quittungen gedruckt.");
    EXPECT_EQ(shown.at(12, 13).attr, 0x74);
    EXPECT_EQ(test::text_at(shown, 13, 13, 35), "Der Druck wurde mit Esc angehalten.");
    EXPECT_EQ(shown.at(11, 10), (Cell{0xDA, 0x7E}));  // ┌
    // Closed after the key; the prompt of the print is under it again.
    EXPECT_EQ(test::text_at(console.cells(), 19, 46, 19), "Wieviele Quittungen");
    EXPECT_EQ(toolkit.open_windows(), 2u);
}

TEST_F(PrintStopped, OtherKeysWhilePrintingAreDroppedAndStopNothing) {
    type_at(copy_size / 2, {Key::character('7'), Key::scan(keys::f3), Key::character('x')});
    print("3");
    expect_printed(3);
    EXPECT_EQ(presenter.keys_left(), 0u);
    EXPECT_EQ(read_bytes(context.payer_list_file), fixture_payer_entry);
}

TEST_F(PrintStopped, EscDuringTheLastCopyIsTakenByThePrint) {
    // Copy 2 of 2 is under way here, so the Esc has nothing left to stop but must still be taken
    // from the keyboard.
    type_at(copy_size + 10, {Key::character(keys::esc)});
    print("2");
    expect_printed(2);
    EXPECT_EQ(presenter.keys_left(), 0u) << "the Esc would end the program in the form";
    // Nothing was left out, so nothing is told.
    EXPECT_EQ(test::text_at(console.cells(), 19, 46, 19), "Wieviele Quittungen");
    EXPECT_EQ(toolkit.open_windows(), 2u);
}

// The failed command got 1 copy and 9 bytes out. The next one starts again with both copies
// instead of the missing one, and the list ends up with a single entry because the failed command
// added none.
TEST_F(PrintCommand, AfterAFailureTheNextCommandPrintsTheFullCount) {
    printer.fail_at = copy_size + 10;
    printer.on_failure = [this] { presenter.add_text("xy"); };
    presenter.add_text("2");
    presenter.add_keys({enter});
    print_command(state, context);
    write_bytes(context.settings_file, fixture_settings);
    build_main_screen(state, context);
    state.field(vat_rate) = " 7";  // the rebuild set it to 15 again
    printer.received.clear();

    print("2");
    const std::string copy = test::expected_fixture_receipt_a();
    EXPECT_EQ(printer.received, copy + copy + "\x1B@\r\n");
    EXPECT_EQ(read_bytes(context.payer_list_file), fixture_payer_entry);
}

}  // namespace
}  // namespace velmora
