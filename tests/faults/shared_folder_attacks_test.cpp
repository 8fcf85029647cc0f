// A shop folder drwxrwsr-t root:shop, not open to everyone, so that the
// kernel's own link protection (only in folders open to all) does nothing
// here; clerk 1 and clerk 2 in the shop's group, the outsider not; the
// files clerk 1's, 664. Each row is what a colleague, or anyone who can
// put a file in the folder, tries: no file outside the shop's own changes,
// nothing forged is used, no lock of one who may only read holds anyone up
// and a printed receipt is recorded or named as not.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/file_lock.h"
#include "tests/faults/faults_support.h"
#include "tests/support/machine_users.h"
#include "tests/support/recovery_file.h"

namespace velmora::faults {
namespace {

namespace fs = std::filesystem;
using User = test::MachineUsers::User;

const std::string old_list = payer_entry("01.03.2026", "Anna Alt", "   12.00") +
                             payer_entry("02.03.2026", "Bernd Bauer", "   30.00");
const std::string victim_bytes = "geheim\r\n";

// A process of the user that has done `hold` and keeps what it holds
// until the end of the test.
class HeldBy {
public:
    HeldBy(const User& user, const std::function<void()>& hold) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            if (::initgroups(user.name.c_str(), user.gid) != 0 ||
                ::setresgid(user.gid, user.gid, user.gid) != 0 ||
                ::setresuid(user.uid, user.uid, user.uid) != 0) {
                ::_exit(1);
            }
            hold();
            (void)!::write(ready[1], "x", 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char done = 0;
        held_ = ::read(ready[0], &done, 1) == 1;
        ::close(ready[0]);
    }
    ~HeldBy() { let_go(); }
    HeldBy(const HeldBy&) = delete;
    HeldBy& operator=(const HeldBy&) = delete;

    bool held() const { return held_; }
    void let_go() {
        if (child_ <= 0) return;
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
        child_ = 0;
    }

private:
    pid_t child_ = 0;
    bool held_ = false;
};

class SharedFolderAttack;

// One attack: what the attacker does, the victim's program through it,
// and what must hold.
struct Attack {
    const char* name;
    void (*run)(SharedFolderAttack& t);
    friend void PrintTo(const Attack& a, std::ostream* os) { *os << a.name; }
};

class SharedFolderAttack : public testing::TestWithParam<Attack> {
public:
    void SetUp() override {
        // CI runs as root: there the attacks must run, so making the users fails the test.
        if (!running_as_root()) GTEST_SKIP() << "playing three users needs root";
        ASSERT_TRUE(users.made()) << users.why();
        ASSERT_EQ(::chown(shop.path().c_str(), 0, users.shop()), 0);
        ASSERT_EQ(::chmod(shop.path().c_str(), 03775), 0);
        shop.write("quittung.dat", default_settings);
        shop.write("quittung.adr", old_list);
        for (const char* name : {"quittung.dat", "quittung.adr"}) give(shop / name, clerk1(), 0664);
        // Root's file in a folder only root may enter, and clerk 1's own.
        rootonly.write("victim", victim_bytes);
        ASSERT_EQ(::chmod((rootonly / "victim").c_str(), 0644), 0);
        fs::permissions(clerk1_home.path(),
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        ASSERT_EQ(::chown(clerk1_home.path().c_str(), clerk1().uid, clerk1().gid), 0);
        clerk1_home.write("privat.adr", payer_list_of(12));
        give(clerk1_home / "privat.adr", clerk1(), 0600);
        fs::permissions(clerk2_home.path(),
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        ASSERT_EQ(::chown(clerk2_home.path().c_str(), clerk2().uid, clerk2().gid), 0);
    }

    const User& clerk1() const { return users.clerk1(); }
    const User& clerk2() const { return users.clerk2(); }
    const User& outsider() const { return users.outsider(); }

    void give(const fs::path& file, const User& user, mode_t mode) const {
        ASSERT_EQ(::lchown(file.c_str(), user.uid, users.shop()), 0) << file;
        if (!fs::is_symlink(fs::symlink_status(file))) {
            ASSERT_EQ(::chmod(file.c_str(), mode), 0) << file;
        }
    }
    // The user's link at `name` in the shop, in place of what was there.
    void link_as(const User& user, const fs::path& target, const std::string& name) const {
        const fs::path made = shop / (".made-" + name);
        fs::create_symlink(target, made);
        ASSERT_EQ(::lchown(made.c_str(), user.uid, user.gid), 0);
        fs::rename(made, shop / name);
    }

    // The program run as the user, from the shop folder; root as root.
    SessionOptions as(const User* user, SessionOptions o) const {
        if (user == nullptr) return o;
        const bool in_shop = user != &outsider();
        return as_user(std::move(o), user->uid, user->gid,
                       in_shop ? std::vector<gid_t>{users.shop()} : std::vector<gid_t>{});
    }
    SessionOptions velmora_as(const User* user) const { return as(user, velmora_in(shop)); }
    SessionOptions zeilex_as(const User* user) const { return as(user, zeilex_in(shop)); }

    std::string victim() const { return rootonly.read("victim"); }
    std::string private_list() const { return clerk1_home.read("privat.adr"); }

    test::MachineUsers users;
    TempFolder shop;
    TempFolder rootonly;
    TempFolder clerk1_home;
    TempFolder clerk2_home;
};

// After the window, Esc: velmora ends as usual.
void end_velmora(PtySession& s) {
    s.press(Key::escape);
    const auto status = s.wait_exit(10s);
    ASSERT_TRUE(status) << s.screen().dump();
    EXPECT_EQ(status->code, 0) << s.stderr_text();
    expect_modes_restored(s);
}

// Clerk 2 links the letterhead to a file of his own, which root may read
// through it; with root's form open he points it at root's file: the save
// after the copy refuses the link and writes nothing anywhere.
void letterhead_link_turned_to_a_root_only_file(SharedFolderAttack& t) {
    t.clerk2_home.write("kopf.dat", default_settings);
    t.give(t.clerk2_home / "kopf.dat", t.clerk2(), 0644);
    t.link_as(t.clerk2(), t.clerk2_home / "kopf.dat", "quittung.dat");
    PtySession s(t.velmora_as(nullptr));
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump() << s.stderr_text();
    t.link_as(t.clerk2(), t.rootonly / "victim", "quittung.dat");
    ASSERT_TRUE(start_print(s, "1")) << s.screen().dump();
    expect_printed_but_unwritten(s, "Briefkopf: quittung.dat: symbolischer Link von");
    EXPECT_EQ(t.victim(), victim_bytes);
    EXPECT_EQ(t.clerk2_home.read("kopf.dat"), default_settings);
    EXPECT_EQ(lines_of(t.shop.read("quittung.adr")).size(), 3u) << "the receipt is recorded";
}

// Clerk 2 links the list to clerk 1's private file: clerk 1's print and
// list refuse it, the private file stays as it was.
void payer_list_linked_to_a_clerks_private_file(SharedFolderAttack& t) {
    t.link_as(t.clerk2(), t.clerk1_home / "privat.adr", "quittung.adr");
    const std::string before = t.private_list();
    PtySession s(t.velmora_as(&t.clerk1()));
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump() << s.stderr_text();
    ASSERT_TRUE(start_print(s, "1")) << s.screen().dump();
    expect_printed_but_unwritten(s, "Zahlereintrag: quittung.adr: symbolischer Link von");
    EXPECT_EQ(t.private_list(), before);

    PtySession tool(t.zeilex_as(&t.clerk1()));
    const auto status = tool.wait_exit(10s);
    ASSERT_TRUE(status) << tool.screen().dump();
    EXPECT_EQ(status->code, 1);
    EXPECT_NE(tool.stderr_text().find("symbolischer Link von " + t.clerk2().name),
              std::string::npos)
        << tool.stderr_text();
    EXPECT_EQ(t.private_list(), before);
}

// The same link to root's file, and root prints: nothing is appended to it.
void payer_list_linked_to_a_root_file_and_root_prints(SharedFolderAttack& t) {
    t.link_as(t.clerk2(), t.rootonly / "victim", "quittung.adr");
    PtySession s(t.velmora_as(nullptr));
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump() << s.stderr_text();
    ASSERT_TRUE(start_print(s, "1")) << s.screen().dump();
    expect_printed_but_unwritten(s, "Zahlereintrag: quittung.adr: symbolischer Link von");
    EXPECT_EQ(t.victim(), victim_bytes);
}

// Clerk 1's list denies clerk 2 writing by an ACL; clerk 2 leaves a
// recovery file with a whole seal: clerk 1's print names it, uses it not,
// and records the receipt in the list as it was.
void forged_recovery_of_a_colleague_an_acl_denies(SharedFolderAttack& t) {
    const fs::path list = t.shop / "quittung.adr";
    ASSERT_EQ(
        std::system(("setfacl -m 'u:" + t.clerk2().name + ":r' '" + list.string() + "'").c_str()),
        0);
    const fs::path forged = t.shop / ".quittung.adr.Ab12Cd.recovery";
    test::write_bytes(forged, test::sealed_recovery("gefälscht\r\n"));
    t.give(forged, t.clerk2(), 0664);
    PtySession s(t.velmora_as(&t.clerk1()));
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump() << s.stderr_text();
    ASSERT_TRUE(start_print(s, "1")) << s.screen().dump();
    ASSERT_TRUE(s.wait_settled([&](const VtermScreen& v) {
        return shows(v, "Eine Wiederherstellungsdatei von " + t.clerk2().name);
    })) << s.screen().dump();
    s.send("x");
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    end_velmora(s);
    const std::vector<std::string> lines = lines_of(t.shop.read("quittung.adr"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(t.shop.read("quittung.adr").substr(0, old_list.size()), old_list);
    EXPECT_EQ(test::read_bytes(forged), test::sealed_recovery("gefälscht\r\n"));
}

// The folder open to everyone: the outsider's sealed recovery file, of the
// shop's group by the folder, is named by zeilex and not used.
void forged_recovery_of_an_outsider_in_a_folder_open_to_all(SharedFolderAttack& t) {
    ASSERT_EQ(::chmod(t.shop.path().c_str(), 03777), 0);
    const fs::path forged = t.shop / ".quittung.adr.Zz99Yy.recovery";
    test::write_bytes(forged, test::sealed_recovery("gefälscht\r\n"));
    t.give(forged, t.outsider(), 0664);
    PtySession tool(t.zeilex_as(&t.clerk1()));
    ASSERT_TRUE(tool.wait_settled([&](const VtermScreen& v) {
        return shows(v, "Eine Wiederherstellungsdatei von " + t.outsider().name);
    })) << tool.screen().dump();
    tool.send("x");
    ASSERT_TRUE(tool.wait_for(list_tool_up)) << tool.screen().dump();
    tool.press(Key::f10);
    const auto status = tool.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0) << tool.stderr_text();
    EXPECT_EQ(t.shop.read("quittung.adr"), old_list);
}

// A printer file missing at the start is made a second name of the list:
// the job is refused with the printer-error window, nothing reaches it.
void printer_file_hard_linked_to_the_list_after_the_start(SharedFolderAttack& t) {
    SessionOptions o = t.velmora_as(&t.clerk1());
    o.env["VELMORA_PRINTER"] = "later.prn";
    PtySession s(o);
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump() << s.stderr_text();
    fs::create_hard_link(t.shop / "quittung.adr", t.shop / "later.prn");
    ASSERT_TRUE(start_print(s, "1")) << s.screen().dump();
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return printer_error_up(v) && shows(v, "dieselbe Datei wie quittung.adr");
    })) << s.screen().dump();
    s.send("x");
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump();
    end_velmora(s);
    EXPECT_EQ(t.shop.read("quittung.adr"), old_list);
}

// The outsider, who may read the list, holds a shared lock on it: clerk 1
// prints and records at once.
void an_outsiders_shared_lock(SharedFolderAttack& t) {
    const fs::path list = t.shop / "quittung.adr";
    const HeldBy outsider(t.outsider(), [&list] {
        const int fd = ::open(list.c_str(), O_RDONLY);
        struct flock lock {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &lock) != 0) ::_exit(1);
    });
    ASSERT_TRUE(outsider.held());
    PtySession s(t.velmora_as(&t.clerk1()));
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump() << s.stderr_text();
    ASSERT_TRUE(start_print(s, "1")) << s.screen().dump();
    ASSERT_TRUE(s.wait_for(editing_amount, 3s)) << s.screen().dump();
    EXPECT_EQ(lines_of(t.shop.read("quittung.adr")).size(), 3u);
    end_velmora(s);
}

// Clerk 2's program holds the list: found before paper is used, waited for,
// and the print goes on once he lets go.
void a_colleagues_lock(SharedFolderAttack& t) {
    const fs::path list = t.shop / "quittung.adr";
    HeldBy colleague(t.clerk2(), [&list] {
        static LockedFile held;
        held = open_locked_file(list, O_RDWR, 0, FileAccess::write);
    });
    ASSERT_TRUE(colleague.held());
    PtySession s(t.velmora_as(&t.clerk1()));
    ASSERT_TRUE(s.wait_for(editing_amount)) << s.screen().dump() << s.stderr_text();
    ASSERT_TRUE(start_print(s, "1")) << s.screen().dump();
    ASSERT_TRUE(s.wait_settled([](const VtermScreen& v) {
        return shows(v, "Die Datei quittung.adr ist gerade in Gebrauch");
    })) << s.screen().dump();
    EXPECT_EQ(t.shop.read("quittung.adr"), old_list);
    colleague.let_go();
    ASSERT_TRUE(s.wait_for([](const VtermScreen& v) {
        return editing_amount(v) && !shows(v, "in Gebrauch");
    })) << s.screen().dump();
    EXPECT_EQ(lines_of(t.shop.read("quittung.adr")).size(), 3u);
    end_velmora(s);
}

const Attack attacks[] = {
    {"LetterheadLinkTurnedToARootOnlyFile", letterhead_link_turned_to_a_root_only_file},
    {"PayerListLinkedToAClerksPrivateFile", payer_list_linked_to_a_clerks_private_file},
    {"PayerListLinkedToARootFileAndRootPrints", payer_list_linked_to_a_root_file_and_root_prints},
    {"ForgedRecoveryOfAColleagueAnAclDenies", forged_recovery_of_a_colleague_an_acl_denies},
    {"ForgedRecoveryOfAnOutsiderInAFolderOpenToAll",
     forged_recovery_of_an_outsider_in_a_folder_open_to_all},
    {"PrinterFileHardLinkedToTheListAfterTheStart",
     printer_file_hard_linked_to_the_list_after_the_start},
    {"AnOutsidersSharedLock", an_outsiders_shared_lock},
    {"AColleaguesLock", a_colleagues_lock},
};

TEST_P(SharedFolderAttack, ChangesNothingOutsideTheShopsFilesAndLosesNoReceipt) {
    GetParam().run(*this);
}

INSTANTIATE_TEST_SUITE_P(Attacks, SharedFolderAttack, testing::ValuesIn(attacks),
                         [](const testing::TestParamInfo<Attack>& param_info) {
                             return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace velmora::faults
