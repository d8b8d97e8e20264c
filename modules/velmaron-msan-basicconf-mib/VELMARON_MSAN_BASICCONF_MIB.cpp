// VELMARON-MSAN-BASICCONF-MIB: the module entry and the group router.
#include "VELMARON_MSAN_BASICCONF_MIB.h"

#include <iterator>

#include "hxMain.h"

namespace VELMARON_MSAN_BASICCONF_MIB {

// The outer module's name, handed to mibModuleEntry as the display name for the module's answers.
const char* const sHxModuleName = "VELMARON_MSAN_BASICCONF_MIB";

namespace {
constexpr const char* kTopContainer = "VELMARON-MSAN-BASICCONF-MIB";
// Both spellings of the module member, with and without the trailing colon, go to writeWrapped
// together with their count.
constexpr const char* kWrappers[] = {"VELMARON-MSAN-BASICCONF-MIB:", "VELMARON-MSAN-BASICCONF-MIB"};
}  // namespace

// Data and operations URLs are served alike.
hxResult_t VELMARON_MSAN_BASICCONF_MIB_(uriParameters params, restconfChildResource, request_rec* r) {
    // The child resource kind is ignored, so data and operations URLs reach the same entry; it
    // gets the top container, the bare-module handler and the group router.
    return hxNode::mibModuleEntry(params, r, kTopContainer, sHxModuleName, VELMARON_MSAN_BASICCONF_MIB_all,
                                  VELMARON_MSAN_BASICCONF_MIB2::velmaronMsanBasicconfMib);
}

hxResult_t VELMARON_MSAN_BASICCONF_MIB_all(uriParameters& p, request_rec* r) {
    // The lambda captures p and r by reference, so it is valid only while this call runs.
    return hxNode::writeWrapped(r, std::begin(kWrappers), std::size(kWrappers),
                                [&](rapidjson::Value& value, hxNode::Allocator& a) {
                                    return VELMARON_MSAN_BASICCONF_MIB2::velmaronMsanBasicconfMib_all(p, value, a, r);
                                });
}

namespace VELMARON_MSAN_BASICCONF_MIB2 {

// The inner namespace's name, which routeByName gets for its answers.
const char* const sHxModuleName = "VELMARON_MSAN_BASICCONF_MIB2";

namespace {

// The group or table name, and after a "/" the rest; anything else after the name is dropped.
const hxNode::Expression kGroupLevel = {"([a-zA-Z0-9\\-]+)(\\/(.+))?", {1, 3}, 2};

// The empty name is the top container with nothing after it; tables go to their list-level handler
// and groups to their http_methods.
const hxNode::NodeRoute kNodes[] = {
    {"", http_methods},
    {"aclMacRuleTable", aclMacRuleTable::aclMacRuleTable_},
    {"aclMacTable", aclMacTable::aclMacTable_},
    {"aclRuleTable", aclRuleTable::aclRuleTable_},
    {"aclTable", aclTable::aclTable_},
    {"agentAuthenticationGroup", agentAuthenticationGroup::http_methods},
    {"agentNetworkConfigGroup", agentNetworkConfigGroup::http_methods},
    {"agentSerialGroup", agentSerialGroup::http_methods},
    {"agentSnmpCommunityConfigTable", agentSnmpCommunityConfigTable::agentSnmpCommunityConfigTable_},
    {"agentSnmpTrapReceiverConfigTable", agentSnmpTrapReceiverConfigTable::agentSnmpTrapReceiverConfigTable_},
    {"agentSntpClient", agentSntpClient::http_methods},
    {"agentSntpClientUcastServerTable", agentSntpClientUcastServerTable::agentSntpClientUcastServerTable_},
    {"agentSntpClientUnicast", agentSntpClientUnicast::http_methods},
    {"agentUserConfigTable", agentUserConfigTable::agentUserConfigTable_},
};

}  // namespace

hxResult_t velmaronMsanBasicconfMib(uriParameters in, request_rec* r) {
    // The URL parameters are split by kGroupLevel, and the name is looked up among the kNodes
    // entries, whose count is passed alongside.
    return hxNode::routeByName(in, r, kGroupLevel, kNodes, std::size(kNodes), sHxModuleName);
}

// The whole module is the management network group, leaf and query included.
hxResult_t velmaronMsanBasicconfMib_all(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a,
                                        request_rec* r) {
    // The group is filled in its own object first, so a failed GET leaves the caller's value as it
    // was.
    rapidjson::Value group(rapidjson::kObjectType);
    hxResult_t res = agentNetworkConfigGroup::http_GET(p, group, a, r);
    if (res.code != 0) return res;
    // SetObject would discard existing members, so it runs only on a value that is not already an
    // object.
    if (!value.IsObject()) value.SetObject();
    // std::end(...)[-1] is the last of the group's wrappers, used as the member name; StringRef
    // does not copy it, and AddMember moves group, leaving it null.
    value.AddMember(rapidjson::StringRef(std::end(agentNetworkConfigGroup::kWrappers)[-1]), group, a);
    return res;
}

// The top container answers exactly as the management network group does.
hxResult_t http_methods(uriParameters p, request_rec* r) { return agentNetworkConfigGroup::http_methods(p, r); }

}  // namespace VELMARON_MSAN_BASICCONF_MIB2
}  // namespace VELMARON_MSAN_BASICCONF_MIB
