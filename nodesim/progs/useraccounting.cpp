// User accounting daemon: users with passwords, access modes and authentication lists.
#include <algorithm>

#include "nodefile.h"
#include "reply.h"
#include "sim.h"
#include "useraccounting.h"
#include "useraccounting_state.h"

using nodesim::AuthList;
using nodesim::freshReply;
using nodesim::putText;
using nodesim::User;

namespace nodesim {

namespace {
const RegisterSection<UserAccounting> registered("userAccounting");
}  // namespace

// Authentication lists are read first and the default list next, because a user without an
// authList takes defaultAuthList. The default must therefore be known before the users.
void UserAccounting::load(const rapidjson::Value& member) {
    using namespace nodefile;
    object(member, "\"userAccounting\"");
    for (const auto& e : list(member, "authLists")) {
        object(e, "an authentication list");
        AuthList a;
        a.name = text(e, "name");
        auto m = list(e, "methods");
        // Each list needs a name and exactly three integer methods. Anything else ends the load
        // with NodeFileError.
        if (m.Size() != 3) throw NodeFileError("an authentication list needs 3 methods");
        for (unsigned k = 0; k < 3; ++k) {
            if (!m[k].IsInt()) throw NodeFileError("a method is not a number");
            a.methods[k] = m[k].GetInt();
        }
        auto made = authLists.create(a);
        // A failed create is reported as "given twice" for RPC_UA_EXISTS, and as a name too long
        // for any other code.
        if (!made)
            throw NodeFileError("authentication list " + a.name +
                                (made.code == RPC_UA_EXISTS ? ": given twice" : ": name longer than the daemon keeps"));
    }
    defaultAuthList = text(member, "defaultAuthList", "");
    for (const auto& e : list(member, "users")) {
        object(e, "a user");
        User u;
        // The id is taken before the checks. A refused user ends the whole load with an exception,
        // so no id is left unused in a loaded table.
        u.id = nextUserId++;
        u.name = text(e, "name");
        u.password = text(e, "password");
        u.authList = text(e, "authList", defaultAuthList.c_str());
        u.readWrite = flag(e, "readWrite", false);
        // Checks run in this order: password length against maxPassword, then a duplicate name,
        // then the table's own create. The user's authList is not matched against the lists loaded
        // above.
        const char* problem = u.password.size() > maxPassword ? "password longer than the daemon keeps"
                              : userByName(u.name)              ? "given twice"
                                                                : nullptr;
        if (!problem) {
            auto made = users.create(u);
            // RPC_UA_TABLE_FULL means an eleventh user; any other failure from create is reported
            // as a name too long.
            if (!made) problem = made.code == RPC_UA_TABLE_FULL ? "one more than ten" : "name longer than the daemon keeps";
        }
        if (problem) throw NodeFileError("user " + u.name + ": " + problem);
    }
    enablePassword = text(member, "enablePassword", "");
}

}  // namespace nodesim

namespace {

// Null C strings become empty, so a null name or password compares as "".
std::string str(const char* s) { return s ? s : ""; }

nodesim::UserAccounting& state() { return nodesim::state<nodesim::UserAccounting>(); }

// Shared by both authentication procedures. An unknown name is answered before a wrong password,
// and granted is set only when both match.
rpcUaAuthResult* authenticate(const char* name, const char* password) {
    static rpcUaAuthResult r;
    freshReply(r, (xdrproc_t)xdr_rpcUaAuthResult);
    User* u = state().userByName(str(name));
    if (!u) {
        r.code = RPC_UA_NO_SUCH_USER;
    } else if (u->password != str(password)) {
        r.code = RPC_UA_WRONG_PASSWORD;
    } else {
        r.code = RPC_UA_OK;
        r.granted = TRUE;
    }
    return &r;
}

}  // namespace

rpcUaIdResult* rpc_ua_get_user_id_by_name_1_svc(char* name, struct svc_req*) {
    static rpcUaIdResult r;
    freshReply(r, (xdrproc_t)xdr_rpcUaIdResult);
    User* u = state().userByName(str(name));
    r.code = u ? RPC_UA_OK : RPC_UA_NO_SUCH_USER;
    if (u) r.userId = u->id;
    return &r;
}

rpcUaIdResult* rpc_ua_add_user_1_svc(char* name, struct svc_req*) {
    static rpcUaIdResult r;
    freshReply(r, (xdrproc_t)xdr_rpcUaIdResult);
    auto& ua = state();
    User u;
    // The id is read from nextUserId, but the counter moves on only when create succeeds, so
    // refused adds use up no id. With nextUserId 3, a success gives id 3 and leaves 4; ids of
    // deleted users are not handed out again.
    u.id = ua.nextUserId;
    u.name = str(name);
    u.authList = ua.defaultAuthList;
    // A name the record cannot hold is refused before a taken one.
    if (u.name.empty() || !nodesim::UserTable::UserName::fits(u.name)) {
        r.code = RPC_UA_INVALID;
    } else if (ua.userByName(u.name)) {
        r.code = RPC_UA_EXISTS;
    } else {
        // The table may still refuse, for example with RPC_UA_TABLE_FULL once ten users exist.
        r.code = ua.users.create(u).code;
        if (r.code == RPC_UA_OK) r.userId = ua.nextUserId++;
    }
    return &r;
}

rpcUaResult* rpc_ua_delete_user_1_svc(u_int id, struct svc_req*) {
    static rpcUaResult r;
    r = state().users.remove(id);
    return &r;
}

rpcUaResult* rpc_ua_set_password_1_svc(u_int id, char* password, struct svc_req*) {
    static rpcUaResult r;
    User* u = state().userById(id);
    std::string p = str(password);
    if (!u) {
        r = RPC_UA_NO_SUCH_USER;
    } else if (p.size() > nodesim::UserAccounting::maxPassword) {
        r = RPC_UA_INVALID;
    } else {
        u->password = p;
        r = RPC_UA_OK;
    }
    return &r;
}

rpcUaResult* rpc_ua_set_name_1_svc(u_int id, char* name, struct svc_req*) {
    static rpcUaResult r;
    User* u = state().userById(id);
    std::string n = str(name);
    if (!u) {
        r = RPC_UA_NO_SUCH_USER;
    } else if (n.empty() || !nodesim::UserTable::UserName::fits(n)) {
        r = RPC_UA_INVALID;
    } else if (state().userByName(n) && state().userByName(n) != u) {
        r = RPC_UA_EXISTS;
    } else {
        u->name = n;
        r = RPC_UA_OK;
    }
    return &r;
}

rpcUaResult* rpc_ua_set_accessmode_1_svc(u_int id, bool_t readWrite, struct svc_req*) {
    static rpcUaResult r;
    User* u = state().userById(id);
    r = u ? RPC_UA_OK : RPC_UA_NO_SUCH_USER;
    // Any nonzero bool_t gives read-write access.
    if (u) u->readWrite = readWrite != 0;
    return &r;
}

rpcUaUserDataResult* rpc_ua_get_user_data_1_svc(int index, struct svc_req*) {
    static rpcUaUserDataResult r;
    freshReply(r, (xdrproc_t)xdr_rpcUaUserDataResult);
    auto& ua = state();
    // -1 tells the caller there is no further record; it is changed only when a later position
    // exists.
    r.nextIndex = -1;
    if (index == -1) {
        // The record of the default authentication list.
        putText(r.aplName, ua.defaultAuthList);
        return &r;
    }
    // Any other negative index is looked up as the position just past the last user, so it is
    // answered like an index beyond the table.
    auto found = ua.users.at(index < 0 ? ua.users.size() : static_cast<size_t>(index));
    r.code = found.code;
    if (!found) return &r;
    putText(r.userName, found->name);
    // As the node's daemon does: the record carries the stored password.
    putText(r.password, found->password);
    putText(r.aplName, found->authList);
    r.accessMode = found->readWrite ? TRUE : FALSE;
    // passwordSet is worked out from the stored password being non-empty; there is no separate
    // flag.
    r.passwordSet = found->password.empty() ? FALSE : TRUE;
    // With 3 users, index 0 gives nextIndex 1, and index 2 leaves -1.
    if (static_cast<size_t>(index) + 1 < ua.users.size()) r.nextIndex = index + 1;
    return &r;
}

// Creates the list or changes its methods.
rpcUaResult* rpc_ua_create_apl_1_svc(char* name, rpcUaMethod m1, rpcUaMethod m2, rpcUaMethod m3,
                                     struct svc_req*) {
    static rpcUaResult r;
    // Methods 0 to 4 are accepted. The first method must be nonzero, while the second and third
    // may be 0.
    auto valid = [](rpcUaMethod m) { return m >= 0 && m <= 4; };
    AuthList a{str(name), {m1, m2, m3}};
    if (a.name.empty() || !valid(m1) || !valid(m2) || !valid(m3) || m1 == 0) {
        r = RPC_UA_INVALID;
        return &r;
    }
    r = state().authLists.upsert(a, 1).code;
    return &r;
}

rpcUaResult* rpc_ua_delete_apl_1_svc(char* name, struct svc_req*) {
    static rpcUaResult r;
    std::string n = str(name);
    auto& ua = state();
    // A list is in use when it is the default or any user's list. Existence is tested first, so a
    // name that is only the default, with no list behind it, answers NO_SUCH_LIST.
    bool used = n == ua.defaultAuthList ||
                std::any_of(ua.users.begin(), ua.users.end(), [&](const User& u) { return u.authList == n; });
    if (!ua.authLists.find(n)) {
        r = RPC_UA_NO_SUCH_LIST;
    } else if (used) {
        r = RPC_UA_IN_USE;
    } else {
        r = ua.authLists.remove(n);
    }
    return &r;
}

rpcUaResult* rpc_ua_assign_apl_to_user_1_svc(char* name, u_int id, struct svc_req*) {
    static rpcUaResult r;
    User* u = state().userById(id);
    if (!u) {
        r = RPC_UA_NO_SUCH_USER;
    } else if (!state().authLists.find(str(name))) {
        r = RPC_UA_NO_SUCH_LIST;
    } else {
        u->authList = str(name);
        r = RPC_UA_OK;
    }
    return &r;
}

rpcUaResult* rpc_ua_set_default_apl_1_svc(char* name, struct svc_req*) {
    static rpcUaResult r;
    auto found = state().authLists.get(str(name));
    r = found.code;
    // The default takes the name as the table stores it.
    if (found) state().defaultAuthList = found->name;
    return &r;
}

namespace {

// Shared by get and get-next. The name and methods are copied only when the lookup succeeded;
// otherwise only the code is set.
rpcUaAplResult* answerList(rpcUaAplResult& r, const nodesim::Table<nodesim::AuthListTable>::Result& found) {
    r.code = found.code;
    if (!found) return &r;
    putText(r.aplName, found->name);
    for (int k = 0; k < 3; ++k) r.methods[k] = static_cast<rpcUaMethod>(found->methods[k]);
    return &r;
}

}  // namespace

// The table's traits give creation order and RPC_UA_END_OF_LIST as the answer past the last list.
rpcUaAplResult* rpc_ua_get_next_apl_1_svc(char* name, struct svc_req*) {
    static rpcUaAplResult r;
    freshReply(r, (xdrproc_t)xdr_rpcUaAplResult);
    return answerList(r, state().authLists.next(str(name)));
}

rpcUaAplResult* rpc_ua_get_apl_1_svc(char* name, struct svc_req*) {
    static rpcUaAplResult r;
    freshReply(r, (xdrproc_t)xdr_rpcUaAplResult);
    return answerList(r, state().authLists.get(str(name)));
}

rpcUaAuthResult* rpc_ua_authenticate_1_svc(char* name, char* password, struct svc_req*) {
    return authenticate(name, password);
}

rpcUaAuthResult* rpc_ua_rest_authenticate_1_svc(char* name, char* password, struct svc_req*) {
    return authenticate(name, password);
}

rpcUaResult* rpc_ua_set_enable_password_1_svc(char* password, struct svc_req*) {
    static rpcUaResult r;
    // Any text is stored, with no length limit. A null or empty password leaves the same state as
    // removing it.
    state().enablePassword = str(password);
    r = RPC_UA_OK;
    return &r;
}

rpcUaResult* rpc_ua_remove_enable_password_1_svc(struct svc_req*) {
    static rpcUaResult r;
    state().enablePassword.clear();
    r = RPC_UA_OK;
    return &r;
}

// The first and third arguments are ignored. With no enable password set, an empty or null
// password matches.
rpcUaResult* rpc_ua_check_enable_password_1_svc(char*, char* password, u_int, struct svc_req*) {
    static rpcUaResult r;
    r = str(password) == state().enablePassword ? RPC_UA_OK : RPC_UA_WRONG_PASSWORD;
    return &r;
}
