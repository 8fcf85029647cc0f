// The receipt program as a user drives it: whole runs from the first main
// screen to Esc, with the screen kept at every key the program reads.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_error.h"
#include "receipt/main_loop.h"
#include "tests/receipt/receipt_harness.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/console/memory_presenter.h"
#include "tests/support/settings_fixture.h"

namespace velmora {
namespace {

using test::default_settings;
using test::read_bytes;
using test::text_at;
using test::write_bytes;

using test::ShotPresenter;

// Takes every byte until the settings file has been saved once in the job,
// then fails: the printer is switched off during the second copy.
// on_failure runs then, as keys typed while that copy was sent.
class OffAfterFirstCopy : public test::RecordingPrinter {
public:
    explicit OffAfterFirstCopy(std::filesystem::path settings) : settings_(std::move(settings)) {}

    void send(std::string_view bytes) override {
        const ino_t now = inode();
        if (!job_inode_) job_inode_ = now;
        if (now != *job_inode_) fail_next_send();
        RecordingPrinter::send(bytes);
    }
    void end_job() override {
        job_inode_.reset();
        RecordingPrinter::end_job();
    }

private:
    // A save writes a new file and renames it over the old one.
    ino_t inode() const {
        struct stat status {};
        ::stat(settings_.c_str(), &status);
        return status.st_ino;
    }

    std::filesystem::path settings_;
    std::optional<ino_t> job_inode_;
};

// The receipt program on a memory screen, its files in a fresh folder.
struct ProgramRun {
    test::TempFolder folder;
    ShotPresenter presenter;
    Console console{presenter};
    Toolkit toolkit{console};
    test::RecordingPrinter recording;
    OffAfterFirstCopy off{settings_file()};
    ReceiptState state;

    std::filesystem::path settings_file() const { return folder.path() / "quittung.dat"; }
    std::filesystem::path payer_list() const { return folder.path() / "quittung.adr"; }

    // "{Wait}" in the script: the keys after it are typed only when the
    // program waits for one, not while it prints.
    void keys(std::string_view script) {
        constexpr std::string_view wait = "{Wait}";
        for (std::size_t at; (at = script.find(wait)) != std::string_view::npos;) {
            for (const Key& key : test::key_script(script.substr(0, at))) presenter.add_keys({key});
            presenter.add_wait();
            script.remove_prefix(at + wait.size());
        }
        for (const Key& key : test::key_script(script)) presenter.add_keys({key});
    }

    // Runs the program on these keys, from its first main screen to Esc.
    // Gives what run_receipt_program gives: the last printer failure.
    std::string run(std::string_view script) { return run_with(recording, script); }
    std::string run_with(PrinterPort& printer, std::string_view script) {
        keys(script);
        ReceiptContext context{toolkit,      printer,
                               Layout::a,    settings_file(),
                               payer_list(), [] { return std::string("07.03.1995"); }};
        context.journal_file = payer_list().parent_path() / "quittung.jnl";
        toolkit.init_screen();
        return run_receipt_program(state, context);
    }

    // The screen as the last key was read: for a run ended by Esc, the
    // main screen the user ended it from.
    const ShotPresenter::Shot& at_last_key() const { return presenter.shots.back(); }
};

class ReceiptRun : public ::testing::Test, protected ProgramRun {};

// From the amount, where editing starts, to field n.
std::string go_to_field(int n) {
    std::string keys = "{PgUp}";
    for (int i = 1; i < n; ++i) keys += "{Down}";
    return keys;
}

// --- Esc ---------------------------------------------------------------

TEST(ReceiptProgram, EscInEveryFieldEndsAtOnceAndWritesNothing) {
    for (int n = 1; n <= field_count; ++n) {
        SCOPED_TRACE(::testing::Message() << "Esc in field " << n);
        ProgramRun r;
        write_bytes(r.settings_file(), default_settings);
        r.run(go_to_field(n) + "{CtrlY}7x{Esc}x");

        EXPECT_EQ(r.state.current_field, n);
        EXPECT_EQ(r.presenter.keys_left(), 1u) << "a key after Esc was read";
        for (int row = 1; row <= screen_rows; ++row) {
            for (int col = 1; col <= screen_cols; ++col) {
                ASSERT_EQ(r.console.at(row, col), (Cell{' ', 0x07})) << row << ", " << col;
            }
        }
        EXPECT_EQ(r.console.cursor(), (Cursor{1, 1, true}));
        EXPECT_EQ(read_bytes(r.settings_file()), default_settings);
        EXPECT_FALSE(std::filesystem::exists(r.payer_list()));
        EXPECT_EQ(r.recording.received, "");
    }
}

// --- F3 from any field -------------------------------------------------

struct TypedField {
    int field;
    std::string_view keys;  // typed after reaching the field
    std::string held;       // the field's text when F3 ends editing
};

TEST(ReceiptProgram, F3CountsWhatWasTypedInTheFieldBeingEdited) {
    const std::vector<TypedField> cases{
        {1, "{CtrlY}Kopf Eins", "Kopf Eins" + std::string(29, ' ')},
        {2, "{CtrlY}Kopf Zwei", "Kopf Zwei" + std::string(29, ' ')},
        {3, "{CtrlY}Kopf Drei", "Kopf Drei" + std::string(29, ' ')},
        {4, "{CtrlY}titel", "TITEL" + std::string(10, ' ')},
        {5, "42", "   42.  "},
        {6, "7", " 7"},
        {7, "Erika", "Erika" + std::string(33, ' ')},
        {8, "Miete", "Miete" + std::string(33, ' ')},
        {9, "{CtrlY}Anderswo", "Anderswo" + std::string(17, ' ')},
        {10, "01021999", "01.02.1999"},
    };
    for (const TypedField& c : cases) {
        SCOPED_TRACE(::testing::Message() << "F3 in field " << c.field);
        ProgramRun r;
        write_bytes(r.settings_file(), default_settings);
        r.run(go_to_field(c.field) + std::string(c.keys) + "{F3}1{Enter}{Wait}{Esc}");

        const std::string& printed = r.recording.received;
        const std::string payer_entry = read_bytes(r.payer_list());
        switch (c.field) {
            case 5:  // the payer list holds the amount as the field held it
                EXPECT_NE(payer_entry.find(c.held + " DM\r\n"), std::string::npos) << payer_entry;
                break;
            case 6: EXPECT_NE(printed.find(c.held + "% MWST"), std::string::npos); break;
            case 7:
            case 10: EXPECT_NE(payer_entry.find(c.held), std::string::npos) << payer_entry; break;
            default: EXPECT_NE(printed.find(c.held.substr(0, 5)), std::string::npos);
        }
        if (c.field <= 4 || c.field == 9) {
            // Saved after the copy: the settings file holds the full field.
            EXPECT_NE(read_bytes(r.settings_file()).find(c.held + "\r\n"), std::string::npos);
        }
    }
}

// --- A date that does not exist ---------------------------------------

TEST_F(ReceiptRun, F3WithADateBefore1900NamesItAsSuchAndPrintsNothing) {
    write_bytes(settings_file(), default_settings);
    run("125{PgDn}01011899{F3}{Wait}x{Esc}");

    const auto refused = std::find_if(presenter.shots.begin(), presenter.shots.end(),
                                      [](const ShotPresenter::Shot& shot) {
                                          return text_at(shot.cells, 12, 13, 10) == "Das Datum ";
                                      });
    ASSERT_NE(refused, presenter.shots.end()) << "no window for 01.01.1899";
    EXPECT_EQ(text_at(refused->cells, 12, 13, 37), "Das Datum 01.01.1899 liegt vor 1900. ");
    EXPECT_EQ(state.current_field, receipt_date);
    EXPECT_FALSE(std::filesystem::exists(payer_list()));
}

TEST_F(ReceiptRun, F3WithADateThatDoesNotExistPrintsNothingAndEditsTheDate) {
    write_bytes(settings_file(), default_settings);
    write_bytes(payer_list(), "01.01.1995    alt\r\n");
    // Refused, then corrected in the date field and printed.
    run("125{PgDn}31022026{F3}{Wait}x28022026{F3}1{Enter}{Wait}{Esc}");

    const auto refused = std::find_if(presenter.shots.begin(), presenter.shots.end(),
                                      [](const ShotPresenter::Shot& shot) {
                                          return text_at(shot.cells, 12, 13, 10) == "Das Datum ";
                                      });
    ASSERT_NE(refused, presenter.shots.end()) << "no window for 31.02.2026";
    EXPECT_EQ(text_at(refused->cells, 12, 13, 35), "Das Datum 31.02.2026 gibt es nicht.");
    EXPECT_EQ(refused->cells.at(12, 13).attr, 0x74);
    EXPECT_EQ(text_at(refused->cells, 14, 13, 25),
              "Bitte eine Taste dr\x81"
              "cken.");
    EXPECT_EQ(refused->cells.at(11, 10), (Cell{0xDA, 0x7E}));  // ┌, as the form window
    EXPECT_EQ(refused->cells.at(15, 71), (Cell{0xD9, 0x7E}));  // ┘
    // The window waits before anything is computed, printed or written.
    EXPECT_EQ(text_at(refused->cells, 13, 53, 8), std::string(8, ' '));
    EXPECT_NE(text_at(refused->cells, 19, 46, 19), "Wieviele Quittungen");

    // After the key: the form as it was, editing in the date field.
    const ShotPresenter::Shot& after = *(refused + 1);
    EXPECT_EQ(after.cursor, (Cursor{20, 37, true, CursorShape::bar}));
    EXPECT_EQ(after.cells.at(20, 37), (Cell{'3', 0x1F}));
    EXPECT_EQ(text_at(after.cells, 20, 37, 10), "31.02.2026");
    EXPECT_EQ(after.cells.at(12, 13), presenter.shots.front().cells.at(12, 13));
    EXPECT_EQ(text_at(after.cells, 15, 53, 8), "  125.  ");

    // Only the corrected date was printed and recorded.
    EXPECT_EQ(recording.jobs, 1);
    EXPECT_EQ(recording.received.find("31.02.2026"), std::string::npos);
    EXPECT_NE(recording.received.find("28.02.2026"), std::string::npos);
    const std::string list = read_bytes(payer_list());
    EXPECT_EQ(list.find("31.02.2026"), std::string::npos) << list;
    EXPECT_EQ(list.rfind("01.01.1995    alt\r\n28.02.2026", 0), 0u) << list;
}

TEST(ReceiptProgram, NoDateThatDoesNotExistIsPrintedOrWritten) {
    // Years of one or three digits are filled with zeros, and lie before 1900.
    for (const std::string_view date :
         {"31022026", "00000000", "01132026", "29021900", "7.3.995", "7.3.5", "31121899"}) {
        SCOPED_TRACE(date);
        ProgramRun r;
        write_bytes(r.settings_file(), default_settings);
        r.run("{PgDn}" + std::string(date) + "{F3}{Wait}x{Esc}");
        EXPECT_EQ(r.presenter.keys_left(), 0u);
        EXPECT_EQ(r.recording.received, "");
        EXPECT_EQ(r.recording.jobs, 0);
        EXPECT_FALSE(std::filesystem::exists(r.payer_list()));
        EXPECT_EQ(read_bytes(r.settings_file()), default_settings);
        EXPECT_EQ(r.state.current_field, receipt_date);
    }
}

// --- After the print command -------------------------------------------

TEST_F(ReceiptRun, AfterPrintingTheFormKeepsTheReceiptAndResetsRateAndDate) {
    write_bytes(settings_file(), default_settings);
    run("125{Enter}7{Enter}Erika{Enter}Miete{PgDn}01021999{F3}1{Enter}{Wait}{Esc}");

    EXPECT_NE(recording.received.find("125.00"), std::string::npos);
    EXPECT_NE(recording.received.find(" 7% MWST"), std::string::npos);
    EXPECT_EQ(state.current_field, amount_text);  // editing started in the amount again
    EXPECT_EQ(state.field(amount_text), "  125.  ");
    EXPECT_EQ(state.field(payer), "Erika" + std::string(33, ' '));
    EXPECT_EQ(state.field(purpose), "Miete" + std::string(33, ' '));
    EXPECT_EQ(state.field(vat_rate), "15");
    EXPECT_EQ(state.field(receipt_date), "07.03.1995");

    const ScreenBuffer& shown = at_last_key().cells;
    EXPECT_EQ(text_at(shown, 15, 53, 8), "  125.  ");
    EXPECT_EQ(text_at(shown, 14, 65, 2), "15");
    EXPECT_EQ(text_at(shown, 20, 37, 10), "07.03.1995");
    EXPECT_EQ(text_at(shown, 16, 9, 5), "Erika");
    EXPECT_EQ(text_at(shown, 18, 9, 5), "Miete");
    // The net amount, the VAT and the words are gone with the rebuild.
    EXPECT_EQ(text_at(shown, 13, 53, 8), std::string(8, ' '));
    EXPECT_EQ(text_at(shown, 14, 53, 8), std::string(8, ' '));
    EXPECT_EQ(text_at(shown, 13, 9, 40), std::string(40, ' '));
}

// An amount edited in place prints and is recorded as the form showed it.
TEST_F(ReceiptRun, TheAmountShownIsTheAmountPrintedAndRecorded) {
    write_bytes(settings_file(), default_settings);
    run("125,50{Enter}{Up}{Home}{Ins}1{Enter}7{F3}1{Enter}{Wait}{Esc}");

    EXPECT_EQ(state.field(amount_text), " 1125.50");
    EXPECT_NE(recording.received.find("ENDBETRAG    1125.50 DM"), std::string::npos);
    // 1051.87 and 73.63 add up to the total.
    EXPECT_NE(recording.received.find("NETTOBETRAG    1051.87 DM"), std::string::npos);
    EXPECT_NE(recording.received.find("7% MWST      73.63 DM"), std::string::npos);
    const std::string list = read_bytes(payer_list());
    EXPECT_NE(list.find(" 1125.50 DM\r\n"), std::string::npos) << list;
}

// The cause of a failed print outlives the screen, to be told at the end,
// also when a later print worked.
TEST_F(ReceiptRun, GivesTheLastPrinterFailureOfTheRunBack) {
    write_bytes(settings_file(), default_settings);
    EXPECT_EQ(run("{F3}1{Enter}{Wait}{Esc}"), "");
    recording.fail_at = recording.received.size() + 1;
    EXPECT_EQ(run("{F3}1{Enter}{Wait}x{Wait}{F3}1{Enter}{Wait}{Esc}"), "test printer fails");
    // One entry for each print that worked.
    const std::string list = read_bytes(payer_list());
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << list;
}

TEST_F(ReceiptRun, AnIssuerLineChangedThenF4IsLostAndChangedThenPrintedStays) {
    write_bytes(settings_file(), default_settings);
    run("{PgUp}{CtrlY}Neuer Kopf{F4}{Esc}");
    EXPECT_EQ(state.field(issuer_line1), "Morvex");
    EXPECT_EQ(read_bytes(settings_file()), default_settings);
    EXPECT_EQ(state.current_field, amount_text);

    run("{PgUp}{CtrlY}Neuer Kopf{F3}1{Enter}{Wait}{Esc}");
    const std::string new_line = "Neuer Kopf" + std::string(28, ' ');
    EXPECT_EQ(read_bytes(settings_file()),
              new_line + "\r\nSOFTWARE\r\nLINDHAFEN\r\nQ U I T T U N G\r\nLindhafen\r\n");
    EXPECT_EQ(state.field(issuer_line1), new_line);
    EXPECT_EQ(text_at(at_last_key().cells, 8, 9, 10), "Neuer Kopf");
}

TEST_F(ReceiptRun, PrintingWithoutEnteringTheSettingsFieldsSavesThemAsRead) {
    // Blanks at both ends, commas and quotes.
    const std::string file = "  Kopf, \"eins\"  \r\nL\r\n\r\n q u i t \r\n Ort \r\n";
    write_bytes(settings_file(), file);
    run("{F3}1{Enter}{Wait}{Esc}");
    EXPECT_EQ(read_bytes(settings_file()), file);
}

// A line longer than its field is read as far as the field shows it, as
// passing through the field would cut it, and saved so.
TEST_F(ReceiptRun, ASettingsLineLongerThanItsFieldIsCutToIt) {
    write_bytes(settings_file(),
                std::string(60, 'L') + "\r\nB\r\nC\r\n" + std::string(20, 'T') + "\r\nOrt\r\n");
    run("{F3}1{Enter}{Wait}{Esc}");
    EXPECT_EQ(read_bytes(settings_file()),
              std::string(38, 'L') + "\r\nB\r\nC\r\n" + std::string(15, 'T') + "\r\nOrt\r\n");
}

// --- First start -------------------------------------------------------

TEST_F(ReceiptRun, FirstStartEditsTheFirstIssuerLineThenTheAmountAfterACommand) {
    run("{F4}{Esc}");
    ASSERT_GE(presenter.shots.size(), 2u);
    const ShotPresenter::Shot& first = presenter.shots.front();
    EXPECT_EQ(first.cursor, (Cursor{8, 9, true, CursorShape::bar}));
    EXPECT_EQ(first.cells.at(8, 9), (Cell{'M', 0x1F}));
    EXPECT_EQ(text_at(first.cells, 9, 53, 15), "Q U I T T U N G");
    EXPECT_EQ(text_at(first.cells, 20, 9, 9), "Lindhafen");
    EXPECT_EQ(text_at(first.cells, 14, 65, 2), "15");
    EXPECT_EQ(text_at(first.cells, 20, 37, 10), "07.03.1995");
    EXPECT_EQ(read_bytes(settings_file()), default_settings);

    EXPECT_EQ(at_last_key().cursor, (Cursor{15, 53, true, CursorShape::bar}));
    EXPECT_EQ(state.current_field, amount_text);
}

// --- The real form's keys ----------------------------------------------

struct MoveCase {
    std::string_view keys;  // from the amount, Esc follows
    int ends_in;
};

TEST_F(ReceiptRun, KeysMoveThroughTheReceiptFormInItsOrder) {
    const std::vector<MoveCase> cases{
        {"{Enter}", vat_rate},           {"{Enter}{Enter}", payer},    {"{Down}{Down}", payer},
        {"{PgDn}{Enter}", issuer_line1}, {"{PgUp}{Up}", receipt_date}, {"{PgUp}", issuer_line1},
        {"{PgDn}", receipt_date},        {"{F2}{Tab}", amount_text},   {"{Up}", receipt_title},
    };
    write_bytes(settings_file(), default_settings);
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.keys);
        run(std::string(c.keys) + "{Esc}");
        EXPECT_EQ(state.current_field, c.ends_in);
    }
}

TEST_F(ReceiptRun, TheTitleTakesCapitalsAndTheAmountNoLetters) {
    write_bytes(settings_file(), default_settings);
    keys("{PgUp}{Down}{Down}{Down}{CtrlY}");
    presenter.add_text("\x84quittung");  // "äquittung"
    run("{PgDn}{Down}{Down}{Down}{Down}{Down}1a2b{Esc}");
    EXPECT_EQ(state.field(receipt_title), "\x8EQUITTUNG      ");  // "ÄQUITTUNG"
    EXPECT_EQ(state.field(amount_text), "   12.  ");
    const ScreenBuffer& shown = at_last_key().cells;
    EXPECT_EQ(text_at(shown, 9, 53, 9), "\x8EQUITTUNG");
    EXPECT_EQ(shown.at(9, 53).attr, 0x74);
}

// --- The menu line and F1 ----------------------------------------------

TEST_F(ReceiptRun, ClicksOnTheMenuLineActAsItsKeys) {
    write_bytes(settings_file(), default_settings);
    keys("125");
    presenter.add_keys({Key::click(25, 12)});  // <F3> DRUCKEN
    keys("1{Enter}{Wait}");
    presenter.add_keys({Key::click(25, 26)});  // <F4> LISTE: no list yet, so nothing
    presenter.add_keys({Key::click(25, 7), Key::click(25, 20)});  // beside the commands
    keys("7");
    presenter.add_keys({Key::click(25, 49)});  // <ESC> ENDE
    run("");

    EXPECT_NE(recording.received.find("125.00"), std::string::npos);
    EXPECT_EQ(recording.jobs, 1);
    EXPECT_NE(read_bytes(payer_list()).find("  125.   DM"), std::string::npos);
    EXPECT_EQ(presenter.keys_left(), 0u);
    EXPECT_EQ(state.field(amount_text), "    7.  ") << "the clicks beside did nothing";
    EXPECT_EQ(console.at(1, 1), (Cell{' ', 0x07})) << "ended as Esc ends";
}

TEST_F(ReceiptRun, F1ShowsTheFormsKeysAndAnyKeyGivesTheFormBack) {
    write_bytes(settings_file(), default_settings);
    run("{Down}{Down}Erika{Left}{F1}{Wait}xa{Esc}");
    ASSERT_GE(presenter.shots.size(), 3u);
    const auto help = std::find_if(
        presenter.shots.begin(), presenter.shots.end(), [](const ShotPresenter::Shot& shot) {
            return text_at(shot.cells, 3, 5, 30).find("Tasten im Formular") != std::string::npos;
        });
    ASSERT_NE(help, presenter.shots.end());
    ASSERT_NE(help, presenter.shots.begin());
    // The window in the form's colours, inside the screen, its shadow too.
    EXPECT_EQ(help->cells.at(2, 3), (Cell{0xDA, 0x7E}));    // ┌
    EXPECT_EQ(help->cells.at(24, 78), (Cell{0xD9, 0x7E}));  // ┘
    EXPECT_EQ(help->cells.at(25, 10).attr, 0x07);
    EXPECT_EQ(help->cells.at(25, 79).attr, 0x07);
    EXPECT_FALSE(help->cursor.visible);
    const std::string shown = [&] {
        std::string all;
        for (int row = 3; row <= 23; ++row) all += text_at(help->cells, row, 4, 74) + '\n';
        return all;
    }();
    for (const std::string_view text :
         {"Bild \x18", "Strg+R", "Strg+Y", "Einfg", "125.5 ist 125.50", "1.234,56 ist 1234.56",
          "Tag \x1A Monat \x1A Jahr", "F3 drucken (Esc h\x84lt den Druck an)"}) {
        EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
    }
    // The keys in columns, two blanks at least between a key and its text
    // and between a text and the next key.
    const auto column_of = [&](std::string_view key) {
        for (int row = 3; row <= 23; ++row) {
            const std::size_t at = text_at(help->cells, row, 1, 80).find(key);
            if (at != std::string::npos) return static_cast<int>(at) + 1;
        }
        return 0;
    };
    const std::string_view second_keys[] = {"\x18 ",
                                            "Bild \x19",
                                            "Pos1, Ende",
                                            "Einfg",
                                            "R\x81"
                                            "cktaste",
                                            "Strg+Y"};
    for (const std::string_view key : second_keys) {
        EXPECT_EQ(column_of(key), column_of("Pos1, Ende")) << key << "\n" << shown;
    }
    EXPECT_GE(column_of("Pos1, Ende"), column_of("unter dem Cursor l\x94schen") + 26) << shown;
    EXPECT_GE(column_of("Anfang, Ende des Textes"), column_of("Pos1, Ende") + 12) << shown;
    EXPECT_GE(column_of("unter dem Cursor"), column_of("Strg+\x1B, \x1A") + 11) << shown;

    // Back: the cells and the cursor as before F1, editing goes on in place.
    const ShotPresenter::Shot& before = *(help - 1);
    const ShotPresenter::Shot& after = *(help + 1);
    for (int row = 1; row <= screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
            ASSERT_EQ(after.cells.at(row, col), before.cells.at(row, col)) << row << ", " << col;
        }
    }
    EXPECT_EQ(after.cursor, before.cursor);
    EXPECT_EQ(after.cursor, (Cursor{16, 13, true, CursorShape::bar}));
    EXPECT_EQ(state.field(payer), "Erikaa" + std::string(32, ' '));
}

// --- Thirty commands ---------------------------------------------------

TEST_F(ReceiptRun, ThirtyListCommandsLeaveTheSameMainScreen) {
    write_bytes(settings_file(), default_settings);
    std::string script;
    for (int i = 0; i < 30; ++i) script += "{F4}";
    run(script + "{Esc}");
    ASSERT_EQ(presenter.shots.size(), 31u);
    const ScreenBuffer& first = presenter.shots.front().cells;
    const ScreenBuffer& last = presenter.shots.back().cells;
    for (int row = 1; row <= screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
            ASSERT_EQ(last.at(row, col), first.at(row, col)) << row << ", " << col;
        }
    }
    // Framed and shadowed.
    EXPECT_EQ(last.at(2, 6), (Cell{0xDA, 0x7E}));   // ┌
    EXPECT_EQ(last.at(4, 75), (Cell{0xD9, 0x7E}));  // ┘
    EXPECT_EQ(last.at(7, 6), (Cell{0xDA, 0x7E}));
    EXPECT_EQ(last.at(22, 75), (Cell{0xD9, 0x7E}));
    EXPECT_EQ(last.at(5, 8), (Cell{0xB0, 0x07}));  // ░ in the shadow
    EXPECT_EQ(last.at(5, 7), (Cell{0xB0, 0xF7}));
    EXPECT_EQ(last.at(23, 77), (Cell{0xB0, 0x07}));
    EXPECT_EQ(last.at(8, 77), (Cell{0xB0, 0x07}));
    EXPECT_EQ(last.at(7, 76), (Cell{0xB0, 0xF7}));
}

// --- Printer switched off ----------------------------------------------

TEST_F(ReceiptRun, PrinterOffDuringTheSecondOfThreeCopies) {
    write_bytes(settings_file(), default_settings);
    write_bytes(payer_list(), "01.01.1995    alt\r\n");
    // Typed while the failing copy was sent: x counts as typed ahead and is
    // dropped, y closes the printer-error window, Esc ends.
    off.on_failure = [this] { keys("xy{Esc}"); };
    run_with(off, "125{Enter}{Enter}Erika{Enter}Miete{F3}3{Enter}");
    EXPECT_NE(off.received.find("Erika"), std::string::npos);  // the first copy

    const std::size_t shots = presenter.shots.size();
    ASSERT_GE(shots, 2u);
    const ShotPresenter::Shot& error = presenter.shots[shots - 2];
    EXPECT_EQ(error.cells.at(12, 6), (Cell{0xC9, 0xE4}));   // ╔
    EXPECT_EQ(error.cells.at(15, 45), (Cell{0xBC, 0xE4}));  // ╝, below the cause
    EXPECT_EQ(text_at(error.cells, 13, 9, 31), "      ACHTUNG FEHLER! DRUCKER??");
    EXPECT_EQ(text_at(error.cells, 14, 9, 18), "test printer fails");
    EXPECT_EQ(error.cells.at(16, 47).attr, 0x07);  // shadow
    EXPECT_FALSE(error.cursor.visible);

    EXPECT_EQ(presenter.keys_left(), 0u);
    EXPECT_EQ(state.current_field, amount_text);
    EXPECT_EQ(state.field(amount_text), "  125.  ");
    EXPECT_EQ(state.field(payer), "Erika" + std::string(33, ' '));
    EXPECT_EQ(state.field(purpose), "Miete" + std::string(33, ' '));
    EXPECT_EQ(read_bytes(payer_list()), "01.01.1995    alt\r\n");
    // Back on the main screen, without the error window.
    const ScreenBuffer& back = at_last_key().cells;
    EXPECT_EQ(back.at(12, 6), (Cell{0xB3, 0x7E}));  // │ of the form window
    EXPECT_EQ(text_at(back, 15, 53, 8), "  125.  ");
}

// --- Texts of the frame, as screen bytes --------------------------------

TEST_F(ReceiptRun, TitleMenuAndLabelsAreCp437Bytes) {
    write_bytes(settings_file(), default_settings);
    run("{Esc}");
    const ScreenBuffer& shown = at_last_key().cells;
    const std::string title = "   VELMORA \xFE Morvex-SOFTWARE  \xFE  41733 LINDHAFEN/W.";
    EXPECT_EQ(text_at(shown, 3, 9, title.size()), title);
    for (std::size_t i = 0; i < title.size(); ++i) {
        EXPECT_EQ(shown.at(3, 9 + static_cast<int>(i)).attr, 0x74) << i;
    }
    const std::string menu = "       <F3> DRUCKEN  \xFE  <F4> LISTE  \xFE  <ESC> ENDE ";
    ASSERT_EQ(menu.size(), 50u);
    EXPECT_EQ(text_at(shown, 25, 1, 80), menu + std::string(30, ' '));
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(shown.at(25, col).attr, 0x4F) << col;
    EXPECT_EQ(text_at(shown, 17, 9, 13), "Erhalten f\x81r:");
    EXPECT_EQ(text_at(shown, 19, 9, 34), "Ort:" + std::string(24, ' ') + "Datum:");
}

// --- A failure other than the printer ends the run ----------------------

TEST_F(ReceiptRun, ASettingsFileBrokenBetweenCommandsEndsTheRunWithAFileError) {
    write_bytes(settings_file(), default_settings);
    // The file loses its last lines while the user is in the form.
    presenter.on_key = [this] { write_bytes(settings_file(), "a\r\nb\r\n"); };
    EXPECT_THROW(run("{F4}{Esc}"), FileError);
    EXPECT_EQ(presenter.keys_left(), 1u);
}

}  // namespace
}  // namespace velmora
