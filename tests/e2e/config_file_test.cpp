// velmora.conf as a shop uses it: a till's folder file that sets currency,
// printer and archive, a colleague's file that is never read, and
// --settings telling where each value comes from.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/velmora_screens.h"
#include "tests/escp/pdf_tools.h"

namespace velmora::e2e {
namespace {

// velmora in dir with nothing set outside the folder: no option, no
// variable, no file of this machine's user.
SessionOptions configured_in(const TempFolder& dir, std::vector<std::string> args = {}) {
    SessionOptions o = program_in(dir, velmora_program(), std::move(args));
    o.env["XDG_CONFIG_HOME"] = (dir / "no-config").string();
    return o;
}

TEST(ConfigFile, TheFoldersFileGivesAEuroReceiptPrintedAndArchivedWithoutAnOption) {
    TempFolder dir;
    dir.write("quittung.dat", receipt_fixture_settings);
    std::filesystem::create_directory(dir / "Archiv");
    dir.write("velmora.conf",
              "# the till by the door\ncurrency = EUR\narchive = Archiv\nprinter = receipts.prn\n");
    SessionOptions o = at_time(configured_in(dir), "2026-03-07 10:00:00");
    o.env["FAKETIME"] = "2026-03-07 10:00:00";
    PtySession s(o);
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    EXPECT_NE(flat_text(s.screen()).find("EUR BRUTTO"), std::string::npos) << s.screen().dump();
    type_receipt(s);
    s.press(Key::f3);
    ASSERT_TRUE(s.wait_for_text(21, 46, "wünschen Sie? >")) << s.screen().dump();
    s.send("1");
    s.press(Key::enter);
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return editing(v, 5) && v.text(21, 46, 15) != "wünschen Sie? >";
    })) << s.screen().dump();

    const std::string printed = test::printed_text_lines(dir.read("receipts.prn"));
    EXPECT_NE(printed.find("ENDBETRAG 125.50 EUR"), std::string::npos) << printed;
    const std::string copy = "quittung-2026-03-07-100000-Müller-Söhne-Bau.pdf";
    ASSERT_EQ(test::file_names(dir / "Archiv"), std::vector<std::string>{copy});
    EXPECT_EQ(test::pdf_text_lines(dir.read("Archiv/" + copy)), printed);
    expect_esc_ends(s);
}

// In a shared folder, a colleague's velmora.conf must not choose what this
// clerk's velmora runs.
TEST(ConfigFile, AColleaguesFileIsRefusedNamingItsOwnerAndRunsNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
    TempFolder dir;
    dir.write("quittung.dat", receipt_fixture_settings);
    dir.write("velmora.conf", "printer = |touch ran\n");
    ASSERT_EQ(::chown((dir / "velmora.conf").c_str(), 65534, 65534), 0);
    PtySession s(configured_in(dir));
    const auto status = s.wait_exit();
    ASSERT_TRUE(status) << s.screen().dump();
    EXPECT_TRUE(status->exited && status->code == 2);
    EXPECT_EQ(s.stderr_text(),
              "velmora: velmora.conf: nicht gelesen: die Datei gehört nobody, nicht root "
              "(eine gemeinsame Konfiguration gehört root oder nach "
              "/etc/velmora/velmora.conf)\nHilfe: velmora --help\n");
    EXPECT_EQ(s.output(), "") << "the terminal was written to";
    EXPECT_FALSE(dir.exists("ran"));
}

TEST(ConfigFile, SettingsNamesWhereEachValueComesFrom) {
    TempFolder dir;
    dir.write("velmora.conf", "currency = EUR\n\nprinter-timeout = 5\ncolors = ansi\n");
    SessionOptions o = configured_in(dir, {"--settings", "--archive", "Archiv"});
    o.env["VELMORA_PRINTER"] = "|lp";
    o.env["VELMORA_COLORS"] = "";
    PtySession s(o);
    const auto status = s.wait_exit();
    ASSERT_TRUE(status) << s.screen().dump();
    EXPECT_TRUE(status->exited && status->code == 0);
    const std::string shown = s.output();
    for (const std::string& line : std::vector<std::string>{
             "\n  printer          = \"|lp\"  (Umgebung VELMORA_PRINTER)",
             "printer-timeout  = \"5\"  (velmora.conf, Zeile 3)",
             "currency         = \"EUR\"  (velmora.conf, Zeile 1)",
             "archive          = \"Archiv\"  (Option --archive)",
             "colors           = \"ansi\"  (velmora.conf, Zeile 4)",
             "/etc/velmora/velmora.conf: ",
             (dir / "no-config/velmora/velmora.conf: fehlt").string(),
             "velmora.conf: gelesen",
         }) {
        EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
    }
}

}  // namespace
}  // namespace velmora::e2e
