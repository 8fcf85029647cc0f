// A disk that takes no more bytes, made with a file-size limit: the write
// fails (the programs ignore SIGXFSZ) and the old file is whole. zeilex
// ends with its message and status 1; velmora, after a printed receipt,
// names what was not written and goes on.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/faults/faults_support.h"
#include "tests/support/settings_fixture.h"

namespace velmora::faults {
namespace {

// Starts the program with files limited to `bytes`; the tests' own limit
// is back once the program runs.
std::unique_ptr<PtySession> start_limited(SessionOptions o, rlim_t bytes) {
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limited = before;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
    auto session = std::make_unique<PtySession>(std::move(o));
    setrlimit(RLIMIT_FSIZE, &before);
    return session;
}

const std::string& settings = test::letterhead_settings;

void expect_failed_on(PtySession& s, const std::string& file) {
    const auto status = s.wait_exit(10s);
    ASSERT_TRUE(status) << "the program did not end\n" << s.screen().dump();
    EXPECT_TRUE(status->exited) << "ended by signal " << status->signal;
    EXPECT_EQ(status->code, 1);
    const std::string message = s.stderr_text();
    EXPECT_NE(message.find(file), std::string::npos) << message;
    expect_modes_restored(s);
}

// The journal's record comes before any paper, and it is the longest
// write of a print: a disk too full for it stops the print there, with
// the settings and the payer list as they were.
TEST(FullDisk, AJournalThatTakesNoRecordStopsThePrintBeforeAnyPaper) {
    TempFolder dir;
    dir.write("quittung.dat", settings);
    SessionOptions o = program_in(dir, velmora_program());
    o.env["VELMORA_PRINTER"] = (dir / "receipts.prn").string();
    auto s = start_limited(o, settings.size() + 10);
    ASSERT_TRUE(s->wait_for(editing_amount)) << s->screen().dump();
    s->press(Key::page_up);
    s->press(Key::enter, 3);
    ASSERT_TRUE(start_print(*s, "1")) << s->screen().dump();
    ASSERT_TRUE(s->wait_for([](const VtermScreen& v) {
        std::string text;
        for (int row = 1; row <= v.rows(); ++row) text += v.text(row);
        return text.find("Das Journal kann nicht geschrieben werden:") != std::string::npos &&
               text.find("Es wurde nichts gedruckt.") != std::string::npos;
    })) << s->screen().dump();
    s->press(Key::enter);
    ASSERT_TRUE(s->wait_for(editing_amount)) << s->screen().dump();
    s->press(Key::escape);
    const auto status = s->wait_exit(10s);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(dir.read("quittung.dat"), settings);
    EXPECT_FALSE(dir.exists("receipts.prn")) << "no paper without its record";
    EXPECT_FALSE(dir.exists("quittung.adr"));
    EXPECT_EQ(folder_names(dir), (std::vector<std::string>{"quittung.dat", "quittung.jnl"}))
        << "no temporary file is left";
    EXPECT_EQ(dir.read("quittung.jnl"), "");
}

TEST(FullDisk, AppendingThePayerEntryIsNamedAndKeepsTheOldList) {
    TempFolder dir;
    dir.write("quittung.dat", settings);
    const std::string list = payer_list_of(10);
    dir.write("quittung.adr", list);
    SessionOptions o = program_in(dir, velmora_program());
    o.env["VELMORA_PRINTER"] = "/dev/null";
    auto s = start_limited(o, list.size() + 20);
    ASSERT_TRUE(s->wait_for(editing_amount)) << s->screen().dump();
    ASSERT_TRUE(start_print(*s, "1")) << s->screen().dump();
    // The journal's note of the copy, after the entry, finds the disk full
    // too, and is named in the same window.
    ASSERT_TRUE(s->wait_settled([](const VtermScreen& v) {
        return shows(v, "Zahlereintrag: quittung.adr") && shows(v, "Journal: quittung.jnl");
    })) << s->screen().dump();
    expect_printed_but_unwritten(*s, "Zahlereintrag: quittung.adr");
    EXPECT_EQ(
        s->stderr_text().rfind("velmora: nicht in quittung.adr eingetragen: " + today_text(), 0),
        0u)
        << s->stderr_text();
    EXPECT_NE(s->stderr_text().find("velmora: nicht in quittung.jnl vermerkt: {"),
              std::string::npos)
        << s->stderr_text();
    EXPECT_EQ(dir.read("quittung.adr"), list);
    EXPECT_EQ(dir.read("quittung.dat"), settings);
}

TEST(FullDisk, RewritingTheListEndsTheToolAndKeepsTheOldList) {
    TempFolder dir;
    const std::string list = payer_list_of(40);
    dir.write("quittung.adr", list);
    auto s =
        start_limited(program_in(dir, zeilex_program(), {"quittung.adr", "//Q"}), list.size() / 2);
    ASSERT_TRUE(s->wait_for([](const VtermScreen& v) {
        return list_tool_up(v) && v.text(2, 15, 7) == "Kunde 0";
    })) << s->screen().dump();
    s->press(Key::enter);
    s->press(Key::f4);
    expect_failed_on(*s, "quittung.adr");
    EXPECT_EQ(dir.read("quittung.adr"), list);
    EXPECT_EQ(folder_names(dir), (std::vector<std::string>{"quittung.adr"}))
        << "no temporary file is left";
}

}  // namespace
}  // namespace velmora::faults
