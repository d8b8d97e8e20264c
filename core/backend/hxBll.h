// Back-end wrappers shared by the node classes: one daemon call (or a few) each, the reply
// copied into the caller's variables, a result naming the wrapper's group. Each group has its
// own client handle; the caller's variables are left as they were on failure.
#pragma once

#include <initializer_list>
#include <set>
#include <string>

#include "acs.h"
#include "bridge.h"
#include "hxResult.h"
#include "interface.h"
#include "network.h"
#include "servprofile.h"
#include "sfp.h"
#include "useraccounting.h"

namespace hxBll {

namespace interfaces {
extern const char* const sHxModuleName;  // "BLL interfaces"
CLIENT* rpcInterfacesClient();

struct slot_port {
    unsigned slot = 0;
    unsigned port = 0;
    unsigned subPort = 0;
    unsigned subSubPort = 0;
};

// The id of the interface `name`, asked on the caller's own handle under the caller's result:
// no reply 30, a daemon status `code` with the status as back-end code.
hxResult_t idOfName(hxResult_t result, CLIENT* (*creator)(), const std::string& name, unsigned& id, int code);
// Position n of the daemon's interface list (from 0); any daemon status is the end (135).
hxResult_t get_NextInterface(unsigned position, unsigned& id, std::string& name, rpcIfcType& type);
// The same step for a walk that keeps only the interfaces of the types `kept`: an interface of
// another type is passed over (137, its id and name still given).
hxResult_t get_NextInterfaceOfTypes(unsigned position, unsigned& id, std::string& name,
                                    std::initializer_list<rpcIfcType> kept);
// The same for a walk that passes over the interfaces of the types `skipped` and keeps all others.
hxResult_t get_NextInterfaceNotOfTypes(unsigned position, unsigned& id, std::string& name,
                                       std::initializer_list<rpcIfcType> skipped);
hxResult_t set_AdminState(unsigned id, int state);
hxResult_t get_AdminState(unsigned id, int& state);
hxResult_t get_Type(unsigned id, rpcIfcType& type);
hxResult_t set_Description(unsigned id, std::string text);
hxResult_t get_Description(unsigned id, std::string& text);
hxResult_t get_InterfaceType(unsigned id, rpcIfcType& type);
hxResult_t get_InterfaceType(std::string name, rpcIfcType& type);
// "slot/port[/sub[/subsub]]"
hxResult_t interface_idToString(unsigned id, std::string& text);
hxResult_t interface_stringToId(std::string name, unsigned& id);
hxResult_t interface_idToSlotport(unsigned id, slot_port& position);
}  // namespace interfaces

namespace acl {
extern const char* const sHxModuleName;  // "BLL ACL"
CLIENT* rpcVxbridgeRoutine();
hxResult_t get_IpAclType(std::string name, rpcAclType& type);
std::string errorCodeToString(rpcAclResult code);
// A refusal of the daemon is 193 with its status as back-end code.
hxResult_t acl_getAclNameByAclNameRest(std::string restName, std::string& name);
// The rules of one ACL as a copy of their own: the stub's result is shared by every thread
// and replaced by its next call. Released with the object.
struct AclRules {
    rpcResultAclRulesList list{};
    AclRules() = default;
    ~AclRules();
    AclRules(const AclRules&) = delete;
    AclRules& operator=(const AclRules&) = delete;
};
hxResult_t acl_getAllRulesForAcl(std::string name, AclRules& rules);
}  // namespace acl

namespace network {
extern const char* const sHxModuleName;  // "BLL Network"
CLIENT* rpcNetworkRoutine();
hxResult_t getNetwork(rpcNetworkInfo& info);
hxResult_t getGetway(rpcNetworkIpResult& gateway);
hxResult_t getDnsServers(rpcNetworkDnsInfo& dns);
hxResult_t setDnsServers(rpcNetworkDnsInfo dns);
hxResult_t setDnsIpAddresses(rpcNetworkDnsInfo dns);
hxResult_t getDomainName(rpcStringResult& domain);
// The name servers, then the domain name; the first failure is the answer.
hxResult_t getNameServers(rpcNetworkDnsInfo& dns, rpcStringResult& domain);
hxResult_t setDomainName(rpcStringResult domain);
hxResult_t sntp_getInfo(rpcSntpInfoWSHost& info);
hxResult_t sntp_update(rpcSntpConfigHost config);
hxResult_t sntp_get(rpcSntpConfigWSHost& config);
hxResult_t snmp_getSnmptrap(rpcSnmpTrapConfig& traps);
// "00:11:AB:CD:EF:01"
void convert_mac_StructToString(const rpcMacAddress mac, std::string& text);
}  // namespace network

namespace acs {
extern const char* const sHxModuleName;  // "BLL ACS"
CLIENT* rpcAcsRoutine();
hxResult_t getCurrentInfo(rpcAcsInfoWS& info);
hxResult_t setAcsUrl(const char* url);
hxResult_t setAcsClientStatus(rpcAcsInfoWS info);
}  // namespace acs

namespace userAccounting {
extern const char* const sHxModuleName;  // "BLL User Accounting"
CLIENT* rpcUARoutine();
// The node's own management account, left out of the user listings (a build setting).
extern const std::string internal_ZRT_user;
hxResult_t getUserData(int index, rpcUaUserDataResult& data);
// What the daemon's user record holds. A longer name or password is refused, never cut: by the
// user table's writes, and at login, where it can name no user.
constexpr size_t kUserNameMax = sizeof(rpcUaUserDataResult::userName) - 1;
constexpr size_t kPasswordMax = sizeof(rpcUaUserDataResult::password) - 1;
// Whether the user table takes `text` as a user name.
inline bool isUserName(const std::string& text) { return text.size() <= kUserNameMax; }
}  // namespace userAccounting

namespace onuEquipment {
extern const char* const sHxModuleName;  // "BLL ONU Equipment"
// "41424344" gives "ABCD"; a pair that is no hexadecimal number gives a zero character.
hxResult_t convertVendorIdToChars(std::string vendorId, std::string& text);
}  // namespace onuEquipment

namespace servProfile {
extern const char* const sHxModuleName;  // "BLL Service Profile"
CLIENT* rpcServiceProfileRoutine();
hxResult_t reconfigureUplinkPorts(std::string profile, unsigned number);
}  // namespace servProfile

namespace sfp {
extern const char* const sHxModuleName;  // "SFP"
CLIENT* rpcSfpRoutine();
hxResult_t getSfpModuleInfo(unsigned ifIndex, rpcSfpModuleInfo& info);
hxResult_t mappingFromIntfToSfpid(unsigned ifIndex, unsigned& sfpId);
}  // namespace sfp

namespace vxBridge {
extern const char* const sHxModuleName;  // "BLL vxBridge"
CLIENT* rpcVxBridgeRoutine();
typedef unsigned macTableInfo_t[4];
hxResult_t getMacTableInfo(macTableInfo_t& info);
hxResult_t getDeviceMacAddress(unsigned char* mac);
// Names of the interfaces of type 0, 6 and 7, added to the set.
hxResult_t getBridgePorts(std::set<std::string>& names);
}  // namespace vxBridge

}  // namespace hxBll

CLIENT* rpcPortsRoutine();
// The ports daemon's board type; asked until it has answered once, 0 until then.
unsigned getBoardType();
