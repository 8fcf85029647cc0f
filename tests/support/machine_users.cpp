#include "tests/support/machine_users.h"

#include <chrono>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmora::test {
namespace {

// Runs the tool, again a few times while another test holds the user
// database's lock; whether it ended with status 0.
bool run_tool(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (int attempt = 0; attempt < 20; ++attempt) {
        pid_t child = 0;
        if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            return false;
        }
        int status = 0;
        if (::waitpid(child, &status, 0) != child) return false;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
        // useradd and groupadd end with 10 while the database is locked.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 10) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace

MachineUsers::MachineUsers() {
    if (::geteuid() != 0) {
        why_ = "making users needs root";
        return;
    }
    const std::string stem = "vm" + std::to_string(::getpid());
    shop_name_ = stem + "shop";
    if (!run_tool({"groupadd", shop_name_})) {
        why_ = "groupadd " + shop_name_ + " failed";
        shop_name_.clear();
        return;
    }
    shop_ = ::getgrnam(shop_name_.c_str())->gr_gid;
    for (auto [user, suffix, in_shop] :
         {std::tuple{&clerk1_, "c1", true}, std::tuple{&clerk2_, "c2", true},
          std::tuple{&outsider_, "out", false}}) {
        const std::string name = stem + suffix;
        std::vector<std::string> command{"useradd", "--no-create-home", "--user-group", "--shell",
                                         "/usr/sbin/nologin"};
        if (in_shop) {
            command.push_back("--groups");
            command.push_back(shop_name_);
        }
        command.push_back(name);
        if (!run_tool(command)) {
            why_ = "useradd " + name + " failed";
            return;
        }
        const struct passwd* entry = ::getpwnam(name.c_str());
        *user = User{name, entry->pw_uid, entry->pw_gid};
    }
}

MachineUsers::~MachineUsers() {
    for (const User* user : {&clerk1_, &clerk2_, &outsider_}) {
        if (!user->name.empty()) run_tool({"userdel", user->name});
    }
    if (!shop_name_.empty()) run_tool({"groupdel", shop_name_});
}

}  // namespace velmora::test
