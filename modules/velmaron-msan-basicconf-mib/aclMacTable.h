// The MAC access lists of VELMARON-MSAN-BASICCONF-MIB (aclLists.h).
#pragma once

#include <string>

#include "aclLists.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

// MAC access lists: type 0, named freely; the bridge judges the name.
struct aclMacLists {
    static constexpr const char* kTableName = "aclMacTable";
    static constexpr const char* kEntryName = "aclMacEntry";
    static constexpr const char* kDisplayName = "ACL MAC";
    static constexpr const char* kKeyName = "aclMacName";
    static constexpr bool kKeyShownAsNumber = false;  // the GET shows the name as its text
    static constexpr const char* kUsageName = "aclMacUsage";
    static constexpr int kReadCode = 47;
    static bool holds(rpcAclType type);
    static hxResult_t typeToCreate(const std::string& name, rpcAclType& type);
    static hxNode::Leaf<aclListData> keyLeaf();
};

class aclMacTable {
public:
    static constexpr const char* sHxModuleName = "aclMacTable";
    using aclMacEntry = aclListEntry<aclMacLists>;
    static hxResult_t aclMacTable_(uriParameters p, request_rec* r);
};

extern template class aclListEntry<aclMacLists>;

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
