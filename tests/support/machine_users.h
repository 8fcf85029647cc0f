#pragma once

#include <string>

#include <sys/types.h>

namespace velmora::test {

// A shop's group and three users of this machine, made with groupadd and
// useradd for one test and removed again: two clerks in the group, by a
// supplementary group, and an outsider who is not. Needs root; made() is
// false, with why() saying why, where they could not be made.
class MachineUsers {
public:
    MachineUsers();
    ~MachineUsers();
    MachineUsers(const MachineUsers&) = delete;
    MachineUsers& operator=(const MachineUsers&) = delete;

    bool made() const { return why_.empty(); }
    const std::string& why() const { return why_; }

    struct User {
        std::string name;
        uid_t uid = 0;
        gid_t gid = 0;  // the user's own primary group
    };
    const User& clerk1() const { return clerk1_; }
    const User& clerk2() const { return clerk2_; }
    const User& outsider() const { return outsider_; }
    gid_t shop() const { return shop_; }
    const std::string& shop_name() const { return shop_name_; }

private:
    std::string shop_name_;
    gid_t shop_ = 0;
    User clerk1_;
    User clerk2_;
    User outsider_;
    std::string why_;
};

}  // namespace velmora::test
