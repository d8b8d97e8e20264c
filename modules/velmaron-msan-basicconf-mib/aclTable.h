// The IP and MAC access lists of VELMARON-MSAN-BASICCONF-MIB, both kept by the bridge daemon.
//
// One entry class serves both tables; each table's parameter set gives its type filter, leaf
// names, codes and display names. GET shows the lists of the table's type in the bridge's
// order, each with its usage (1: applied to an interface, 2: not). POST creates the URL's list
// and reads no body. DELETE removes the URL's list, or the lists that a body object or array
// of objects names; the whole body is checked before the first list goes. A write acts only
// on a list of the table's own type.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <rpc/rpc.h>

#include "agentNetworkConfigGroup.h"
#include "bridge.h"
#include "hxNodeMib.h"

namespace VELMARON_MSAN_BASICCONF_MIB {
namespace VELMARON_MSAN_BASICCONF_MIB2 {

// One access list as the tables show it.
struct aclListData {
    std::string name;    // the key: the list's name as the bridge holds it
    bool usage = false;  // applied to at least one interface
    uint32_t mask = 0;   // no leaf is written from a body
};

// IP access lists: types 1 to 3, named by their number.
struct aclIpLists {
    static constexpr const char* kTableName = "aclTable";
    static constexpr const char* kEntryName = "aclEntry";
    static constexpr const char* kDisplayName = "ACL";
    static constexpr const char* kKeyName = "aclIndex";
    static constexpr const char* kUsageName = "aclUsage";
    static constexpr int kReadCode = 182;
    static bool holds(rpcAclType type);
    // The type a new list of this name gets. Only a number 1 to 299 written plainly names a
    // list ("5abc" or "05" would stand beside "5" and show as it); the type wrapper's result
    // is the creation's.
    static hxResult_t typeToCreate(const std::string& name, rpcAclType& type);
    static hxNode::Leaf<aclListData> keyLeaf();
};

// MAC access lists: type 0, named freely; the bridge judges the name.
struct aclMacLists {
    static constexpr const char* kTableName = "aclMacTable";
    static constexpr const char* kEntryName = "aclMacEntry";
    static constexpr const char* kDisplayName = "ACL MAC";
    static constexpr const char* kKeyName = "aclMacName";
    static constexpr const char* kUsageName = "aclMacUsage";
    static constexpr int kReadCode = 47;
    static bool holds(rpcAclType type);
    static hxResult_t typeToCreate(const std::string& name, rpcAclType& type);
    static hxNode::Leaf<aclListData> keyLeaf();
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

    static CLIENT* rpcVxbridgeRoutine();

private:
    // The names of the bridge's lists of this table's type, in the bridge's order.
    static hxResult_t readLists(const std::function<void(const std::string&)>& visit);
};

class aclTable {
public:
    static constexpr const char* sHxModuleName = "aclTable";
    using aclEntry = aclListEntry<aclIpLists>;
    static hxResult_t aclTable_(uriParameters p, request_rec* r);
};

class aclMacTable {
public:
    static constexpr const char* sHxModuleName = "aclMacTable";
    using aclMacEntry = aclListEntry<aclMacLists>;
    static hxResult_t aclMacTable_(uriParameters p, request_rec* r);
};

extern template class aclListEntry<aclIpLists>;
extern template class aclListEntry<aclMacLists>;

}  // namespace VELMARON_MSAN_BASICCONF_MIB2
}  // namespace VELMARON_MSAN_BASICCONF_MIB
