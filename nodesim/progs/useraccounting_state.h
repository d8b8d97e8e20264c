// The user accounting daemon's state: users with their passwords, access modes and
// authentication lists, the default list and the enable password. Node file member
// "userAccounting". Hold Simulator::lock() while reading or changing it.
#pragma once

#include <string>

#include "section.h"
#include "table.h"
#include "useraccounting.h"

namespace nodesim {

struct User {
    unsigned id = 0;
    std::string name;
    std::string password;
    std::string authList;
    bool readWrite = false;
};

struct AuthList {
    std::string name;
    int methods[3] = {0, 0, 0};  // rpcUaMethod
};

// Users in the order they were added (the positions of procedure 7), at most ten.
struct UserTable : TableOf<User> {
    using Key = KeyOf<Number<&User::id>>;
    using UserName = Name<&User::name, sizeof(rpcUaUserDataResult::userName) - 1>;
    using Limits = NameLimits<UserName>;
    static constexpr Order order = Order::created;
    static constexpr size_t capacity = 10;
    static constexpr rpcUaResult ok = RPC_UA_OK, end = RPC_UA_NO_SUCH_USER, notFound = RPC_UA_NO_SUCH_USER,
                                 exists = RPC_UA_EXISTS, tooLong = RPC_UA_INVALID, full = RPC_UA_TABLE_FULL;
};

// Authentication lists in the order they were created.
struct AuthListTable : TableOf<AuthList> {
    using Key = KeyOf<Name<&AuthList::name, 15>>;
    using Fields = MaskBits<&AuthList::methods>;
    static constexpr Order order = Order::created;
    static constexpr rpcUaResult ok = RPC_UA_OK, end = RPC_UA_END_OF_LIST, notFound = RPC_UA_NO_SUCH_LIST,
                                 exists = RPC_UA_EXISTS, tooLong = RPC_UA_INVALID;
};

struct UserAccounting : Section {
    static constexpr size_t maxPassword = sizeof(rpcUaUserDataResult::password) - 1;  // what the user record holds

    Table<UserTable> users;
    Table<AuthListTable> authLists;
    std::string defaultAuthList;
    std::string enablePassword;
    unsigned nextUserId = 1;

    User* userById(unsigned id) { return users.find(id); }
    User* userByName(const std::string& name) {
        return users.findIf([&](const User& u) { return u.name == name; });
    }

    void load(const rapidjson::Value& member) override;
};

}  // namespace nodesim
