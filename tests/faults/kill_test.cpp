// A kill -9 at every call that changes a file, while velmora saves its
// settings and appends the payer entry, and while zeilex rewrites a long
// list by rename or in place: afterwards, or once the next program has
// opened it, each file holds exactly its old or exactly its new content.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/text_line_file.h"
#include "tests/faults/faults_support.h"

namespace velmora::faults {
namespace {

const std::string old_settings =
    "Alte Firma\r\nHauptstra\xE1"
    "e 1\r\n41733 Lindhafen\r\nQ U I T T U N G\r\nLindhafen\r\n";
// "Neue Firma" typed into the blanked first letterhead field: as wide as its mask.
const std::string new_settings =
    "Neue Firma                            \r\nHauptstra\xE1"
    "e 1\r\n41733 Lindhafen\r\n"
    "Q U I T T U N G\r\nLindhafen\r\n";
const std::string old_list =
    "01.03.2026    Otto Meier                                125.50 DM\r\n"
    "02.03.2026    Anna Schulz                                12.00 DM\r\n";

// The entry of a receipt with no payer typed: the amount field, passed
// through on the way to the letterhead, holds only its point.
std::string entry_on(const std::string& date) {
    return date + "    " + "              " + "     .  " + " DM\r\n";
}

using harness::Timeout;

// How a run ended, and what it showed then.
struct ProgramRun {
    std::optional<ExitStatus> status;
    std::string screen;
    std::string errors;

    bool completed() const { return status && status->exited && status->code == 0; }
};

ProgramRun ended(PtySession& s, Timeout timeout) {
    ProgramRun run;
    run.status = s.wait_exit(timeout);
    run.screen = s.screen().dump();
    run.errors = s.stderr_text();
    return run;
}

// The letterhead changed, one copy printed, Esc: settings saved, one entry.
ProgramRun print_with_new_letterhead(SessionOptions o) {
    o.env["VELMORA_PRINTER"] = "/dev/null";
    PtySession s(std::move(o));
    if (s.wait_for(editing_amount)) {
        s.press(Key::page_up);
        s.send("\x19");  // Ctrl-Y blanks the field
        s.send("Neue Firma");
        if (start_print(s, "1") && s.wait_for(editing_amount)) {
            s.press(Key::escape);
        }
    }
    return ended(s, 10s);
}

TEST(KillWhileSaving, SettingsAndPayerListAreOldOrNewAfterAKillAtAnyCall) {
    std::string today_before = today_text();
    long calls = 0;
    {
        TempFolder dir;
        dir.write("quittung.dat", old_settings);
        dir.write("quittung.adr", old_list);
        const ProgramRun run = print_with_new_letterhead(with_killer(
            program_in(dir, velmora_program()), "velmora", 0, (dir / "calls").string()));
        ASSERT_TRUE(run.completed()) << run.screen << run.errors;
        calls = read_count(dir / "calls");
        EXPECT_EQ(dir.read("quittung.dat"), new_settings);
        EXPECT_EQ(dir.read("quittung.adr"), old_list + entry_on(today_before));
    }
    ASSERT_GT(calls, 4) << "the preloaded killer saw no file being written";

    int settings_new_list_old = 0;
    for (long k = 1; k <= calls; ++k) {
        SCOPED_TRACE("killed at call " + std::to_string(k) + " of " + std::to_string(calls));
        TempFolder dir;
        dir.write("quittung.dat", old_settings);
        dir.write("quittung.adr", old_list);
        const ProgramRun run = print_with_new_letterhead(
            with_killer(program_in(dir, velmora_program()), "velmora", k));
        ASSERT_TRUE(killed(run.status)) << "the run was not killed\n" << run.screen << run.errors;
        const std::string settings = dir.read("quittung.dat");
        const std::string list = dir.read("quittung.adr");
        EXPECT_TRUE(settings == old_settings || settings == new_settings) << settings;
        EXPECT_TRUE(list == old_list || list == old_list + entry_on(today_before) ||
                    list == old_list + entry_on(today_text()))
            << list;
        // The entry is written after the settings.
        if (list != old_list) {
            EXPECT_EQ(settings, new_settings);
        }
        if (settings == new_settings && list == old_list) ++settings_new_list_old;
    }
    EXPECT_GT(settings_new_list_old, 0) << "no kill fell between saving and appending";
}

// The copy for the books goes to a name of its own first: after a kill at
// any call, a receipt's name in the archive holds a whole PDF or is not
// there at all.
TEST(KillWhileSaving, AnArchiveCopyIsWholeOrMissingAfterAKillAtAnyCall) {
    // The font cache of its own, made by the first run: every run then
    // makes the same calls.
    const TempFolder cache;
    const auto print_with_archive = [&cache](TempFolder& dir, long kill_at,
                                             const std::string& count) {
        dir.write("quittung.dat", old_settings);
        std::filesystem::create_directory(dir / "Archiv");
        SessionOptions o = program_in(dir, velmora_program(), {"--archive", "Archiv"});
        o.env["XDG_CACHE_HOME"] = cache.path().string();
        o.env["VELMORA_PRINTER"] = "/dev/null";
        // Drawing the copy takes a while on a busy machine: long waits.
        PtySession s(with_killer(std::move(o), "velmora", kill_at, count));
        if (s.wait_for(editing_amount, 20s) && start_print(s, "1") &&
            s.wait_for(editing_amount, 20s)) {
            s.press(Key::escape);
        }
        return ended(s, 20s);
    };
    {
        TempFolder dir;
        ASSERT_TRUE(print_with_archive(dir, 0, {}).completed());
    }
    const auto receipt_copies = [](const TempFolder& dir) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "Archiv")) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("quittung-")) names.push_back(name);
        }
        return names;
    };
    long calls = 0;
    {
        TempFolder dir;
        const ProgramRun run = print_with_archive(dir, 0, (dir / "calls").string());
        ASSERT_TRUE(run.completed()) << run.screen << run.errors;
        ASSERT_EQ(receipt_copies(dir).size(), 1u);
        calls = read_count(dir / "calls");
    }
    int copies_whole = 0;
    for (long k = 1; k <= calls; ++k) {
        SCOPED_TRACE("killed at call " + std::to_string(k) + " of " + std::to_string(calls));
        TempFolder dir;
        const ProgramRun run = print_with_archive(dir, k, {});
        ASSERT_TRUE(killed(run.status)) << "the run was not killed\n" << run.screen << run.errors;
        for (const std::string& name : receipt_copies(dir)) {
            const std::string pdf = dir.read("Archiv/" + name);
            EXPECT_TRUE(pdf.starts_with("%PDF-") &&
                        pdf.find("%%EOF", pdf.size() - 8) != std::string::npos)
                << name << " has " << pdf.size() << " bytes";
            ++copies_whole;
        }
    }
    EXPECT_GT(copies_whole, 0) << "no kill in " << calls << " calls came after the copy was kept";
}

// A list that ends in a Ctrl-Z with old bytes behind it, longer than the
// new entry: the entry goes in front of the Ctrl-Z and the rest stays
// behind it, so the list is replaced whole. After a kill at any call it
// holds exactly its old or its new bytes; a piece of the entry in front of
// the old tail would stay there for good.
TEST(KillWhileSaving, AListWithBytesBehindCtrlZIsOldOrNewAfterAKillAtAnyCall) {
    const std::string tail = "\x1A" + std::string(120, 'x') + "\r\n";
    const std::string old_bytes = old_list + tail;
    long calls = 0;
    {
        TempFolder dir;
        dir.write("quittung.dat", old_settings);
        dir.write("quittung.adr", old_bytes);
        const std::string today = today_text();
        const ProgramRun run = print_with_new_letterhead(with_killer(
            program_in(dir, velmora_program()), "velmora", 0, (dir / "calls").string()));
        ASSERT_TRUE(run.completed()) << run.screen << run.errors;
        ASSERT_EQ(dir.read("quittung.adr"), old_list + entry_on(today) + tail);
        calls = read_count(dir / "calls");
    }
    for (long k = 1; k <= calls; ++k) {
        SCOPED_TRACE("killed at call " + std::to_string(k) + " of " + std::to_string(calls));
        TempFolder dir;
        dir.write("quittung.dat", old_settings);
        dir.write("quittung.adr", old_bytes);
        const std::string today_before = today_text();
        const ProgramRun run = print_with_new_letterhead(
            with_killer(program_in(dir, velmora_program()), "velmora", k));
        ASSERT_TRUE(killed(run.status)) << "the run was not killed\n" << run.screen << run.errors;
        const std::string list = dir.read("quittung.adr");
        EXPECT_TRUE(list == old_bytes || list == old_list + entry_on(today_before) + tail ||
                    list == old_list + entry_on(today_text()) + tail)
            << testing::PrintToString(list);
    }
}

// A kill during the settings save can leave the temporary file behind; the
// next save of the same file, a minute later, removes it.
TEST(KillWhileSaving, TheTemporaryFileLeftByAKillGoesAtTheNextSave) {
    long calls = 0;
    {
        TempFolder dir;
        dir.write("quittung.dat", old_settings);
        const ProgramRun run = print_with_new_letterhead(with_killer(
            program_in(dir, velmora_program()), "velmora", 0, (dir / "calls").string()));
        ASSERT_TRUE(run.completed()) << run.screen << run.errors;
        calls = read_count(dir / "calls");
    }
    const auto is_leftover = [](const std::string& name) {
        return name.starts_with(".quittung.dat.");
    };
    for (long k = 1; k <= calls; ++k) {
        TempFolder dir;
        dir.write("quittung.dat", old_settings);
        const ProgramRun killed_run = print_with_new_letterhead(
            with_killer(program_in(dir, velmora_program()), "velmora", k));
        ASSERT_TRUE(killed(killed_run.status));
        std::vector<std::string> names = folder_names(dir);
        const auto leftover = std::find_if(names.begin(), names.end(), is_leftover);
        if (leftover == names.end()) continue;

        SCOPED_TRACE("killed at call " + std::to_string(k) + ", leaving " + *leftover);
        std::filesystem::last_write_time(
            dir / *leftover,
            std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));
        const ProgramRun run = print_with_new_letterhead(program_in(dir, velmora_program()));
        ASSERT_TRUE(run.completed()) << run.screen << run.errors;
        names = folder_names(dir);
        EXPECT_EQ(std::count_if(names.begin(), names.end(), is_leftover), 0);
        EXPECT_EQ(dir.read("quittung.dat"), new_settings);
        return;
    }
    FAIL() << "no kill left a temporary file";
}

// A list of `count` lines of one length without its lines 1 and 3: what
// delete_two_lines leaves.
std::string without_lines_1_and_3(const std::string& list, int count) {
    std::string left = list;
    const std::size_t line_length = list.size() / static_cast<std::size_t>(count);
    left.erase(2 * line_length, line_length);
    left.erase(0, line_length);
    return left;
}

// Marks lines 1 and 3, writes with F4, then ends with F10 and "j".
ProgramRun delete_two_lines(SessionOptions o) {
    PtySession s(std::move(o));
    if (s.wait_for([](const VtermScreen& v) {
            return list_tool_up(v) && v.text(2, 1, 15) == "07.03.2026    K";
        })) {
        s.press(Key::enter);
        s.press(Key::down, 2);
        s.press(Key::enter);
        s.press(Key::f4);
        s.press(Key::f10);
        if (s.wait_for(
                [](const VtermScreen& v) { return v.text(13, 37, 13) == "Löschen (J/N)"; })) {
            s.send("j");
        }
    }
    return ended(s, 20s);
}

TEST(KillWhileRewriting, TheListIsOldOrNewAfterAKillAtAnyCall) {
    const int count = 20000;
    // About 1.4 MB, so the rewrite takes many writes.
    const std::string old_bytes = payer_list_of(count);
    const std::string new_bytes = without_lines_1_and_3(old_bytes, count);

    long calls = 0;
    {
        TempFolder dir;
        dir.write("quittung.adr", old_bytes);
        const ProgramRun run =
            delete_two_lines(with_killer(program_in(dir, zeilex_program(), {"quittung.adr", "//Q"}),
                                         "zeilex", 0, (dir / "calls").string()));
        ASSERT_TRUE(run.completed()) << run.screen << run.errors;
        ASSERT_TRUE(dir.read("quittung.adr") == new_bytes) << "lines 1 and 3 were not deleted";
        calls = read_count(dir / "calls");
    }
    ASSERT_GT(calls, 10) << "the preloaded killer saw too few writes";

    for (long k = 1; k <= calls; ++k) {
        SCOPED_TRACE("killed at call " + std::to_string(k) + " of " + std::to_string(calls));
        TempFolder dir;
        dir.write("quittung.adr", old_bytes);
        const ProgramRun run = delete_two_lines(
            with_killer(program_in(dir, zeilex_program(), {"quittung.adr", "//Q"}), "zeilex", k));
        ASSERT_TRUE(killed(run.status)) << "the run was not killed\n" << run.screen << run.errors;
        const std::string list = dir.read("quittung.adr");
        EXPECT_TRUE(list == old_bytes || list == new_bytes)
            << "the list has " << list.size() << " bytes; old " << old_bytes.size() << ", new "
            << new_bytes.size();
    }
}

// zeilex opened on the list and left with F10, nothing marked: what a
// program finds when it next opens the list.
ProgramRun open_and_leave(const TempFolder& dir) {
    PtySession s(zeilex_in(dir));
    if (s.wait_for(list_tool_up)) s.press(Key::f10);
    return ended(s, 10s);
}

// A list with a second name is written over in place. A kill can leave it
// torn for a moment, but the next program that opens it completes the
// copy first: then both names hold the old or the new bytes, still as one
// file, and no recovery file is left.
TEST(KillWhileRewriting, AListWrittenInPlaceIsOldOrNewWhenNextOpenedAfterAKillAtAnyCall) {
    const int count = 3000;  // about 200 kB: the copy takes several writes
    const std::string old_bytes = payer_list_of(count);
    const std::string new_bytes = without_lines_1_and_3(old_bytes, count);
    const auto linked_list = [&old_bytes](const TempFolder& dir) {
        dir.write("quittung.adr", old_bytes);
        std::filesystem::create_hard_link(dir / "quittung.adr", dir / "zweiter Name");
    };

    long calls = 0;
    {
        TempFolder dir;
        linked_list(dir);
        const ProgramRun run =
            delete_two_lines(with_killer(zeilex_in(dir), "zeilex", 0, (dir / "calls").string()));
        ASSERT_TRUE(run.completed()) << run.screen << run.errors;
        ASSERT_TRUE(dir.read("zweiter Name") == new_bytes) << "lines 1 and 3 were not deleted";
        calls = read_count(dir / "calls");
    }
    int completed_later = 0;
    for (long k = 1; k <= calls; ++k) {
        SCOPED_TRACE("killed at call " + std::to_string(k) + " of " + std::to_string(calls));
        TempFolder dir;
        linked_list(dir);
        const ProgramRun run = delete_two_lines(with_killer(zeilex_in(dir), "zeilex", k));
        ASSERT_TRUE(killed(run.status)) << "the run was not killed\n" << run.screen << run.errors;
        const std::string at_kill = dir.read("quittung.adr");

        const ProgramRun next = open_and_leave(dir);
        ASSERT_TRUE(next.completed()) << next.screen << next.errors;
        const std::string list = dir.read("quittung.adr");
        EXPECT_TRUE(list == old_bytes || list == new_bytes)
            << "the list has " << list.size() << " bytes; old " << old_bytes.size() << ", new "
            << new_bytes.size();
        EXPECT_TRUE(dir.read("zweiter Name") == list) << "the names are no longer one file";
        for (const std::string& name : folder_names(dir)) {
            EXPECT_FALSE(name.ends_with(".recovery")) << name;
        }
        if (at_kill != old_bytes && at_kill != new_bytes) ++completed_later;
    }
    EXPECT_GT(completed_later, 0) << "no kill fell into the copy over the list";
}

// One list with a name in each of two folders, A and B. After a kill at any
// call of a rewrite through A, B's next program finds what A left through
// the mark on the file: it reads the old or the new list and adds its
// entry to that, and A, opened later, completes nothing over it.
TEST(KillWhileRewriting, AListLinkedIntoTwoFoldersIsOldOrNewThroughBothNames) {
    const int count = 3000;  // about 200 kB: the copy takes several writes
    const std::string old_bytes = payer_list_of(count);
    const std::string new_bytes = without_lines_1_and_3(old_bytes, count);
    const std::string entry = "08.03.2026    Neu durch B";
    const auto linked_list = [&old_bytes](const TempFolder& a, const TempFolder& b) {
        a.write("quittung.adr", old_bytes);
        std::filesystem::create_hard_link(a / "quittung.adr", b / "quittung.adr");
    };

    long calls = 0;
    {
        TempFolder a;
        TempFolder b;
        linked_list(a, b);
        const ProgramRun run =
            delete_two_lines(with_killer(zeilex_in(a), "zeilex", 0, (a / "calls").string()));
        ASSERT_TRUE(run.completed()) << run.screen << run.errors;
        ASSERT_TRUE(b.read("quittung.adr") == new_bytes) << "lines 1 and 3 were not deleted";
        calls = read_count(a / "calls");
    }
    int completed_through_b = 0;
    for (long k = 1; k <= calls; ++k) {
        SCOPED_TRACE("killed at call " + std::to_string(k) + " of " + std::to_string(calls));
        TempFolder a;
        TempFolder b;
        linked_list(a, b);
        const ProgramRun run = delete_two_lines(with_killer(zeilex_in(a), "zeilex", k));
        ASSERT_TRUE(killed(run.status)) << "the run was not killed\n" << run.screen << run.errors;
        const std::string at_kill = b.read("quittung.adr");

        read_text_lines(b / "quittung.adr", {80});  // as velmora reads a file
        const std::string through_b = b.read("quittung.adr");
        EXPECT_TRUE(through_b == old_bytes || through_b == new_bytes)
            << "B reads " << through_b.size() << " bytes; old " << old_bytes.size() << ", new "
            << new_bytes.size();
        append_text_line(b / "quittung.adr", entry);

        const ProgramRun next = open_and_leave(a);
        ASSERT_TRUE(next.completed()) << next.screen << next.errors;
        const std::string list = a.read("quittung.adr");
        EXPECT_TRUE(list == through_b + entry + "\r\n") << "B's entry is lost";
        EXPECT_TRUE(b.read("quittung.adr") == list) << "the names are no longer one file";
        for (const std::string& name : folder_names(a)) {
            EXPECT_FALSE(name.ends_with(".recovery")) << name;
        }
        if (at_kill != old_bytes && at_kill != new_bytes) ++completed_through_b;
    }
    EXPECT_GT(completed_through_b, 0) << "no kill fell into the copy over the list";
}

}  // namespace
}  // namespace velmora::faults
