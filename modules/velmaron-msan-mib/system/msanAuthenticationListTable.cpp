// The authentication list table: only its variation points.
#include "msanAuthenticationListTable.h"

#include "hxRpcCall.h"
#include "useraccounting.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Entry = msanAuthenticationListTable::msanAuthenticationListEntry;

namespace {

// The daemon's method codes and the MIB's numbers. Method 1 cannot be "no method" (0) in a
// body; methods 2 and 3 show it as 1. The daemon's codes 3 and 4 come in the other order.
constexpr hxNode::ValueMap kFirstMethod[] = {{0, 0}, {1, 1}, {2, 2}, {4, 3}, {3, 4}};
constexpr hxNode::ValueMap kFurtherMethod[] = {{0, 1}, {1, 2}, {2, 3}, {4, 4}, {3, 5}};

// Bits of the three method leaves (the name is leaf 0).
constexpr uint32_t kMethodBits[] = {0x2, 0x4, 0x8};

}  // namespace

hxResult_t msanAuthenticationListTable::msanAuthenticationListTable_(uriParameters p, request_rec* r) {
    return Entry::listLevel(p, r);
}

const std::vector<hxNode::Leaf<Entry::st_BllData>>& Entry::leaves() {
    using R = st_BllData;
    // The three methods go to the daemon in one call, made once for whichever of them a body gave.
    static const std::vector<hxNode::Leaf<R>> table = {
        hxNode::mib::writable("msanAuthenticationListName", &R::listName, "Authentication List"),
        hxNode::mib::mapped("msanAuthenticationListMethod1", &R::method1, kFirstMethod, "Method 1",
                            authenticationList_createNewLogin)
            .within(1, 4),
        hxNode::mib::mapped("msanAuthenticationListMethod2", &R::method2, kFurtherMethod, "Method 2",
                            authenticationList_createNewLogin),
        hxNode::mib::mapped("msanAuthenticationListMethod3", &R::method3, kFurtherMethod, "Method 3",
                            authenticationList_createNewLogin),
    };
    return table;
}

hxResult_t Entry::checkName(const std::string& name) {
    if (name.size() > kNameMax) return fail(27, __LINE__, "Authentication List");
    return result();
}

hxResult_t Entry::walkLists(const std::function<bool(const st_BllData&)>& visit) {
    std::string previous;
    return hxNode::walkCursor(sHxModuleName, [&](int step, int& next) {
        return hxRpcCall(
            result("Authentication List"), USERACCOUNTING_PROG, rpcUARoutine,
            [&](CLIENT* c) { return rpc_ua_get_next_apl_1(const_cast<char*>(previous.c_str()), c); },
            hxReplyCode, 0,
            [&](const rpcUaAplResult* reply) {
                // Any status but 0: there is no further list.
                if (reply->code != RPC_UA_OK) return;
                st_BllData list;
                list.listName = yrpc::textOfField(reply->aplName);
                list.method1 = reply->methods[0];
                list.method2 = reply->methods[1];
                list.method3 = reply->methods[2];
                previous = list.listName;
                if (visit(list)) next = step + 1;
            });
    });
}

hxResult_t Entry::_getDataAll(std::vector<st_BllData>& lists) {
    return walkLists([&](const st_BllData& list) {
        lists.push_back(list);
        return true;
    });
}

hxResult_t Entry::_getData(const std::string& name, st_BllData& data) {
    bool found = false;
    hxResult_t res = walkLists([&](const st_BllData& list) {
        found = list.listName == name;
        if (found) data = list;
        return !found;
    });
    if (res.code == 0 && !found) return fail(kNotFoundCode, __LINE__, "Authentication List");
    return res;
}

hxResult_t Entry::_setValues(st_BllData& data) {
    hxResult_t res = checkName(data.listName);
    if (res.code != 0) return res;
    return Mib::_setValues(data);
}

// Methods the body left out keep what the list holds; a new list starts with none.
hxResult_t Entry::authenticationList_createNewLogin(const st_BllData& data) {
    st_BllData stored;
    hxResult_t res = _getData(data.listName, stored);
    if (res.code != 0 && res.code != kNotFoundCode) return res;
    int st_BllData::*const methods[] = {&st_BllData::method1, &st_BllData::method2, &st_BllData::method3};
    int codes[3];
    for (size_t i = 0; i < 3; ++i) codes[i] = (data.mask & kMethodBits[i]) != 0 ? data.*methods[i] : stored.*methods[i];
    return hxRpcCall(
        result("Authentication List"), USERACCOUNTING_PROG, rpcUARoutine,
        [&](CLIENT* c) {
            return rpc_ua_create_apl_1(const_cast<char*>(data.listName.c_str()), static_cast<rpcUaMethod>(codes[0]),
                                       static_cast<rpcUaMethod>(codes[1]), static_cast<rpcUaMethod>(codes[2]), c);
        },
        hxReplyIsStatus, 284, hxNoCopy);
}

hxResult_t Entry::http_DELETE(uriParameters p, request_rec* r) {
    if (p[1].empty()) return fail(280, __LINE__);
    return Mib::http_DELETE(p, r);
}

hxResult_t Entry::_delete(const std::string& name) {
    hxResult_t res = checkName(name);
    if (res.code != 0) return res;
    return authenticationList_deleteLogin(name);
}

hxResult_t Entry::authenticationList_deleteLogin(const std::string& name) {
    return hxRpcCall(
        result("Authentication List"), USERACCOUNTING_PROG, rpcUARoutine,
        [&](CLIENT* c) { return rpc_ua_delete_apl_1(const_cast<char*>(name.c_str()), c); }, hxReplyIsStatus, 283,
        hxNoCopy);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
