#include <gtest/gtest.h>

#include <string>

#include "common/cp437.h"
#include "receipt/main_loop.h"
#include "receipt/message_window.h"
#include "tests/receipt/receipt_harness.h"
#include "tests/support/cell_text.h"
#include "tests/support/settings_fixture.h"

namespace velmora {
namespace {

using test::read_bytes;
using test::ReceiptHarness;
using test::text_at;

const test::GoldenScreen& golden_main_screen() {
    static const test::GoldenScreen golden =
        test::parse_golden(read_bytes(std::string(VELMORA_TEST_FIXTURES) + "/main_screen.txt"));
    return golden;
}

// Failure text: the cells that differ, one a line.
std::string differences(const Console& console) {
    std::string out;
    for (const std::string& line :
         test::golden_differences(console.cells(), golden_main_screen())) {
        out += line + '\n';
    }
    return out;
}

TEST(MainScreen, IsBuiltAsDrawn) {
    ReceiptHarness h;
    build_main_screen(h.state, h.context);
    EXPECT_EQ(differences(h.console), "");
    EXPECT_EQ(h.toolkit.open_windows(), 2u);
}

TEST(MainScreen, ThirtyRebuildsLookTheSame) {
    ReceiptHarness h;
    for (int i = 0; i < 30; ++i) build_main_screen(h.state, h.context);
    EXPECT_EQ(differences(h.console), "");
    // A rebuild closes the windows of the build before it; otherwise the count would rise by two
    // each time, to 60.
    EXPECT_EQ(h.toolkit.open_windows(), 2u);
}

TEST(MainScreen, FirstStartCreatesDefaultsAndStartsInTheFirstIssuerLine) {
    ReceiptHarness h;
    build_main_screen(h.state, h.context);
    EXPECT_EQ(read_bytes(h.context.settings_file), test::default_settings);
    EXPECT_EQ(h.state.current_field, issuer_line1);
    EXPECT_EQ(h.state.field(issuer_line1), "Morvex");
    EXPECT_EQ(h.state.field(issuer_line2), "SOFTWARE");
    EXPECT_EQ(h.state.field(issuer_line3), "LINDHAFEN");
    EXPECT_EQ(h.state.field(receipt_title), "Q U I T T U N G");
    EXPECT_EQ(h.state.field(place), "Lindhafen");
    EXPECT_EQ(h.state.field(vat_rate), "15");
    EXPECT_EQ(h.state.field(receipt_date), "07.03.1995");
    EXPECT_EQ(h.state.field(amount_text), "");
    EXPECT_EQ(h.state.field(payer), "");
    EXPECT_EQ(h.state.field(purpose), "");

    // On the second build, with the settings file now in place, editing starts in the amount.
    build_main_screen(h.state, h.context);
    EXPECT_EQ(h.state.current_field, amount_text);
}

// An unsaved edit to any field but these three is lost on a rebuild: the rate goes from " 7" back
// to "15", and the date back to the current one, which is fixed at 07.03.1995 here.
TEST(MainScreen, RebuildKeepsAmountPayerPurposeAndReloadsTheRest) {
    ReceiptHarness h;
    build_main_screen(h.state, h.context);
    h.state.field(amount_text) = "  125.  ";
    h.state.field(payer) = "Erika Muster";
    h.state.field(purpose) = "Miete";
    h.state.field(vat_rate) = " 7";
    h.state.field(receipt_date) = "01.01.2000";
    h.state.field(issuer_line1) = "Unsaved";
    h.state.field(place) = "Anderswo";

    build_main_screen(h.state, h.context);
    EXPECT_EQ(h.state.field(amount_text), "  125.  ");
    EXPECT_EQ(h.state.field(payer), "Erika Muster");
    EXPECT_EQ(h.state.field(purpose), "Miete");
    EXPECT_EQ(h.state.field(vat_rate), "15");
    EXPECT_EQ(h.state.field(receipt_date), "07.03.1995");
    EXPECT_EQ(h.state.field(issuer_line1), "Morvex");
    EXPECT_EQ(h.state.field(place), "Lindhafen");
}

TEST(MainScreen, FieldTextsStandInTheirPlacesAndColours) {
    ReceiptHarness h;
    build_main_screen(h.state, h.context);
    build_main_screen(h.state, h.context);  // editing starts in the amount
    h.state.field(payer) = "Erika";
    h.presenter.add_keys({Key::character(keys::esc)});
    EXPECT_EQ(command_loop(h.state, h.context), Command::end);

    // The payer was set after the last build, so it can only have reached the screen through the
    // loop. That is why the picture presented last is checked.
    const ScreenBuffer& screen = h.presenter.last_presented();
    struct Expected {
        int row, col;
        std::string_view text;
        std::uint8_t attr;
    };
    for (const Expected& e :
         {Expected{8, 9, "Morvex", 0x7E}, Expected{9, 9, "SOFTWARE", 0x7E},
          Expected{10, 9, "LINDHAFEN", 0x7E}, Expected{9, 53, "Q U I T T U N G", 0x74},
          Expected{14, 65, "15", 0x74}, Expected{16, 9, "Erika", 0x7E},
          Expected{20, 9, "Lindhafen", 0x7E}, Expected{20, 37, "07.03.1995", 0x7E}}) {
        SCOPED_TRACE(e.text);
        for (std::size_t i = 0; i < e.text.size(); ++i) {
            const Cell& cell = screen.at(e.row, e.col + static_cast<int>(i));
            EXPECT_EQ(cell.ch, static_cast<std::uint8_t>(e.text[i]));
            EXPECT_EQ(cell.attr, e.attr);
        }
    }
    // The amount field is being edited.
    EXPECT_EQ(screen.at(15, 53).attr, 0x1F);
    // Column 60 is the last of the field's eight cells, so the edit colour fills the whole width
    // even while the field is empty.
    EXPECT_EQ(screen.at(15, 60).attr, 0x1F);
}

struct DispatchCase {
    std::vector<Key> keys;
    Command command;
};

// F2 and Tab are taken without ending the loop, and the F3 behind them ends it with editing still
// in the first issuer line. That no key is left over shows that the loop read all of them.
TEST(CommandLoop, EndsOnlyOnTheCommandKeys) {
    const std::vector<DispatchCase> cases{
        {{Key::scan(keys::f3)}, Command::print},
        {{Key::scan(keys::f4)}, Command::list},
        {{Key::character(keys::esc)}, Command::end},
        {{Key::scan(keys::f2), Key::character('\t'), Key::scan(keys::f3)}, Command::print},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "first key code " << int(c.keys.front().code));
        ReceiptHarness h;
        build_main_screen(h.state, h.context);
        for (const Key& key : c.keys) h.presenter.add_keys({key});
        EXPECT_EQ(command_loop(h.state, h.context), c.command);
        EXPECT_EQ(h.presenter.keys_left(), 0u);
        EXPECT_EQ(h.state.current_field, issuer_line1);
    }
}

// F3 closes the edit before the loop returns, so the typed 125 is already in the state and in its
// final form: five places for the whole number, the point, and two blanks for the cents.
TEST(CommandLoop, TheFieldBeingEditedCountsWhenACommandKeyEndsIt) {
    ReceiptHarness h;
    build_main_screen(h.state, h.context);
    build_main_screen(h.state, h.context);
    h.presenter.add_text("125");
    h.presenter.add_keys({Key::scan(keys::f3)});
    EXPECT_EQ(command_loop(h.state, h.context), Command::print);
    EXPECT_EQ(h.state.current_field, amount_text);
    EXPECT_EQ(h.state.field(amount_text), "  125.  ");
}

// Text typed before Esc must reach no file. The build ahead of the run creates the settings file,
// so there are bytes to compare with afterwards.
TEST(EndProgram, LeavesAClearedScreenAndWritesNothing) {
    ReceiptHarness h;
    build_main_screen(h.state, h.context);
    const std::string settings = read_bytes(h.context.settings_file);
    h.presenter.add_text("Neuer Kopf");
    h.presenter.add_keys({Key::character(keys::esc)});
    run_receipt_program(h.state, h.context);

    for (int row = 1; row <= screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
            ASSERT_EQ(h.console.at(row, col), (Cell{' ', 0x07})) << row << ", " << col;
        }
    }
    EXPECT_EQ(h.console.cursor(), (Cursor{1, 1, true}));
    EXPECT_EQ(h.toolkit.open_windows(), 0u);
    EXPECT_EQ(read_bytes(h.context.settings_file), settings);
    EXPECT_FALSE(std::filesystem::exists(h.context.payer_list_file));
}

TEST(PrinterError, ShowsItsWindowUntilAKey) {
    ReceiptHarness h;
    build_main_screen(h.state, h.context);
    // The memory keyboard holds every key at once: the first counts as typed ahead.
    h.presenter.add_keys({Key::character('x'), Key::character('y')});
    show_printer_error(h.toolkit, "");
    EXPECT_EQ(h.presenter.keys_left(), 0u);
    EXPECT_EQ(h.toolkit.open_windows(), 3u);

    EXPECT_EQ(h.console.at(12, 6), (Cell{0xC9, 0xE4}));   // ╔
    EXPECT_EQ(h.console.at(12, 45), (Cell{0xBB, 0xE4}));  // ╗
    EXPECT_EQ(h.console.at(14, 6), (Cell{0xC8, 0xE4}));   // ╚
    EXPECT_EQ(text_at(h.console.cells(), 13, 9, 31), "      ACHTUNG FEHLER! DRUCKER??");
    EXPECT_EQ(h.console.at(13, 20).attr, 0xE4);
    EXPECT_EQ(h.console.at(13, 46).attr, 0x07);  // shadow
    EXPECT_EQ(h.console.at(15, 8).attr, 0x07);

    build_main_screen(h.state, h.context);
    EXPECT_EQ(h.toolkit.open_windows(), 2u);
    EXPECT_EQ(differences(h.console), "");
}

// The window's frame, its left side included, stands where the form's left
// frame is: the cause is written inside it, never over the form.
TEST(PrinterError, TheCauseStandsInsideTheWindowOnAsManyLinesAsItNeeds) {
    struct Case {
        std::string cause;
        std::vector<std::string> lines;  // as shown from column 9
        int right_frame_col;
    };
    const std::string long_word(70, 'x');
    for (const Case& c : std::vector<Case>{
             {"Drucker /dev/lp0: keine Antwort", {"Drucker /dev/lp0: keine Antwort"}, 45},
             {"Drucker /dev/usb/lp0: Zeitüberschreitung, der Drucker nimmt seit 20 Sekunden "
              "nichts an",
              {"Drucker /dev/usb/lp0: Zeitüberschreitung, der Drucker nimmt seit",
               "20 Sekunden nichts an"},
              75},
             {long_word, {long_word.substr(0, 64), long_word.substr(64)}, 75},
         }) {
        SCOPED_TRACE(c.cause);
        ReceiptHarness h;
        build_main_screen(h.state, h.context);
        h.presenter.add_wait();
        h.presenter.add_keys({Key::character('y')});
        show_printer_error(h.toolkit, c.cause);

        const int rows = static_cast<int>(c.lines.size());
        EXPECT_EQ(text_at(h.console.cells(), 13, 9, 31), "      ACHTUNG FEHLER! DRUCKER??");
        for (int i = 0; i < rows; ++i) {
            const std::string shown = utf8_to_cp437(c.lines[static_cast<std::size_t>(i)]);
            EXPECT_EQ(text_at(h.console.cells(), 14 + i, 9, shown.size()), shown);
            EXPECT_EQ(h.console.at(14 + i, 9).attr, 0xE4);
            EXPECT_EQ(h.console.at(14 + i, 6), (Cell{0xBA, 0xE4})) << "row " << 14 + i;  // ║
            EXPECT_EQ(h.console.at(14 + i, c.right_frame_col), (Cell{0xBA, 0xE4}));
        }
        EXPECT_EQ(h.console.at(14 + rows, 6), (Cell{0xC8, 0xE4}));                  // ╚
        EXPECT_EQ(h.console.at(14 + rows, c.right_frame_col), (Cell{0xBC, 0xE4}));  // ╝
    }
}

TEST(PrinterError, WithoutACauseTheRowBelowStaysAsItWas) {
    ReceiptHarness h;
    build_main_screen(h.state, h.context);
    const ScreenBuffer before = h.console.cells();
    h.presenter.add_wait();
    h.presenter.add_keys({Key::character('y')});
    show_printer_error(h.toolkit, "");
    for (int col = 1; col <= screen_cols; ++col) {
        EXPECT_EQ(h.console.at(16, col), before.at(16, col)) << col;
    }
}

// Types a key the moment the printer-error window is first shown.
class KeyOnceTheErrorShows : public MemoryPresenter {
public:
    void present(const ScreenBuffer& cells, const Cursor& cursor) override {
        MemoryPresenter::present(cells, cursor);
        // The window is recognised by its corner in row 12, column 6. The flag limits this to one
        // key even if the window is presented again.
        if (!typed && cells.at(12, 6).ch == 0xC9) {  // ╔
            typed = true;
            add_keys({Key::character('y')});
        }
    }
    bool typed = false;
};

TEST(PrinterError, AKeyPressedOnceTheWindowShowsClosesIt) {
    test::TempFolder folder;
    KeyOnceTheErrorShows presenter;
    Console console{presenter};
    Toolkit toolkit{console};
    test::RecordingPrinter printer;
    ReceiptState state;
    ReceiptContext context{toolkit,
                           printer,
                           Layout::a,
                           folder.path() / "quittung.dat",
                           folder.path() / "quittung.adr",
                           [] { return std::string("07.03.1995"); }};
    toolkit.init_screen();
    build_main_screen(state, context);
    show_printer_error(toolkit, "");  // a key taken for one typed ahead would leave it waiting
    EXPECT_TRUE(presenter.typed);
    EXPECT_EQ(presenter.keys_left(), 0u);
}

TEST(PrinterError, AKeyTypedAheadIsDroppedAndTheNextEndsTheWait) {
    ReceiptHarness h;
    build_main_screen(h.state, h.context);
    h.presenter.add_keys({Key::character('a'), Key::character('b'), Key::character('c')});
    show_printer_error(h.toolkit, "");
    EXPECT_EQ(h.presenter.keys_left(), 1u);
}

}  // namespace
}  // namespace velmora
