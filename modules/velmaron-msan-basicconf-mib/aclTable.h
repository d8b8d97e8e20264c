// The IP access lists of VELMARON-MSAN-BASICCONF-MIB (aclLists.h).
#pragma once

#include <string>

#include "aclLists.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

// IP access lists: types 1 to 3, named by their number.
struct aclIpLists {
    static constexpr const char* kTableName = "aclTable";
    static constexpr const char* kEntryName = "aclEntry";
    static constexpr const char* kDisplayName = "ACL";
    static constexpr const char* kKeyName = "aclIndex";
    static constexpr bool kKeyShownAsNumber = true;  // the GET shows the name as a number
    static constexpr const char* kUsageName = "aclUsage";
    static constexpr int kReadCode = 182;
    static bool holds(rpcAclType type);
    // The type a new list of this name gets. Only a number 1 to 299 written plainly names a
    // list ("5abc" or "05" would stand beside "5" and show as it); the type wrapper's result
    // is the creation's.
    static hxResult_t typeToCreate(const std::string& name, rpcAclType& type);
    static hxNode::Leaf<aclListData> keyLeaf();
};

class aclTable {
public:
    static constexpr const char* sHxModuleName = "aclTable";
    using aclEntry = aclListEntry<aclIpLists>;
    static hxResult_t aclTable_(uriParameters p, request_rec* r);
};

extern template class aclListEntry<aclIpLists>;

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
