// The user table: only its variation points.
#include "agentUserConfigTable.h"

#include <cstring>

#include "hxAuthCache.h"
#include "hxBll.h"
#include "hxRpcCall.h"
#include "useraccounting.h"
#include "userRecord.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

using Entry = agentUserConfigTable::agentUserConfigEntry;

// The table's URL level hands every request to the entry's list level.
hxResult_t agentUserConfigTable::agentUserConfigTable_(uriParameters p, request_rec* r) {
    return Entry::listLevel(p, r);
}

const std::vector<hxNode::Leaf<Entry::st_BllData>>& Entry::leaves() {
    using R = st_BllData;
    // Bodies are read in this order (name, password, access mode, list), and the setters run
    // in it; GET shows the name, the access mode and the list.
    static const std::vector<hxNode::Leaf<R>> table = [] {
        // The name stays whole for the daemon calls; one its record cannot hold is refused.
        hxNode::Leaf<R> name = hxNode::mib::writable("agentUserName", &R::name, "User name");
        // The name must pass isUserName before it is stored; otherwise the leaf fails with
        // badValueCode 27.
        name.fromText = [](R& d, const std::string& text) {
            if (!hxBll::userAccounting::isUserName(text)) return false;
            d.name = text;
            return true;
        };
        name.badValueCode = 27;
        hxNode::Leaf<R> password =
            hxNode::fixedText<&R::password>("agentUserPassword", "", userConfig_setPassword).labelled("Password");
        // Marked secret, so the password is read from bodies but not shown.
        password.secret = true;
        return std::vector<hxNode::Leaf<R>>{
            name,
            password,
            // The daemon keeps a flag, shown as 2 or 1: any other number could not read back.
            hxNode::mib::writable("agentUserAccessMode", &R::accessMode, "Access Mode", userConfig_setAccessMode)
                .within(1, 2, 32),
            // No display: a refused id lookup for the assignment carries no detail.
            hxNode::fixedText<&R::authList>("agentUserAuthenticationListName", "",
                                            userConfig_setAuthenticationListName)
                .labelled("Authentication List Name"),
        };
    }();
    return table;
}

// The same test as the name leaf's fromText, applied to URL keys before any daemon call.
hxResult_t Entry::checkName(const std::string& name) {
    if (!hxBll::userAccounting::isUserName(name)) return fail(27, __LINE__, "User name");
    return result();
}

// Walks the daemon's user records by index through walkCursor. Each record becomes an st_BllData,
// and visit decides whether next moves on to the record's nextIndex; _getData's visit returns
// false once it has its user.
hxResult_t Entry::walkUsers(const std::function<bool(const st_BllData&)>& visit) {
    return hxNode::walkCursor(sHxModuleName, [&](int index, int& next) {
        rpcUaUserDataResult record{};
        hxResult_t res = readUserRecord(index, record);
        if (res.code != 0) return res;
        st_BllData user;
        user.name = yrpc::textOfField(record.userName);
        // The daemon's flag becomes 2 when set and 1 when clear, the two values the access mode
        // leaf accepts.
        user.accessMode = record.accessMode ? 2 : 1;
        // The list name is copied as a fixed-size field; the text is taken out of it only when it
        // is sent.
        std::memcpy(user.authList, record.aplName, sizeof user.authList);
        if (visit(user)) next = record.nextIndex;
        return res;
    });
}

hxResult_t Entry::_getDataAll(std::vector<st_BllData>& users) {
    // The node's own management account is never listed.
    return walkUsers([&](const st_BllData& user) {
        // The walk still reads the internal account; it is skipped only when the list is built.
        if (user.name != hxBll::userAccounting::internal_ZRT_user) users.push_back(user);
        return true;
    });
}

// The user's current values; a user that is not there leaves the record as it was.
hxResult_t Entry::_getData(const std::string& name, st_BllData& data) {
    // A malformed name gets 27 before the daemon is asked.
    hxResult_t res = checkName(name);
    if (res.code != 0) return res;
    return walkUsers([&](const st_BllData& user) {
        if (user.name != name) return true;
        data = user;
        return false;
    });
}

// A name the daemon does not know fails with 281. That is the code _createNew takes as "free to
// add".
hxResult_t Entry::userConfig_getUserIdByName(const std::string& name, unsigned& id) {
    return hxRpcCall(
        result("User ID by name"), USERACCOUNTING_PROG, rpcUARoutine,
        [&](CLIENT* c) { return rpc_ua_get_user_id_by_name_1(const_cast<char*>(name.c_str()), c); }, hxReplyCode, 281,
        [&](const rpcUaIdResult* reply) { id = reply->userId; });
}

// POST: only a name the daemon does not know is added; a lookup without reply is no answer.
hxResult_t Entry::_createNew(st_BllData& data) {
    hxResult_t res = checkName(data.name);
    if (res.code != 0) return res;
    unsigned id = 0;
    // The lookup's code decides: 0 means the user exists (282), 281 means the name is free, and
    // any other failure, such as no reply, is returned as it is, so no add is tried.
    res = userConfig_getUserIdByName(data.name, id);
    if (res.code == 0) return fail(282, __LINE__, "User ID by name");
    if (res.code != 281) return res;
    return userConfig_createNewUserName(data);
}

// Adds the name alone; the password, access mode and list are sent afterwards by their own
// setters, in leaf order.
hxResult_t Entry::userConfig_createNewUserName(const st_BllData& data) {
    return hxRpcCall(
        result("User Name"), USERACCOUNTING_PROG, rpcUARoutine,
        [&](CLIENT* c) { return rpc_ua_add_user_1(const_cast<char*>(data.name.c_str()), c); }, hxReplyCode, 161,
        hxNoCopy);
}

// Each setter looks the id up by name again, so it works on a user that this same POST has just
// added.
hxResult_t Entry::userConfig_setPassword(const st_BllData& data) {
    unsigned id = 0;
    hxResult_t res = userConfig_getUserIdByName(data.name, id);
    if (res.code != 0) return res;
    res = hxRpcCall(
        res, USERACCOUNTING_PROG, rpcUARoutine,
        [&](CLIENT* c) { return rpc_ua_set_password_1(id, const_cast<char*>(data.password), c); }, hxReplyIsStatus,
        161, hxNoCopy);
    // The old password must not open a session any more.
    if (res.code == 0) authenticationRemove(data.name);
    return res;
}

hxResult_t Entry::userConfig_setAccessMode(const st_BllData& data) {
    unsigned id = 0;
    hxResult_t res = userConfig_getUserIdByName(data.name, id);
    if (res.code != 0) return res;
    res = hxRpcCall(
        result("Access Mode"), USERACCOUNTING_PROG, rpcUARoutine,
        [&](CLIENT* c) { return rpc_ua_set_accessmode_1(id, data.accessMode == 2 ? TRUE : FALSE, c); },
        hxReplyIsStatus, 161, hxNoCopy);
    // The cached mode would outlive the change.
    if (res.code == 0) authenticationRemove(data.name);
    return res;
}

hxResult_t Entry::userConfig_setAuthenticationListName(const st_BllData& data) {
    unsigned id = 0;
    // Unlike the other setters, this lookup fails with 161 rather than 281.
    hxResult_t res = hxRpcCall(
        result(), USERACCOUNTING_PROG, rpcUARoutine,
        [&](CLIENT* c) { return rpc_ua_get_user_id_by_name_1(const_cast<char*>(data.name.c_str()), c); }, hxReplyCode,
        161, [&](const rpcUaIdResult* reply) { id = reply->userId; });
    if (res.code != 0) return res;
    // The fixed field becomes a string that ends at its NUL, and that string is sent to the
    // daemon.
    const std::string list = yrpc::textOfField(data.authList);
    return hxRpcCall(
        result("Authentication List Name"), USERACCOUNTING_PROG, rpcUARoutine,
        [&](CLIENT* c) { return rpc_ua_assign_apl_to_user_1(const_cast<char*>(list.c_str()), id, c); },
        hxReplyIsStatus, 161, hxNoCopy);
}

hxResult_t Entry::_delete(const std::string& name) {
    hxResult_t res = checkName(name);
    if (res.code != 0) return res;
    unsigned id = 0;
    // The user must resolve to an id before the delete call; a delete the daemon refuses gives
    // 283.
    res = userConfig_getUserIdByName(name, id);
    if (res.code != 0) return res;
    res = hxRpcCall(
        res, USERACCOUNTING_PROG, rpcUARoutine, [&](CLIENT* c) { return rpc_ua_delete_user_1(id, c); },
        hxReplyIsStatus, 283, hxNoCopy);
    // The deleted user's cached session is dropped so it cannot go on being used.
    if (res.code == 0) authenticationRemove(name);
    return res;
}

hxResult_t Entry::http_POST_PATCH_single(bool post, uriParameters p, bool given, rapidjson::Value& body) {
    // When no body came, an empty object is passed on as if one had been given, so the template
    // goes through its body path with no members and only the URL key.
    if (given) return Mib::http_POST_PATCH_single(post, p, true, body);
    rapidjson::Value empty(rapidjson::kObjectType);
    return Mib::http_POST_PATCH_single(post, p, true, empty);
}

hxResult_t Entry::http_DELETE(uriParameters p, request_rec* r) {
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    // The body is read first, because whether one came decides the route. With no body a DELETE
    // needs the URL key; an array deletes several users; an object deletes one.
    hxResult_t res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    if (!given) {
        if (p[1].empty()) return fail(kMissingKeyCode, __LINE__, kKeyName);
        return Mib::http_DELETE(p, r);
    }
    if (body.IsArray()) return http_DELETE_multiple(p, body);
    return http_DELETE_single(p, body);
}

hxResult_t Entry::readDeleteBody(const uriParameters& p, rapidjson::Value& body, st_BllData& data) {
    // A name in the body wins over the URL key. Otherwise the URL key is used, and with neither
    // the request fails with kMissingKeyCode.
    hxResult_t res = parseAtUrlKey(data, body, p[1]);
    if (res.code != 0) return res;
    if (bodyGave(data, kKeyName)) return res;
    // A body without the name deletes the URL's user; without a key it names none.
    if (p[1].empty()) return fail(kMissingKeyCode, __LINE__, kKeyName);
    data.name = p[1];
    return res;
}

hxResult_t Entry::http_DELETE_single(const uriParameters& p, rapidjson::Value& body) {
    st_BllData data;
    hxResult_t res = readDeleteBody(p, body, data);
    if (res.code != 0) return res;
    return _delete(data.name);
}

hxResult_t Entry::http_DELETE_multiple(const uriParameters& p, rapidjson::Value& array) {
    // The first function only reads an element and deletes nothing; the second deletes the user
    // that the element names.
    return applyCheckedArray(
        array,
        [&](rapidjson::Value& element) {
            st_BllData data;
            return readDeleteBody(p, element, data);
        },
        [&](rapidjson::Value& element) { return http_DELETE_single(p, element); });
}

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
