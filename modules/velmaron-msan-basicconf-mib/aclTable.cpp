// The IP access list table: its parameter set.
#include "aclTable.h"

#include <cstdint>

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

namespace {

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

bool aclIpLists::holds(rpcAclType type) {
    return type == BRIDGE_ACL_TYPE_IP_1_99 || type == BRIDGE_ACL_TYPE_IP_100_199 || type == BRIDGE_ACL_TYPE_IP_200_299;
}

hxResult_t aclIpLists::typeToCreate(const std::string& name, rpcAclType& type) {
    hxResult_t res = hxBll::acl::get_IpAclType(name, type);
    if (res.code == 0 && !plainNumber(name)) res.code = 183;
    return res;
}

// Shown as the list's number; a body names a list by its text, as a DELETE's body does.
hxNode::Leaf<aclListData> aclIpLists::keyLeaf() {
    hxNode::Leaf<aclListData> leaf = hxNode::keyLeaf(kKeyName, &aclListData::name);
    leaf.render = renderIndex;
    return leaf;
}

hxResult_t aclTable::aclTable_(uriParameters p, request_rec* r) { return aclEntry::listLevel(p, r); }

template class aclListEntry<aclIpLists>;

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
