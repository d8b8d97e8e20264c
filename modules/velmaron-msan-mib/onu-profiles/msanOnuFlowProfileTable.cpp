// msanOnuFlowProfileTable: the leaves of an ONU flow profile and its daemon calls.
#include "msanOnuFlowProfileTable.h"

#include <cstring>

#include "hxYang.h"
#include "onuQosProfileCalls.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Entry = msanOnuFlowProfileTable::msanOnuFlowProfileEntry;
using R = Entry::st_BllData;
using hxNode::StatusCode;

namespace {

// Turns each daemon status a create-and-set can answer with into the code the write reports; the
// two in-use statuses both give 50. The whole table goes to onuQosProfiles::createAndSet.
constexpr StatusCode kWriteCodes[] = {
    {ONUQOS_FLOW_MAX_PROFILES, 480},      {ONUQOS_FLOW_RULE_COMBINATION, 481},
    {ONUQOS_FLOW_US_GUARANTEED_ABOVE_PEAK, 482}, {ONUQOS_FLOW_DS_GUARANTEED_ABOVE_PEAK, 483},
    {ONUQOS_FLOW_ACTION_COMBINATION, 484}, {ONUQOS_FLOW_NAME_TOO_LONG, 485},
    {ONUQOS_FLOW_NO_NAME, 41},            {ONUQOS_FLOW_IN_USE, 50},
    {ONUQOS_FLOW_IN_USE_2, 50},           {ONUQOS_FLOW_EXISTS, 49},
    {ONUQOS_FLOW_INVALID_VALUE, 48},
};
// Keeps the seven low mask bits, 0x01 to 0x40, and drops any bit above them before the daemon
// call; for example a mask of 0x85 goes out as 0x05.
constexpr uint32_t kDaemonMask = 0x7F;
// Tied to the size of the daemon's own bitmap, so both Base64 conversions and the copy in
// readVlans cover exactly that array.
constexpr int kVlanOctets = sizeof(rpcOnuFlowProfileRule::vlanBitmap);

// Loads a daemon record: info is kept whole so a later write starts from the stored values, VLAN
// set and types included, and the numbers are mirrored into the signed leaf fields. Both _getData
// and _setDefault fill the entry through it.
void take(R& d, const rpcOnuFlowProfileInfo& info) {
    d.name = yrpc::textOfField(info.name);
    d.info = info;
    d.pcp = info.rule.pcp;
    d.usCdr = static_cast<int>(info.action.usCdr);
    d.usPdr = static_cast<int>(info.action.usPdr);
    d.usFlowPriority = static_cast<int>(info.action.usFlowPriority);
    d.dsFlowPriority = static_cast<int>(info.action.dsFlowPriority);
}

// Encodes every octet of the stored set, zero or not, so the text always stands for the full
// bitmap.
void showVlans(const R& d, rapidjson::Value& v, hxNode::Allocator& a) {
    char text[1000];
    yang::vlan_bitmaskToBase64(reinterpret_cast<const unsigned char*>(d.info.rule.vlanBitmap), kVlanOctets, text,
                               false);
    v = hxNode::jsonText(text, a);
}

// A shorter text fills the set from its start and clears the rest.
bool readVlans(R& d, const std::string& text) {
    unsigned char octets[kVlanOctets];
    int decoded = 0;
    // A text that does not decode returns false before anything is copied, so the stored set stays
    // as it was; the decoded count is not looked at.
    if (yang::vlan_base64ToBitmask(text.c_str(), kVlanOctets, octets, decoded, false) != 0) return false;
    std::memcpy(d.info.rule.vlanBitmap, octets, sizeof octets);
    return true;
}

}  // namespace

const std::vector<hxNode::Leaf<R>>& Entry::leaves() {
    // Built once, on the first call; the VLAN leaf has no plain field, so it is a computed leaf
    // made writable with readVlans as its parser.
    static const std::vector<hxNode::Leaf<R>> table = [] {
        hxNode::Leaf<R> vlans = hxNode::computed("msanOnuFlowProfileMatchUsCVlanIdRange", showVlans);
        vlans.writable = true;
        vlans.fromText = readVlans;
        return std::vector<hxNode::Leaf<R>>{
            hxNode::writable(kKeyName, &R::name),
            vlans,
            hxNode::writable("msanOnuFlowProfileMatchUsCPcp", &R::pcp),
            hxNode::writable("msanOnuFlowProfileUsCdr", &R::usCdr),
            hxNode::writable("msanOnuFlowProfileUsPdr", &R::usPdr),
            hxNode::writable("msanOnuFlowProfileUsFlowPriority", &R::usFlowPriority),
            hxNode::writable("msanOnuFlowProfileDsFlowPriority", &R::dsFlowPriority),
            // Read only: a body's member of this name is passed over.
            hxNode::truthValue("msanOnuFlowProfileUsage", &R::usage),
        };
    }();
    return table;
}

hxResult_t Entry::_setDefault(st_BllData& data) {
    data = st_BllData{};
    // A pcp of -1, no rule or action type and the set operation are what a POST sends for every
    // member its body leaves out.
    data.info.rule.pcp = -1;
    data.info.rule.ruleType = ONUQOS_RULE_TYPE_NONE;
    data.info.action.actionType = ONUQOS_ACTION_TYPE_NONE;
    data.info.action.operation = ONUQOS_OPERATION_SET;
    // Copies those defaults into the leaf fields, so pcp reads -1 and the rates 0 until the body
    // overwrites them.
    take(data, data.info);
    return result();
}

hxResult_t Entry::parseJson(st_BllData& data, rapidjson::Value& body) {
    hxResult_t res = MibProfile::parseJson(data, body);
    // An over-long VLAN set is refused as a body that does not parse, naming nothing.
    if (res.code == 21) res.detail.clear();
    return res;
}

hxResult_t Entry::_getData(const std::string& name, st_BllData& data) {
    return onuQosProfiles::readProfile<Entry>(name, data, rpc_onuflowprofile_get_1,
                                              rpc_onuflowprofile_attached_get_1, take);
}

hxResult_t Entry::_getNext(const std::string& previous, std::string& next) {
    // ONUQOS_FLOW_NO_MORE is the status the list helper takes as the end of the profiles.
    return onuQosProfiles::nextProfile<Entry>(previous, next, ONUQOS_FLOW_NO_MORE, rpc_onuflowprofile_first_get_1,
                                              rpc_onuflowprofile_next_get_1);
}

hxResult_t Entry::_delete(const std::string& name) {
    return onuQosProfiles::deleteProfile<Entry>(name, rpc_onuflowprofile_delete_1);
}

hxResult_t Entry::onuFlowProfile_createAndSet(st_BllData data) {
    // Starts from the stored or default record and writes the leaf fields back over it; a negative
    // rate or priority wraps in the unsigned cast, -1 becoming 4294967295.
    rpcOnuFlowProfileInfo info = data.info;
    info.rule.pcp = data.pcp;
    info.action.usCdr = static_cast<unsigned>(data.usCdr);
    info.action.usPdr = static_cast<unsigned>(data.usPdr);
    info.action.usFlowPriority = static_cast<unsigned>(data.usFlowPriority);
    info.action.dsFlowPriority = static_cast<unsigned>(data.dsFlowPriority);
    const rpcOnuFlowProfileParmsMask mask = data.mask & kDaemonMask;
    return onuQosProfiles::createAndSet<Entry>(data.name, info, mask, rpc_onuflowprofile_create_and_set_1,
                                               kWriteCodes);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
