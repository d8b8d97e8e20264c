// The MAC access list table: its parameter set.
#include "aclMacTable.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

// Only MAC-type lists belong to this table.
bool aclMacLists::holds(rpcAclType type) { return type == BRIDGE_ACL_TYPE_MAC; }

hxResult_t aclMacLists::typeToCreate(const std::string&, rpcAclType& type) {
    type = BRIDGE_ACL_TYPE_MAC;
    // No name check here; the bridge judges the name at creation.
    return hxResult(kDisplayName);
}

hxNode::Leaf<aclListData> aclMacLists::keyLeaf() {
    return hxNode::mib::leaf(kKeyName, &aclListData::name, "ACL MAC Name").asKey();
}

hxResult_t aclMacTable::aclMacTable_(uriParameters p, request_rec* r) { return aclMacEntry::listLevel(p, r); }

// Explicit instantiation matching the header's extern template declaration.
template class aclListEntry<aclMacLists>;

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
