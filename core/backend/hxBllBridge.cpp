// Bridge daemon wrappers: ACL names, types and rules; MAC table counters and bridge ports.
#include <algorithm>
#include <utility>

#include "hxBll.h"
#include "hxRpcCall.h"
#include "hxRpcClient.h"

namespace hxBll {

namespace acl {

// Module name given to every ACL wrapper's result below.
const char* const sHxModuleName = "BLL ACL";

// ACL calls use a group client built by hxGroupClient, while the vxBridge wrappers use their own
// static handle in rpcVxBridgeRoutine. Both reach the same bridge program through separate
// handles.
CLIENT* rpcVxbridgeRoutine() {
    return hxGroupClient<rpcVxbridgeRoutine>(BRIDGE_PROG);
}

// The name's leading decimal number picks the range, and `type` is left unchanged when the result
// is 183. For example, "150abc" gives 150, which is the 100-199 type. "abc" or "0" gives 0, and
// "12345" stops at 1234; both of these give 183.
hxResult_t get_IpAclType(std::string name, rpcAclType& type) {
    hxResult_t r = hxResult(sHxModuleName);
    r.detail = "IP ACL Type";
    // The leading digits, 0 when there are none; counting stops once above every range.
    long n = 0;
    // The loop stops once n reaches 1000. Long digit runs therefore cannot overflow, and they
    // still land outside every range.
    for (size_t i = 0; i < name.size() && name[i] >= '0' && name[i] <= '9' && n < 1000; ++i)
        n = n * 10 + (name[i] - '0');
    if (n >= 1 && n <= 99) type = BRIDGE_ACL_TYPE_IP_1_99;
    else if (n >= 100 && n <= 199) type = BRIDGE_ACL_TYPE_IP_100_199;
    else if (n >= 200 && n <= 299) type = BRIDGE_ACL_TYPE_IP_200_299;
    else r.code = 183;
    return r;
}

// Gives text for the daemon's ACL status. Values not listed, such as 17, give "Wrong error code".
std::string errorCodeToString(rpcAclResult code) {
    switch (static_cast<int>(code)) {
    case 0: return "OK";
    case 1: return "ACL exists.";
    case 2: return "ACL error.";
    case 3: return "Max numbers of ACLs per system.";
    case 4: return "Max number of rules per ACL";
    case 5: return "Max number of ACLs per interface.";
    case 6: return "ACL does not exist.";
    case 7: return "Assignment does not exist.";
    case 8: return "Kernel error.";
    case 9: return "Rule does not exist.";
    case 10: return "Rule exists.";
    case 11: return "Condition does not exist.";
    case 12: return "Action does not exist.";
    case 13: return "ACL assigned.";
    case 14: return "ACL name is too long.";
    case 15: return "ACL name wrong symbol.";
    case 16: return "ACL name all digits";
    case 18: return "Error block";
    case 100: return "Profile block";
    default: return "Wrong error code";
    }
}

hxResult_t acl_getAclNameByAclNameRest(std::string restName, std::string& name) {
    // A refusal is a failure: an unchanged (empty) name must not pass for the ACL's.
    return hxRpcCall(
        hxResult(sHxModuleName), BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) { return rpc_acl_get_name_by_namer_rest_1(const_cast<char*>(restName.c_str()), c); },
        [](const rpcResultAclNameType* reply) { return static_cast<int>(reply->result); }, 193,
        [&](const rpcResultAclNameType* reply) { name = yrpc::textOfField(reply->name); });
}

// Frees whatever XDR data the last successful copy put in `list`. Copy and assignment are deleted,
// so only one object frees a given list.
AclRules::~AclRules() { xdr_free(reinterpret_cast<xdrproc_t>(xdr_rpcResultAclRulesList), reinterpret_cast<char*>(&list)); }

hxResult_t acl_getAllRulesForAcl(std::string name, AclRules& rules) {
    hxResult_t r = hxResult(sHxModuleName);
    r.detail = "ACL rules";
    bool copied = false;
    // The stub's reply is deep-copied with hxXdrCopy rather than kept, since the next stub call
    // replaces it.
    r = hxRpcCall(
        r, BRIDGE_PROG, rpcVxbridgeRoutine,
        [&](CLIENT* c) { return rpc_acl_get_rules_1(const_cast<char*>(name.c_str()), c); },
        [](const rpcResultAclRulesList* reply) { return static_cast<int>(reply->result); }, 182,
        [&](rpcResultAclRulesList* reply) {
            rpcResultAclRulesList copy{};
            copied = hxXdrCopy(reinterpret_cast<xdrproc_t>(xdr_rpcResultAclRulesList), reply, &copy);
            // After the swap, `copy` holds the caller's previous rules, so the free below releases
            // the old list. If the copy failed, it releases whatever was partly copied instead.
            if (copied) std::swap(rules.list, copy);
            xdr_free(reinterpret_cast<xdrproc_t>(xdr_rpcResultAclRulesList), reinterpret_cast<char*>(&copy));
        });
    // A reply that was accepted but could not be copied is also reported as 182, so `rules` is
    // never taken as filled when it was not.
    if (r.code == 0 && !copied) r.code = 182;
    return r;
}

}  // namespace acl

namespace vxBridge {

const char* const sHxModuleName = "BLL vxBridge";

CLIENT* rpcVxBridgeRoutine() {
    // Function-local static: the handle is built on the first call and shared by every later call.
    static yrpc::Handle handle(BRIDGE_PROG);
    return handle.get();
}

hxResult_t getMacTableInfo(macTableInfo_t& info) {
    return hxRpcCall(
        hxResult(sHxModuleName), BRIDGE_PROG, rpcVxBridgeRoutine, [](CLIENT* c) { return vxmac_table_get_count_1(c); },
        [](const rpcMacCount* reply) { return static_cast<int>(reply->result); }, 160,
        [&](const rpcMacCount* reply) {
            // Slot order is fixed for callers: counter3, dynamicEntries, counter2, size.
            info[0] = reply->counter3;
            info[1] = reply->dynamicEntries;
            info[2] = reply->counter2;
            info[3] = reply->size;
        });
}

// `mac` needs room for 6 bytes and is written only when the network read succeeds.
hxResult_t getDeviceMacAddress(unsigned char* mac) {
    rpcNetworkInfo info{};
    hxResult_t r = network::getNetwork(info);
    if (r.code == 0) std::copy(info.macAddress, info.macAddress + 6, mac);
    return r;
}

hxResult_t getBridgePorts(std::set<std::string>& names) {
    hxResult_t r = hxResult(sHxModuleName);
    // Walks the interface list by position, up to 5000 entries. Ethernet, other-Ethernet and LAG
    // names go into the set, and duplicates collapse.
    for (unsigned position = 0; position < 5000; ++position) {
        unsigned id = 0;
        std::string name;
        rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
        r = interfaces::get_NextInterface(position, id, name, type);
        // 135 marks the end of the list, so it is turned into a fresh success result. Any other
        // failure is returned as is, with the names found so far left in the set.
        if (r.code == 135) return hxResult(sHxModuleName);
        if (r.code != 0) return r;
        if (type == RPC_IFC_TYPE_ETHERNET || type == RPC_IFC_TYPE_ETHERNET_OTHER || type == RPC_IFC_TYPE_LAG)
            names.insert(name);
    }
    return r;
}

}  // namespace vxBridge

}  // namespace hxBll
