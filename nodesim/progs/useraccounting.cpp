// User accounting daemon: users with passwords, access modes and authentication lists.
#include <algorithm>

#include "reply.h"
#include "sim.h"
#include "useraccounting.h"

using nodesim::freshReply;
using nodesim::putText;
using nodesim::state;
using nodesim::User;

namespace {

// What the daemon keeps per user and per list.
constexpr size_t kMaxName = 16;
constexpr size_t kMaxPassword = 32;
constexpr size_t kMaxListName = 15;
constexpr size_t kMaxUsers = 10;

std::string str(const char* s) { return s ? s : ""; }

nodesim::AuthList* findList(const std::string& name) {
    for (auto& a : state().authLists)
        if (a.name == name) return &a;
    return nullptr;
}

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
    std::string n = str(name);
    auto& node = state();
    if (n.empty() || n.size() > kMaxName) {
        r.code = RPC_UA_INVALID;
    } else if (node.userByName(n)) {
        r.code = RPC_UA_EXISTS;
    } else if (node.users.size() >= kMaxUsers) {
        r.code = RPC_UA_TABLE_FULL;
    } else {
        User u;
        u.id = node.nextUserId++;
        u.name = n;
        u.authList = node.defaultAuthList;
        node.users.push_back(u);
        r.code = RPC_UA_OK;
        r.userId = u.id;
    }
    return &r;
}

rpcUaResult* rpc_ua_delete_user_1_svc(u_int id, struct svc_req*) {
    static rpcUaResult r;
    auto& users = state().users;
    auto it = std::find_if(users.begin(), users.end(), [id](const User& u) { return u.id == id; });
    r = it == users.end() ? RPC_UA_NO_SUCH_USER : RPC_UA_OK;
    if (it != users.end()) users.erase(it);
    return &r;
}

rpcUaResult* rpc_ua_set_password_1_svc(u_int id, char* password, struct svc_req*) {
    static rpcUaResult r;
    User* u = state().userById(id);
    std::string p = str(password);
    if (!u) {
        r = RPC_UA_NO_SUCH_USER;
    } else if (p.size() > kMaxPassword) {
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
    } else if (n.empty() || n.size() > kMaxName) {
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
    if (u) u->readWrite = readWrite != 0;
    return &r;
}

rpcUaUserDataResult* rpc_ua_get_user_data_1_svc(int index, struct svc_req*) {
    static rpcUaUserDataResult r;
    freshReply(r, (xdrproc_t)xdr_rpcUaUserDataResult);
    auto& node = state();
    if (index == -1) {
        // The record of the default authentication list.
        putText(r.aplName, node.defaultAuthList);
        r.nextIndex = -1;
        return &r;
    }
    if (index < 0 || static_cast<size_t>(index) >= node.users.size()) {
        r.code = RPC_UA_NO_SUCH_USER;
        r.nextIndex = -1;
        return &r;
    }
    const User& u = node.users[index];
    putText(r.userName, u.name);
    // The daemon never hands out passwords.
    putText(r.aplName, u.authList);
    r.accessMode = u.readWrite ? TRUE : FALSE;
    r.passwordSet = u.password.empty() ? FALSE : TRUE;
    r.nextIndex = static_cast<size_t>(index) + 1 < node.users.size() ? index + 1 : -1;
    return &r;
}

rpcUaResult* rpc_ua_create_apl_1_svc(char* name, rpcUaMethod m1, rpcUaMethod m2, rpcUaMethod m3,
                                     struct svc_req*) {
    static rpcUaResult r;
    std::string n = str(name);
    auto valid = [](rpcUaMethod m) { return m >= 0 && m <= 4; };
    if (n.empty() || n.size() > kMaxListName || !valid(m1) || !valid(m2) || !valid(m3) || m1 == 0) {
        r = RPC_UA_INVALID;
        return &r;
    }
    nodesim::AuthList* a = findList(n);
    if (!a) {
        state().authLists.push_back(nodesim::AuthList{n, {0, 0, 0}});
        a = &state().authLists.back();
    }
    a->methods[0] = m1;
    a->methods[1] = m2;
    a->methods[2] = m3;
    r = RPC_UA_OK;
    return &r;
}

rpcUaResult* rpc_ua_delete_apl_1_svc(char* name, struct svc_req*) {
    static rpcUaResult r;
    std::string n = str(name);
    auto& node = state();
    auto it = std::find_if(node.authLists.begin(), node.authLists.end(),
                           [&](const nodesim::AuthList& a) { return a.name == n; });
    bool used = n == node.defaultAuthList ||
                std::any_of(node.users.begin(), node.users.end(), [&](const User& u) { return u.authList == n; });
    if (it == node.authLists.end()) {
        r = RPC_UA_NO_SUCH_LIST;
    } else if (used) {
        r = RPC_UA_IN_USE;
    } else {
        node.authLists.erase(it);
        r = RPC_UA_OK;
    }
    return &r;
}

rpcUaResult* rpc_ua_assign_apl_to_user_1_svc(char* name, u_int id, struct svc_req*) {
    static rpcUaResult r;
    User* u = state().userById(id);
    if (!u) {
        r = RPC_UA_NO_SUCH_USER;
    } else if (!findList(str(name))) {
        r = RPC_UA_NO_SUCH_LIST;
    } else {
        u->authList = str(name);
        r = RPC_UA_OK;
    }
    return &r;
}

rpcUaResult* rpc_ua_set_default_apl_1_svc(char* name, struct svc_req*) {
    static rpcUaResult r;
    r = findList(str(name)) ? RPC_UA_OK : RPC_UA_NO_SUCH_LIST;
    if (r == RPC_UA_OK) state().defaultAuthList = str(name);
    return &r;
}

static rpcUaAplResult* fillList(rpcUaAplResult& r, const nodesim::AuthList* a) {
    if (!a) {
        r.code = RPC_UA_END_OF_LIST;
        return &r;
    }
    putText(r.aplName, a->name);
    for (int k = 0; k < 3; ++k) r.methods[k] = static_cast<rpcUaMethod>(a->methods[k]);
    return &r;
}

rpcUaAplResult* rpc_ua_get_next_apl_1_svc(char* name, struct svc_req*) {
    static rpcUaAplResult r;
    freshReply(r, (xdrproc_t)xdr_rpcUaAplResult);
    auto& lists = state().authLists;
    std::string n = str(name);
    if (n.empty()) return fillList(r, lists.empty() ? nullptr : &lists.front());
    for (size_t k = 0; k < lists.size(); ++k)
        if (lists[k].name == n) return fillList(r, k + 1 < lists.size() ? &lists[k + 1] : nullptr);
    return fillList(r, nullptr);
}

rpcUaAplResult* rpc_ua_get_apl_1_svc(char* name, struct svc_req*) {
    static rpcUaAplResult r;
    freshReply(r, (xdrproc_t)xdr_rpcUaAplResult);
    const nodesim::AuthList* a = findList(str(name));
    fillList(r, a);
    if (!a) r.code = RPC_UA_NO_SUCH_LIST;
    return &r;
}

rpcUaAuthResult* rpc_ua_authenticate_1_svc(char* name, char* password, struct svc_req*) {
    return authenticate(name, password);
}

rpcUaAuthResult* rpc_ua_rest_authenticate_1_svc(char* name, char* password, struct svc_req*) {
    return authenticate(name, password);
}

rpcUaResult* rpc_ua_set_enable_password_1_svc(char* password, struct svc_req*) {
    static rpcUaResult r;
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

rpcUaResult* rpc_ua_check_enable_password_1_svc(char*, char* password, u_int, struct svc_req*) {
    static rpcUaResult r;
    r = str(password) == state().enablePassword ? RPC_UA_OK : RPC_UA_WRONG_PASSWORD;
    return &r;
}
