// The copy for the books as a user keeps it: --archive beside the printer,
// one PDF per print command, and a folder that can no longer take the copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/velmora_screens.h"
#include "tests/escp/pdf_tools.h"

namespace velmora::e2e {
namespace {

// Also asks that the copies prompt is gone from row 21, so that a screen still showing it does not
// pass for the form.
bool back_on_the_form(const VtermScreen& v) {
    return editing(v, 5) && v.text(21, 46, 15) != "wünschen Sie? >";
}

// F3 and this many copies; then the form is back, or a window is up.
void print(PtySession& s, const std::string& copies) {
    s.press(Key::f3);
    // A failing ASSERT leaves only this function; the calling test goes on to its own wait.
    ASSERT_TRUE(s.wait_for_text(21, 46, "wünschen Sie? >")) << s.screen().dump();
    s.send(copies);
    s.press(Key::enter);
}

// On 7 March 2026 at 10:00:00, the clock standing still: every print
// command falls in the same second.
SessionOptions in_one_second(SessionOptions o) {
    o = at_time(std::move(o), "2026-03-07 10:00:00");
    // A plain date in FAKETIME stops libfaketime's clock at that moment, so the time in the
    // copies' names is known to the second.
    o.env["FAKETIME"] = "2026-03-07 10:00:00";
    o.env["VELMORA_PRINTER"] = "receipts.prn";
    return o;
}

// The expected name without its ending: date, time and payer. In Müller & Söhne, "Bau" each run of
// blanks and punctuation between the words becomes one hyphen, and the closing quote leaves none.
const std::string copy_name = "quittung-2026-03-07-100000-Müller-Söhne-Bau";

TEST(Archive, EachPrintCommandLeavesOnePdfOfWhatWasPrintedEvenTwoInOneSecond) {
    TempFolder dir;
    dir.write("quittung.dat", receipt_fixture_settings);
    std::filesystem::create_directory(dir / "Archiv");
    PtySession s(in_one_second(program_in(dir, velmora_program(), {"--archive", "Archiv"})));
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    type_receipt(s);

    print(s, "1");
    ASSERT_TRUE(s.wait_settled(back_on_the_form)) << s.screen().dump();
    const std::string first_job = dir.read("receipts.prn");
    EXPECT_EQ(test::file_names(dir / "Archiv"), std::vector<std::string>{copy_name + ".pdf"});

    print(s, "2");
    ASSERT_TRUE(s.wait_settled(back_on_the_form)) << s.screen().dump();
    // receipts.prn grows with every job, so the second job is what follows the length of the
    // first.
    const std::string second_job = dir.read("receipts.prn").substr(first_job.size());
    // The stopped clock gives both copies the same name, and the later one gets -2. It is listed
    // first because '-' (0x2D) sorts before '.' (0x2E).
    ASSERT_EQ(test::file_names(dir / "Archiv"),
              (std::vector<std::string>{copy_name + "-2.pdf", copy_name + ".pdf"}));

    const std::string first_pdf = dir.read("Archiv/" + copy_name + ".pdf");
    const std::string second_pdf = dir.read("Archiv/" + copy_name + "-2.pdf");
    EXPECT_EQ(test::pdf_page_count(first_pdf), 1);
    EXPECT_EQ(test::pdf_page_count(second_pdf), 1) << "two receipts of layout A on one sheet";
    EXPECT_EQ(test::pdf_text_lines(first_pdf), test::printed_text_lines(first_job));
    EXPECT_EQ(test::pdf_text_lines(second_pdf), test::printed_text_lines(second_job));
    // Without a text known to be on the receipt, two empty results would also pass the comparisons
    // above.
    EXPECT_NE(test::pdf_text_lines(first_pdf).find("ENDBETRAG 125.50 DM"), std::string::npos);

    const std::string entry =
        fixture_bytes("07.03.2026{4* }Müller & Söhne, \"Bau\"{17* }{4* }{2* }125.50 DM{CRLF}");
    // The list gets one line for each print command, not for each receipt: the second command
    // printed two copies and added a single entry.
    EXPECT_EQ(readable_bytes(dir.read("quittung.adr")), readable_bytes(entry + entry));
    expect_esc_ends(s);
}

TEST(Archive, WhenTheFolderIsGoneAWindowSaysSoAndTheReceiptIsPrintedAndListed) {
    TempFolder dir;
    dir.write("quittung.dat", receipt_fixture_settings);
    std::filesystem::create_directory(dir / "Archiv");
    SessionOptions o = in_one_second(program_in(dir, velmora_b_program(), {"--currency=EUR"}));
    o.env["VELMORA_ARCHIVE"] = "Archiv";
    PtySession s(o);
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) { return editing(v, 5); }))
        << s.screen().dump();
    // The folder goes away once the program runs.
    std::filesystem::remove(dir / "Archiv");
    dir.write("Archiv", "a file, not a folder");
    type_receipt(s);

    print(s, "1");
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return flat_text(v).find("Die Archivkopie dieser Quittung fehlt:") != std::string::npos;
    })) << s.screen().dump();
    const std::string shown = flat_text(s.screen());
    for (const std::string& text :
         {copy_name + ".pdf", std::string("PDF-Ordner Archiv: ist kein Ordner"),
          std::string("Die Quittung ist gedruckt und in der Liste eingetragen.")}) {
        EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << s.screen().dump();
    }
    // Printed and listed before the window asks for a key.
    EXPECT_NE(test::printed_text_lines(dir.read("receipts.prn")).find("ENDBETRAG 125.50 EUR"),
              std::string::npos);
    EXPECT_EQ(readable_bytes(dir.read("quittung.adr")),
              readable_bytes(fixture_bytes(
                  "07.03.2026{4* }Müller & Söhne, \"Bau\"{17* }{4* }{2* }125.50 EUR{CRLF}")));
    EXPECT_EQ(dir.read("Archiv"), "a file, not a folder");

    s.send("x");
    ASSERT_TRUE(s.wait_settled(back_on_the_form)) << s.screen().dump();
    expect_receipt_on_form(s.screen());
    expect_esc_ends(s);
}

}  // namespace
}  // namespace velmora::e2e
