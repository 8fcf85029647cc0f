// Which recovery files an interrupted rewrite's successor copies over the
// file: only those of someone who could have written the file itself, and
// only when their content is what was sealed.
#include "common/in_place_rewrite.h"
#include "common/text_line_file.h"
#include "common/write_permission.h"
#include "tests/common/attribute_tools.h"
#include "tests/support/machine_users.h"
#include "tests/support/recovery_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::MachineUsers;

constexpr const char* old_list = "alt\r\n";
constexpr const char* new_list = "neu\r\n";

// The list's first line, read as the programs read it.
std::string first_line(const fs::path& list) {
    const std::vector<std::string> lines = read_text_lines(list, {80});
    return lines.empty() ? "" : lines[0];
}

// Whose the recovery file is, what else the list allows, and whether it
// is used.
struct TrustCase {
    const char* name;
    uid_t (*owner)(const MachineUsers& users);
    mode_t list_mode;
    const char* acl_user;  // a user given r-- (or rw-) on the list, or nullptr
    const char* acl_rights;
    bool used;
    friend void PrintTo(const TrustCase& c, std::ostream* os) { *os << c.name; }
};

uid_t clerk1(const MachineUsers& u) { return u.clerk1().uid; }
uid_t clerk2(const MachineUsers& u) { return u.clerk2().uid; }
uid_t outsider(const MachineUsers& u) { return u.outsider().uid; }
uid_t root(const MachineUsers&) { return 0; }

const TrustCase trust_cases[] = {
    {"TheListsOwner", clerk1, 0644, nullptr, nullptr, true},
    {"Root", root, 0644, nullptr, nullptr, true},
    {"AColleagueTheGroupLetsWrite", clerk2, 0664, nullptr, nullptr, true},
    {"AColleagueWhenTheGroupMayOnlyRead", clerk2, 0644, nullptr, nullptr, false},
    {"AColleagueAnAclDenies", clerk2, 0664, "clerk2", "r", false},
    {"AnOutsiderWithTheFoldersGroup", outsider, 0664, nullptr, nullptr, false},
    {"AnOutsiderAnAclLetsWrite", outsider, 0664, "outsider", "rw", true},
};

class RecoveryTrust : public testing::TestWithParam<TrustCase> {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "making users needs root";
        ASSERT_TRUE(users.made()) << users.why();
        // A folder of the shop's group: every file made in it gets the group.
        ASSERT_EQ(::chown(dir.path().c_str(), 0, users.shop()), 0);
        ASSERT_EQ(::chmod(dir.path().c_str(), 02775), 0);
        dir.write("quittung.adr", old_list);
        ASSERT_EQ(::chown(list.c_str(), users.clerk1().uid, users.shop()), 0);
        ASSERT_EQ(::chmod(list.c_str(), GetParam().list_mode), 0);
        if (GetParam().acl_user != nullptr) {
            const auto& user =
                std::string(GetParam().acl_user) == "clerk2" ? users.clerk2() : users.outsider();
            ASSERT_TRUE(test::add_acl_entry(list, "u:" + user.name + ":" + GetParam().acl_rights));
        }
        untrusted_recovery_files_found();  // what earlier tests left
    }

    void seal(const std::string& bytes) {
        test::write_bytes(recovery, bytes);
        ASSERT_EQ(::chown(recovery.c_str(), GetParam().owner(users), users.shop()), 0);
    }

    MachineUsers users;
    test::TempFolder dir;
    fs::path list = dir / "quittung.adr";
    fs::path recovery = dir / ".quittung.adr.Ab12Cd.recovery";
};

TEST_P(RecoveryTrust, IsUsedOnlyFromSomeoneWhoMayWriteTheList) {
    const std::string sealed = test::sealed_recovery(new_list);
    seal(sealed);
    const std::string read = first_line(list);
    const std::vector<UntrustedRecovery> named = untrusted_recovery_files_found();
    if (GetParam().used) {
        EXPECT_EQ(read, "neu");
        EXPECT_EQ(test::read_bytes(list), new_list);
        EXPECT_FALSE(fs::exists(recovery));
        EXPECT_TRUE(named.empty());
        return;
    }
    EXPECT_EQ(read, "alt");
    EXPECT_EQ(test::read_bytes(list), old_list);
    EXPECT_EQ(test::read_bytes(recovery), sealed) << "left alone";
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].file, recovery);
    EXPECT_EQ(named[0].owner, user_name(GetParam().owner(users)));
    // Named once: a second read goes on without a word.
    EXPECT_EQ(first_line(list), "alt");
    EXPECT_TRUE(untrusted_recovery_files_found().empty());
}

// Whole in length and mark, but not the content sealed: the checksum
// tells, and the list stays as it is.
class DamagedRecovery : public RecoveryTrust {};

TEST_P(DamagedRecovery, IsNeverUsedWhenItsContentIsNotWhatWasSealed) {
    std::string damaged = test::sealed_recovery(new_list);
    damaged[1] = 'X';
    seal(damaged);
    EXPECT_EQ(first_line(list), "alt");
    EXPECT_EQ(test::read_bytes(list), old_list);
}

INSTANTIATE_TEST_SUITE_P(Owners, RecoveryTrust, testing::ValuesIn(trust_cases),
                         [](const testing::TestParamInfo<TrustCase>& param_info) {
                             return std::string(param_info.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(TrustedOwners, DamagedRecovery,
                         testing::Values(trust_cases[0], trust_cases[2]),
                         [](const testing::TestParamInfo<TrustCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace velmora
