// The MIB example's classes: only their variation points.
#include "example_mib.h"

#include <iterator>

#include "acs.h"
#include "hxRpcCall.h"
#include "useraccounting.h"

using hxNode::Leaf;

namespace example_mib {

// Routes a request to one of these two handlers by the node named under the module; the table is
// static, so it is built on first use and shared by every call.
hxResult_t example_mib_(uriParameters params, restconfChildResource, request_rec* r) {
    static const hxNode::NodeRoute kNodes[] = {
        {"exampleUserTable", exampleUserTable::exampleUserTable_},
        {"exampleAcsGroup", exampleAcsGroup::http_methods},
    };
    return hxNode::routeByName(params, r, hxNode::kRouterLevel, kNodes, std::size(kNodes), "example-mib");
}

// ---- exampleUserTable -----------------------------------------------------------------

hxResult_t exampleUserTable::exampleUserTable_(uriParameters p, request_rec* r) {
    // The table level has no handler of its own: every request under it, keyed or not, goes to the
    // entry class's list level.
    return exampleUserEntry::listLevel(p, r);
}

// One client handle for the user accounting program, made on the first call and handed to every
// RPC below for the life of the process.
CLIENT* exampleUserTable::exampleUserEntry::rpcUARoutine() {
    static yrpc::Handle handle(USERACCOUNTING_PROG);
    return handle.get();
}

// The leaf table is built once. Each leaf binds a JSON name to a st_BllData field and a display
// name, and readWrite is mapped as a truth value.
const std::vector<Leaf<exampleUserTable::exampleUserEntry::st_BllData>>& exampleUserTable::exampleUserEntry::leaves() {
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::mib::leaf("exampleUserName", &st_BllData::name, "User Name"),
        hxNode::mib::truthValue("exampleUserReadWrite", &st_BllData::readWrite, "Read Write"),
        hxNode::mib::leaf("exampleUserAuthList", &st_BllData::authList, "Authentication List"),
    };
    return table;
}

// Walks the daemon's user records using the cursor that each record carries: every reply fills one
// user and gives the cursor of the next. With a name, only that user is kept, and its record marks
// itself as the last one read by setting the next cursor to -1.
hxResult_t exampleUserTable::exampleUserEntry::readUsers(const std::string& name, std::vector<st_BllData>& users) {
    return hxNode::walkCursor(sHxModuleName, [&](int cursor, int& next) {
        return hxRpcCall(
            result("User Data"), USERACCOUNTING_PROG, rpcUARoutine,
            [&](CLIENT* c) { return rpc_ua_get_user_data_1(cursor, c); },
            hxReplyCode, 0,
            [&](const rpcUaUserDataResult* reply) {
                // A refused index is past the last user.
                if (reply->code != RPC_UA_OK) return;
                st_BllData user;
                // The record's fixed text fields become strings, and accessMode goes into
                // readWrite as it is.
                user.name = yrpc::textOfField(reply->userName);
                user.readWrite = reply->accessMode;
                user.authList = yrpc::textOfField(reply->aplName);
                next = user.name == name ? -1 : reply->nextIndex;
                if (name.empty() || user.name == name) users.push_back(user);
            });
    });
}

hxResult_t exampleUserTable::exampleUserEntry::_getDataAll(std::vector<st_BllData>& users) {
    // An empty name keeps every user the walk visits.
    return readUsers("", users);
}

// A keyed read is the same walk narrowed to one name. A failed walk is returned unchanged, and an
// empty result means there is no such user, refused with kNotFoundCode.
hxResult_t exampleUserTable::exampleUserEntry::_getData(const std::string& name, st_BllData& data) {
    std::vector<st_BllData> users;
    hxResult_t res = readUsers(name, users);
    if (res.code != 0) return res;
    if (users.empty()) return fail(kNotFoundCode, __LINE__, "User Name");
    // Only a user whose name matches is pushed, so the front is the named user.
    data = users.front();
    return res;
}

// ---- exampleAcsGroup ------------------------------------------------------------------

CLIENT* exampleAcsGroup::rpcAcsRoutine() {
    // The same one-handle pattern as the user table, here for the ACS program.
    static yrpc::Handle handle(ACS_PROG);
    return handle.get();
}

const std::vector<Leaf<exampleAcsGroup::st_BllData>>& exampleAcsGroup::leaves() {
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::mib::truthValue("exampleAcsEnable", &st_BllData::enabled, "ACS Enable", setAcsEnable),
        hxNode::mib::writable("exampleAcsUrl", &st_BllData::url, "ACS URL", setAcsUrl),
    };
    return table;
}

hxResult_t exampleAcsGroup::_getData(st_BllData& data) {
    // One RPC fills both leaves. The status reader gives 0 for every reply, so the reply's content
    // is never taken as a refusal here.
    return hxRpcCall(
        result("ACS Info"), ACS_PROG, rpcAcsRoutine, [](CLIENT* c) { return rpc_acs_get_current_info_1(c); },
        [](const rpcAcsInfoWS*) { return 0; }, 160,
        [&](const rpcAcsInfoWS* reply) {
            data.enabled = reply->enabled;
            data.url = yrpc::textOfField(reply->url);
        });
}

hxResult_t exampleAcsGroup::setAcsEnable(const st_BllData& data) {
    // The daemon has separate enable and disable calls, so the bool picks which one to make. The
    // reply is a bare status, and nothing is copied back.
    return hxRpcCall(
        result("ACS Enable"), ACS_PROG, rpcAcsRoutine,
        [&](CLIENT* c) { return data.enabled ? rpc_acs_enable_1(c) : rpc_acs_disable_1(c); },
        hxReplyIsStatus, 161, hxNoCopy);
}

hxResult_t exampleAcsGroup::setAcsUrl(const st_BllData& data) {
    // The RPC stub takes a non-const char*, hence the cast. data is held by reference for the
    // whole hxRpcCall, so the pointer stays valid while it is used.
    return hxRpcCall(
        result("ACS URL"), ACS_PROG, rpcAcsRoutine,
        [&](CLIENT* c) { return rpc_acs_set_url_1(const_cast<char*>(data.url.c_str()), c); },
        hxReplyIsStatus, 161, hxNoCopy);
}

}  // namespace example_mib
