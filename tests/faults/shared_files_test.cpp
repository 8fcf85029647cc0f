// Files of a folder shared by several users keep their owner and group;
// names that are no regular files are refused at once with a message.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "common/cp437.h"
#include "journal/journal_file.h"
#include "journal/journal_reading.h"
#include "journal/verification.h"
#include "tests/faults/faults_support.h"
#include "tests/support/machine_users.h"
#include "tests/support/special_files.h"

namespace velmora::faults {
namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;
constexpr gid_t kasse = 12345;  // the shop's group; no user of the machine is in it

struct stat status_of(const fs::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return status;
}

void expect_owned_by_nobody_and_kasse(const fs::path& file) {
    SCOPED_TRACE(file.filename().string());
    const struct stat status = status_of(file);
    EXPECT_EQ(status.st_uid, nobody);
    EXPECT_EQ(status.st_gid, kasse);
    EXPECT_EQ(status.st_mode & 07777, 0664u);
}

TEST(SharedFolder, RewritesKeepOwnerGroupAndMode) {
    if (!running_as_root()) GTEST_SKIP() << "giving the files away needs root";
    TempFolder dir;
    dir.write("quittung.dat", default_settings);
    dir.write("quittung.adr", "01.03.2026    Anna Alt\r\n02.03.2026    Bernd Bauer\r\n");
    for (const char* name : {"quittung.dat", "quittung.adr"}) {
        ASSERT_EQ(::chown((dir / name).c_str(), nobody, kasse), 0);
        ASSERT_EQ(::chmod((dir / name).c_str(), 0664), 0);
    }

    PtySession tool(zeilex_in(dir));
    ASSERT_TRUE(tool.wait_settled(list_tool_up)) << tool.screen().dump();
    tool.press(Key::enter);
    tool.press(Key::f10);
    ASSERT_TRUE(tool.wait_for(confirmation_up)) << tool.screen().dump();
    tool.send("j");
    ASSERT_TRUE(tool.wait_exit());
    EXPECT_EQ(lines_of(dir.read("quittung.adr")).size(), 1u);
    expect_owned_by_nobody_and_kasse(dir / "quittung.adr");

    PtySession printing(velmora_in(dir));
    print_receipt_for(printing, "Neu Kunde");  // saves the settings, appends the entry
    printing.press(Key::escape);
    ASSERT_TRUE(printing.wait_exit());
    EXPECT_EQ(lines_of(dir.read("quittung.adr")).size(), 2u);
    expect_owned_by_nobody_and_kasse(dir / "quittung.dat");
    expect_owned_by_nobody_and_kasse(dir / "quittung.adr");
}

// Two clerks of the shop's group, users of the machine made for the test.
class SharedGroupFolder : public testing::Test {
protected:
    void SetUp() override {
        if (!running_as_root()) GTEST_SKIP() << "playing two users of a group needs root";
        ASSERT_TRUE(users.made()) << users.why();
        clerk1 = users.clerk1().uid;
        clerk2 = users.clerk2().uid;
    }

    // A folder of the shop's group, drwxrwsr-t: new files get the group,
    // and only its owner may rename over or remove a file. The two files
    // belong to clerk 1, group shop, 664.
    void make_group_folder(const TempFolder& dir, const std::string& list) const {
        ASSERT_EQ(::chown(dir.path().c_str(), 0, users.shop()), 0);
        ASSERT_EQ(::chmod(dir.path().c_str(), 03775), 0);
        dir.write("quittung.dat", default_settings);
        dir.write("quittung.adr", list);
        for (const char* name : {"quittung.dat", "quittung.adr"}) {
            ASSERT_EQ(::chown((dir / name).c_str(), clerk1, users.shop()), 0);
            ASSERT_EQ(::chmod((dir / name).c_str(), 0664), 0);
        }
    }

    // A program run as a clerk, a member of the group by a supplementary
    // group only.
    SessionOptions as_clerk(uid_t clerk, SessionOptions o) const {
        const auto& user = clerk == clerk1 ? users.clerk1() : users.clerk2();
        return as_user(std::move(o), user.uid, user.gid, {users.shop()});
    }

    test::MachineUsers users;
    uid_t clerk1 = 0;
    uid_t clerk2 = 0;
};

// Clerk 2 prints and deletes: the files are written over in place and stay
// clerk 1's, with their group, mode and inode, and nothing is left beside
// them.
TEST_F(SharedGroupFolder, AnotherMemberPrintsAndDeletesAndTheFilesStayAsTheyWere) {
    TempFolder dir;
    make_group_folder(dir, "01.03.2026    Anna Alt\r\n02.03.2026    Bernd Bauer\r\n");
    std::map<std::string, ino_t> inodes;
    for (const char* name : {"quittung.dat", "quittung.adr"}) {
        inodes[name] = status_of(dir / name).st_ino;
    }
    const auto as_clerk2 = [this](SessionOptions o) { return as_clerk(clerk2, std::move(o)); };

    PtySession printing(as_clerk2(velmora_in(dir)));
    const std::string entry = print_receipt_for(printing, "Neu Kunde");
    printing.press(Key::escape);
    const auto printed = printing.wait_exit();
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->code, 0) << printing.stderr_text();
    EXPECT_EQ(
        lines_of(dir.read("quittung.adr")),
        (std::vector<std::string>{"01.03.2026    Anna Alt", "02.03.2026    Bernd Bauer", entry}));

    PtySession tool(as_clerk2(zeilex_in(dir)));
    ASSERT_TRUE(tool.wait_settled(list_tool_up)) << tool.screen().dump();
    tool.press(Key::enter);
    tool.press(Key::f10);
    ASSERT_TRUE(tool.wait_for(confirmation_up)) << tool.screen().dump();
    tool.send("j");
    const auto deleted = tool.wait_exit();
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->code, 0) << tool.stderr_text();
    EXPECT_EQ(dir.read("quittung.adr"), "02.03.2026    Bernd Bauer\r\n" + entry + "\r\n");

    for (const char* name : {"quittung.dat", "quittung.adr"}) {
        SCOPED_TRACE(name);
        const struct stat status = status_of(dir / name);
        EXPECT_EQ(status.st_uid, clerk1);
        EXPECT_EQ(status.st_gid, users.shop());
        EXPECT_EQ(status.st_mode & 07777, 0664u);
        EXPECT_EQ(status.st_nlink, 1u);
        EXPECT_EQ(status.st_ino, inodes[name]);
    }
    // The journal clerk 2 began takes the payer list's group and mode, so
    // that clerk 1 may append to it too.
    const struct stat journal = status_of(dir / "quittung.jnl");
    EXPECT_EQ(journal.st_gid, users.shop());
    EXPECT_EQ(journal.st_mode & 07777, 0664u);
    EXPECT_EQ(folder_names(dir),
              (std::vector<std::string>{"quittung.adr", "quittung.dat", "quittung.jnl"}));
}

// A shop that numbers its receipts: two clerks at two terminals print three
// receipts into one series, 00001 to 00003, each on paper with its check
// code, in the journal and in the archive's names; zeilex deleting every
// payer line leaves the books as they were.
TEST_F(SharedGroupFolder, TwoClerksAtTwoTerminalsNumberOneSeriesWithoutAGapOrATwin) {
    TempFolder dir;
    make_group_folder(dir, "");
    dir.write("velmora.conf", "numbering = yes\narchive = Archiv\n");  // root's: every clerk's
    dir.write("receipts.prn", "");
    ASSERT_EQ(::chmod((dir / "receipts.prn").c_str(), 0666), 0);
    fs::create_directory(dir / "Archiv");
    ASSERT_EQ(::chown((dir / "Archiv").c_str(), clerk1, users.shop()), 0);
    ASSERT_EQ(::chmod((dir / "Archiv").c_str(), 02775), 0);
    const auto at_terminal = [&](uid_t clerk) {
        SessionOptions o = as_clerk(clerk, velmora_in(dir));
        o.env["VELMORA_PRINTER"] = "receipts.prn";
        return o;
    };
    PtySession first(at_terminal(clerk1));
    PtySession second(at_terminal(clerk2));
    print_receipt_for(first, "Anna Alt");
    print_receipt_for(second, "Bernd Bauer");
    print_receipt_for(first, "Carla Corte");
    for (PtySession* s : {&first, &second}) {
        s->press(Key::escape);
        const auto ended = s->wait_exit();
        ASSERT_TRUE(ended);
        EXPECT_EQ(ended->code, 0) << s->stderr_text();
    }

    const std::string year = today_text().substr(6);
    const std::vector<std::string> journal = read_journal(dir / "quittung.jnl");
    const Verification verified = verify_journal(journal, dir.path());
    EXPECT_FALSE(verified.fault) << fault_text(*verified.fault);
    EXPECT_EQ(verified.receipts, 3u);
    const std::vector<Booking> bookings = bookings_of(journal);
    ASSERT_EQ(bookings.size(), 3u);
    const std::string paper = dir.read("receipts.prn");
    const std::vector<std::string> archive = test::file_names(dir / "Archiv");
    const std::string clerks[] = {users.clerk1().name, users.clerk2().name, users.clerk1().name};
    for (std::size_t i = 0; i < bookings.size(); ++i) {
        const Record& receipt = bookings[i].record;
        const std::string number = year + "-0000" + std::to_string(i + 1);
        SCOPED_TRACE(number);
        EXPECT_EQ(receipt.get("number"), number);
        EXPECT_EQ(receipt.get("user"), clerks[i]);
        EXPECT_NE(paper.find(utf8_to_cp437("Nr. " + number + "  Prüfcode " +
                                           receipt.get("hash").substr(0, 16) + "\r\n")),
                  std::string::npos);
        ASSERT_TRUE(bookings[i].outcome);
        const std::string copy = bookings[i].outcome->get("archive");
        EXPECT_NE(copy.find(number), std::string::npos) << copy;
        EXPECT_EQ(std::count(archive.begin(), archive.end(), fs::path(copy).filename().string()),
                  1);
    }
    const struct stat books = status_of(dir / "quittung.jnl");
    EXPECT_EQ(books.st_gid, users.shop());
    EXPECT_EQ(books.st_mode & 07777, 0664u);

    const std::string before = dir.read("quittung.jnl");
    PtySession tool(as_clerk(clerk2, zeilex_in(dir)));
    ASSERT_TRUE(tool.wait_settled(list_tool_up)) << tool.screen().dump();
    for (int line = 0; line < 3; ++line) {
        tool.press(Key::enter);  // marks the line
        tool.press(Key::down);
    }
    tool.press(Key::f10);
    ASSERT_TRUE(tool.wait_for(confirmation_up)) << tool.screen().dump();
    tool.send("j");
    ASSERT_TRUE(tool.wait_exit());
    EXPECT_EQ(dir.read("quittung.adr"), "");
    EXPECT_EQ(dir.read("quittung.jnl"), before);
    EXPECT_FALSE(verify_journal(read_journal(dir / "quittung.jnl"), dir.path()).fault);
}

// Clerk 2's deletion is killed after its new content was sealed: clerk 1
// opens the list next and completes the copy. The recovery file is clerk
// 2's, which clerk 1 may not remove from the folder, so it is emptied;
// clerk 2's next open removes it.
TEST_F(SharedGroupFolder, ACopyOneClerkLeftIsCompletedByAnother) {
    const std::string old_list = payer_list_of(3);
    const std::string new_list = old_list.substr(old_list.size() / 3);
    const auto recovery_files = [](const TempFolder& dir) {
        std::vector<std::string> found;
        for (const std::string& name : folder_names(dir)) {
            if (name.ends_with(".recovery")) found.push_back(name);
        }
        return found;
    };
    const auto open_and_leave = [this](const TempFolder& dir, uid_t clerk) {
        PtySession s(as_clerk(clerk, zeilex_in(dir)));
        EXPECT_TRUE(s.wait_for(list_tool_up)) << s.screen().dump();
        s.press(Key::f10);
        const auto status = s.wait_exit();
        EXPECT_TRUE(status && status->exited && status->code == 0) << s.stderr_text();
    };

    for (long k = 1; k < 40; ++k) {
        TempFolder dir;
        make_group_folder(dir, old_list);
        {
            PtySession s(with_killer(as_clerk(clerk2, zeilex_in(dir)), "zeilex", k));
            if (s.wait_for(list_tool_up)) {
                s.press(Key::enter);
                s.press(Key::f10);
                if (s.wait_for(confirmation_up)) s.send("j");
            }
            const auto status = s.wait_exit();
            ASSERT_TRUE(killed(status)) << "not killed at call " << k;
        }
        const std::vector<std::string> left = recovery_files(dir);
        if (left.empty()) continue;

        SCOPED_TRACE("killed at call " + std::to_string(k) + ", leaving " + left.front());
        open_and_leave(dir, clerk1);
        EXPECT_EQ(dir.read("quittung.adr"), new_list);
        EXPECT_EQ(fs::file_size(dir / left.front()), 0u);
        const struct stat status = status_of(dir / "quittung.adr");
        EXPECT_EQ(status.st_uid, clerk1);
        EXPECT_EQ(status.st_mode & 07777, 0664u);

        open_and_leave(dir, clerk2);
        EXPECT_TRUE(recovery_files(dir).empty());
        EXPECT_EQ(dir.read("quittung.adr"), new_list);
        return;
    }
    FAIL() << "no kill left a recovery file";
}

// How each kind of name is made, and the words the message has for it.
struct NotRegular {
    const char* name;
    void (*make)(const fs::path& file);
    const char* kind;
    bool needs_root;
    friend void PrintTo(const NotRegular& c, std::ostream* os) { *os << c.name; }
};

void make_folder(const fs::path& f) { fs::create_directory(f); }
void link_dev_null(const fs::path& f) { fs::create_symlink("/dev/null", f); }
void make_device_node(const fs::path& f) {
    ASSERT_EQ(::mknod(f.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);  // a null device
}
const NotRegular not_regular[] = {
    {"Fifo", test::make_fifo, "FIFO", false},
    {"Folder", make_folder, "ein Ordner", false},
    {"DevNullThroughALink", link_dev_null, "ein Gerät", false},
    {"DeviceNode", make_device_node, "ein Gerät", true},
    {"Socket", test::make_socket, "ein Socket", false},
};

class NotARegularFile : public testing::TestWithParam<NotRegular> {
protected:
    void SetUp() override {
        if (GetParam().needs_root && !running_as_root()) GTEST_SKIP() << "mknod needs root";
    }
};

// The harness gives up after its time-out: a program blocked on the open
// fails the test instead of hanging it.
TEST_P(NotARegularFile, AsTheSettingsFileEndsVelmoraWithAMessage) {
    TempFolder dir;
    GetParam().make(dir / "quittung.dat");
    PtySession s(velmora_in(dir));
    const auto status = s.wait_exit(5s);
    ASSERT_TRUE(status) << "still running:\n" << s.screen().dump();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 1);
    const std::string message = s.stderr_text();
    EXPECT_NE(message.find("quittung.dat: keine gewöhnliche Datei, sondern "), std::string::npos)
        << message;
    EXPECT_NE(message.find(GetParam().kind), std::string::npos) << message;
    expect_modes_restored(s);
}

// A folder with the settings and such a name as the payer list.
struct PayerListCase {
    explicit PayerListCase(const NotRegular& kind) {
        dir.write("quittung.dat", default_settings);
        kind.make(list);
        type = fs::symlink_status(list).type();
    }
    // The name is left as it was, a folder as empty as it was.
    void expect_left_alone() const {
        EXPECT_EQ(fs::symlink_status(list).type(), type);
        if (type == fs::file_type::directory) {
            EXPECT_TRUE(fs::is_empty(list));
        }
    }

    TempFolder dir;
    fs::path list = dir / "quittung.adr";
    fs::file_type type{};
};

TEST_P(NotARegularFile, AsThePayerListEndsZeilexWithAMessageAndVelmoraGoesOn) {
    const PayerListCase c(GetParam());
    PtySession s(velmora_in(c.dir));
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    s.press(Key::f4);
    // Settled: a key typed before the window waits for one is thrown away.
    ASSERT_TRUE(s.wait_settled(tool_error_window_up)) << s.screen().dump();
    s.send("x");
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    s.press(Key::escape);
    const auto status = s.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    const std::string message = s.stderr_text();
    EXPECT_NE(message.find("zeilex: quittung.adr: keine gewöhnliche Datei, sondern "),
              std::string::npos)
        << message;
    EXPECT_NE(message.find(GetParam().kind), std::string::npos) << message;
    c.expect_left_alone();
}

TEST_P(NotARegularFile, AsThePayerListIsNamedAfterThePrintAndVelmoraGoesOn) {
    const PayerListCase c(GetParam());
    PtySession s(velmora_in(c.dir));
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    ASSERT_TRUE(start_print(s, "1")) << s.screen().dump();
    expect_printed_but_unwritten(s, "Zahlereintrag: quittung.adr: keine gewöhnliche Datei");
    c.expect_left_alone();
}

INSTANTIATE_TEST_SUITE_P(Faults, NotARegularFile, testing::ValuesIn(not_regular),
                         [](const testing::TestParamInfo<NotRegular>& param_info) {
                             return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace velmora::faults
