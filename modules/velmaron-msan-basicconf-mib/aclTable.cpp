// The IP and MAC access list tables: one entry class, two parameter sets.
#include "aclTable.h"

#include <cstdint>

#include "hxBll.h"
#include "hxJson.h"
#include "hxRpcCall.h"

namespace VELMARON_MSAN_BASICCONF_MIB {
namespace VELMARON_MSAN_BASICCONF_MIB2 {

namespace {

// The bridge's reason for a refused create or delete, for the error's info.
const auto kAclReason = [](const rpcAclResult* reply) { return hxBll::acl::errorCodeToString(*reply); };

// A number as a list is named by it: digits only, no leading zero.
bool plainNumber(const std::string& name) {
    if (name.empty() || name[0] == '0') return false;
    for (char c : name)
        if (c < '0' || c > '9') return false;
    return true;
}

// An IP list's number: the leading digits of its name (none: 0). A bridge name holds at most
// 16 characters, far within 64 bits.
void renderIndex(const aclListData& data, rapidjson::Value& value, hxNode::Allocator&) {
    int64_t number = 0;
    for (size_t i = 0; i < data.name.size() && i < 18 && data.name[i] >= '0' && data.name[i] <= '9'; ++i)
        number = number * 10 + (data.name[i] - '0');
    value.SetInt64(number);
}

}  // namespace

// ---- the two parameter sets ----------------------------------------------------------------

bool aclIpLists::holds(rpcAclType type) {
    return type == BRIDGE_ACL_TYPE_IP_1_99 || type == BRIDGE_ACL_TYPE_IP_100_199 || type == BRIDGE_ACL_TYPE_IP_200_299;
}

hxResult_t aclIpLists::typeToCreate(const std::string& name, rpcAclType& type) {
    hxResult_t res = hxBll::acl::get_IpAclType(name, type);
    if (res.code == 0 && !plainNumber(name)) res.code = 183;
    return res;
}

hxNode::Leaf<aclListData> aclIpLists::keyLeaf() { return hxNode::computed(kKeyName, renderIndex); }

bool aclMacLists::holds(rpcAclType type) { return type == BRIDGE_ACL_TYPE_MAC; }

hxResult_t aclMacLists::typeToCreate(const std::string&, rpcAclType& type) {
    type = BRIDGE_ACL_TYPE_MAC;
    return hxResult(kDisplayName);
}

hxNode::Leaf<aclListData> aclMacLists::keyLeaf() {
    return hxNode::mib::leaf(kKeyName, &aclListData::name, "ACL MAC Name");
}

// ---- the tables ------------------------------------------------------------------------------

hxResult_t aclTable::aclTable_(uriParameters p, request_rec* r) { return aclEntry::listLevel(p, r); }

hxResult_t aclMacTable::aclMacTable_(uriParameters p, request_rec* r) { return aclMacEntry::listLevel(p, r); }

// ---- the entry class -----------------------------------------------------------------------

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
    static yrpc::Handle handle(BRIDGE_PROG);
    return handle.get();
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
            // Elements without the name are passed over.
            if (!element.IsObject()) return Base::fail(21, __LINE__);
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

template class aclListEntry<aclIpLists>;
template class aclListEntry<aclMacLists>;

}  // namespace VELMARON_MSAN_BASICCONF_MIB2
}  // namespace VELMARON_MSAN_BASICCONF_MIB
