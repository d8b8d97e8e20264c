// What the IP and MAC access list tables of VELMARON-MSAN-BASICCONF-MIB share: both lists are
// kept by the bridge daemon and served by one entry class.
//
// Each table's parameter set gives its type filter, leaf names, codes and display names. GET
// shows the lists of the table's type in the bridge's order, each with its usage (1: applied
// to an interface, 2: not). POST creates the URL's list and reads no body. DELETE removes the
// URL's list, or the lists that a body object or array of objects names; the whole body is
// checked before the first list goes. A write acts only on a list of the table's own type.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "bridge.h"
#include "hxBll.h"
#include "hxJson.h"
#include "hxNodeMib.h"
#include "hxRpcCall.h"
#include "moduleWrappers.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

// One access list as the tables show it.
struct aclListData {
    std::string name;    // the key: the list's name as the bridge holds it
    bool usage = false;  // applied to at least one interface
    uint32_t mask = 0;   // no leaf is written from a body
};

template <class P>
class aclListEntry : public hxNode::Mib<aclListEntry<P>> {
    using Base = hxNode::Mib<aclListEntry<P>>;

public:
    static constexpr const char* sHxModuleName = P::kDisplayName;
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
    static constexpr const hxNode::Expression& kExpression = hxNode::kNameListLevel;
    static constexpr const char* kEntryName = P::kEntryName;
    static constexpr const char* kKeyName = P::kKeyName;
    static constexpr const char* kWrappers[] = {kModuleMember, kModuleName, P::kTableName};
    static constexpr int kEndCode = 180;
    static constexpr int kMissingKeyCode = 184;
    // A name that is no list of the table answers an empty list.
    static constexpr hxNode::KeyedGet kKeyedGet = hxNode::KeyedGet::FilterList;

    using st_BllData = aclListData;
    static constexpr auto kKeyField = &st_BllData::name;

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getNext(const std::string& previous, std::string& next);
    // A listed list's usage; the template has put its name in.
    static hxResult_t _getData(const std::string& name, st_BllData& data);
    static hxResult_t _getUsage(const std::string& name, bool& usage);
    static hxResult_t _createNew(st_BllData& data);
    static hxResult_t _delete(const std::string& name);

    // POST creates the URL's list; a body is not read. (PATCH is not served.)
    static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r);
    // The URL's list, or every list the body names, each body element checked first.
    static hxResult_t http_DELETE(uriParameters p, request_rec* r);
    // A keyed DELETE's body key as the GET shows it (an IP list's number), or as its text.
    static hxResult_t parseBodyKey(st_BllData& data, rapidjson::Value& body);

    static CLIENT* rpcVxbridgeRoutine();

private:
    // The names of the bridge's lists of this table's type, in the bridge's order.
    static hxResult_t readLists(const std::function<void(const std::string&)>& visit);
};

// The bridge's reason for a refused create or delete, for the error's info.
inline const auto kAclReason = [](const rpcAclResult* reply) { return hxBll::acl::errorCodeToString(*reply); };

template <class P>
const std::vector<hxNode::Leaf<aclListData>>& aclListEntry<P>::leaves() {
    static const std::vector<hxNode::Leaf<aclListData>> table = {
        P::keyLeaf(),
        hxNode::mib::truthValue(P::kUsageName, &aclListData::usage, "Usage"),
    };
    return table;
}

template <class P>
CLIENT* aclListEntry<P>::rpcVxbridgeRoutine() {
    return Base::template programClient<BRIDGE_PROG>();
}

template <class P>
hxResult_t aclListEntry<P>::readLists(const std::function<void(const std::string&)>& visit) {
    return hxRpcCall(
        Base::result(), BRIDGE_PROG, rpcVxbridgeRoutine, [](CLIENT* c) { return rpc_acl_get_acl_all_1(c); },
        [](const rpcResultAclInfoList* reply) { return static_cast<int>(reply->result); }, P::kReadCode,
        [&](const rpcResultAclInfoList* reply) {
            for (u_int i = 0; i < reply->acls.acls_len; ++i) {
                const rpcAclInfo& acl = reply->acls.acls_val[i];
                if (P::holds(acl.type)) visit(yrpc::textOfField(acl.name));
            }
        });
}

// The bridge answers all its lists at once: the walk's first step reads them, the later steps
// go through that reading. A walk runs on its request's thread, so the reading is the thread's.
template <class P>
hxResult_t aclListEntry<P>::_getNext(const std::string& previous, std::string& next) {
    thread_local std::vector<std::string> names;
    thread_local size_t position = 0;
    if (previous.empty()) {
        names.clear();
        position = 0;
        // A list without a name cannot be addressed, and as a previous key it would restart the walk.
        hxResult_t res = readLists([&](const std::string& name) {
            if (!name.empty()) names.push_back(name);
        });
        if (res.code != 0) return res;
    } else if (position < names.size() && names[position] == previous) {
        ++position;
    } else {
        position = names.size();
    }
    hxResult_t res = Base::result();
    if (position < names.size()) {
        next = names[position];
    } else {
        names.clear();
        res.code = kEndCode;
    }
    return res;
}

template <class P>
hxResult_t aclListEntry<P>::_getData(const std::string& name, st_BllData& data) {
    return _getUsage(name, data.usage);
}

template <class P>
hxResult_t aclListEntry<P>::_getUsage(const std::string& name, bool& usage) {
    return hxRpcCall(
        Base::result(), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) { return rpc_acl_is_applied_on_intf_1(const_cast<char*>(name.c_str()), c); },
        [](const rpcAclAppliedResult* reply) { return static_cast<int>(reply->result); }, P::kReadCode,
        [&](const rpcAclAppliedResult* reply) { usage = reply->applied; });
}

template <class P>
hxResult_t aclListEntry<P>::http_POST_PATCH(bool, uriParameters p, request_rec*) {
    st_BllData data{};
    if (p[1].empty()) return Base::fail(kMissingKeyCode, __LINE__, kKeyName);
    data.name = p[1];
    return _createNew(data);
}

template <class P>
hxResult_t aclListEntry<P>::_createNew(st_BllData& data) {
    rpcAclType type = BRIDGE_ACL_TYPE_MAC;
    hxResult_t res = P::typeToCreate(data.name, type);
    if (res.code != 0) return res;
    return hxRpcCallWithText(
        res, BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) { return rpc_acl_create_1(const_cast<char*>(data.name.c_str()), type, c); }, hxReplyIsStatus,
        kAclReason, 186, hxNoCopy);
}

// Only a list of this table's type: a name of the other table's, or of none, deletes nothing.
template <class P>
hxResult_t aclListEntry<P>::_delete(const std::string& name) {
    bool listed = false;
    hxResult_t res = readLists([&](const std::string& listName) { listed = listed || listName == name; });
    if (res.code != 0) return res;
    if (!listed) {
        res = Base::fail(187, __LINE__);
        res.info = hxBll::acl::errorCodeToString(BRIDGE_ACL_NOT_EXISTS);
        return res;
    }
    return hxRpcCallWithText(
        res, BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) { return rpc_acl_delete_1(const_cast<char*>(name.c_str()), c); }, hxReplyIsStatus,
        kAclReason, 187, hxNoCopy);
}

template <class P>
hxResult_t aclListEntry<P>::parseBodyKey(st_BllData& data, rapidjson::Value& body) {
    if constexpr (P::kKeyShownAsNumber) {
        const auto member = body.FindMember(kKeyName);
        if (member != body.MemberEnd() && member->value.IsUint()) {
            data.name = std::to_string(member->value.GetUint());
            data.mask = 1u;  // the key is the first leaf
            return Base::result();
        }
    }
    return Base::parseBodyKey(data, body);
}

template <class P>
hxResult_t aclListEntry<P>::http_DELETE(uriParameters p, request_rec* r) {
    if (!p[1].empty() || !p[2].empty()) return Base::http_DELETE(p, r);
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    hxResult_t res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    if (!given) return Base::fail(16, __LINE__);
    // Every name is read before the first list goes: a bad element further on deletes nothing.
    std::vector<std::string> names;
    auto take = [&](rapidjson::Value& object) {
        std::string name;
        int answer = hxJson::checkRead_String(kKeyName, object, name, res, "");
        if (answer == 0) names.push_back(name);
        return answer;
    };
    if (body.IsArray()) {
        for (auto& element : body.GetArray()) {
            // Elements without the name are passed over; one that is no entry is refused.
            if (!element.IsObject()) return Base::fail(21, __LINE__, kEntryName);
            if (take(element) == 1) return res;
        }
    } else if (body.IsObject()) {
        int answer = take(body);
        if (answer == 1) return res;
        if (answer == 2) return Base::fail(20, __LINE__);
    } else {
        return Base::fail(21, __LINE__);
    }
    for (const std::string& name : names) {
        res = _delete(name);
        if (res.code != 0) return res;
    }
    return Base::result();
}

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
