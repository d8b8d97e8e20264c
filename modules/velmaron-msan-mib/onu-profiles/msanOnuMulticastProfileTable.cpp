// msanOnuMulticastProfileTable: the leaves of an ONU multicast profile, its readers and setters.
#include "msanOnuMulticastProfileTable.h"

#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Entry = msanOnuMulticastProfileTable::msanOnuMulticastProfileEntry;
using R = Entry::st_BllData;
using hxNode::Leaf;
using hxNode::ValueMap;

namespace {

// The multicast mode flag false is mode 1, true mode 2; control modes 0 to 4 are 1 to 5.
constexpr ValueMap kModes[] = {{0, 1}, {1, 2}};
constexpr ValueMap kCtrlModes[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}};
constexpr int kNoGemPort = 4000;

// No multicast GEM port (0) is 4000; 3800 to 3999 are themselves.
const std::vector<ValueMap>& gemPorts() {
    // Built once: 0 shown as 4000, then the 200 ports 3800 to 3999 as themselves, 201 pairs in
    // all; the vector is static, so the pointer the gem port leaf keeps stays valid.
    static const std::vector<ValueMap> ports = [] {
        std::vector<ValueMap> v{{0, kNoGemPort}};
        for (long p = 3800; p <= 3999; ++p) v.push_back({p, p});
        return v;
    }();
    return ports;
}

// What a value the body gives outside its numbers is called in the refusal.
const struct {
    // Pairs a member name that parseJson may find in the detail of a 21 refusal with the text that
    // replaces it.
    const char* member;
    const char* detail;
} kValueDetails[] = {
    {"msanOnuMulticastProfileUsIgmpTciCtrlMode", "Us Igmp Tci Ctrl Mode"},
    {"msanOnuMulticastProfileDsVlanTagging", "Ds Vlan Tagging"},
    {"msanOnuMulticastProfileDsGemPort", "Ds Gem Port"},
};

// Reads the status of a bare status record; call and onuMulticastProfile_getUsage use it directly,
// the getters on the result member of their own record.
constexpr auto kStatus = [](const rpcOnuMcastProfileResult* r) { return static_cast<int>(r->code); };
constexpr auto kText = [](const rpcOnuMcastProfileResult* r) { return yrpc::textOfField(r->message); };

// One call answered by a bare status record: the operation's code with the daemon's text.
template <class Stub>
hxResult_t call(const std::string& name, int failCode, Stub stub) {
    // The stubs take a non-const char*; the pointer stays valid through the call because the
    // caller's name outlives it.
    char* key = const_cast<char*>(name.c_str());
    // hxNoCopy takes nothing out of a success, and failCode is the code a refusal is reported
    // with, together with the daemon's text.
    return hxRpcCallWithText(
        Entry::result(), ONUMCASTPROFILE_PROG, Entry::rpcOnuMulticastProfileRoutine,
        [&](CLIENT* c) { return stub(key, c); }, kStatus, kText, failCode, hxNoCopy);
}

// One getter: its value copied out of the status record that carries it.
template <class Stub, class Copy>
hxResult_t readValue(const std::string& name, Stub stub, Copy copy) {
    char* key = const_cast<char*>(name.c_str());
    // Each getter's record wraps a status record in result, so status and text are read from
    // there; a refusal is 47, and on success copy fills the field.
    return hxRpcCallWithText(
        Entry::result(), ONUMCASTPROFILE_PROG, Entry::rpcOnuMulticastProfileRoutine,
        [&](CLIENT* c) { return stub(key, c); }, [](const auto* r) { return kStatus(&r->result); },
        [](const auto* r) { return kText(&r->result); }, 47, copy);
}

}  // namespace

const std::vector<Leaf<R>>& Entry::leaves() {
    // Built once on the first call; each writable leaf carries the setter below that sends that
    // one member to the daemon.
    static const std::vector<Leaf<R>> table = [] {
        Leaf<R> gemPort = hxNode::writable("msanOnuMulticastProfileDsGemPort", &R::gemPort, "", onuMulticastProfile_setMcastGemPort);
        // The gem port leaf is limited to the pairs of gemPorts, a static table that outlives the
        // leaf.
        gemPort.values = gemPorts().data();
        gemPort.valueCount = gemPorts().size();
        // The two mapped leaves pass 21 as the code for a value outside their table, the code
        // parseJson renames details for.
        return std::vector<Leaf<R>>{
            hxNode::writable(kKeyName, &R::name),
            hxNode::mapped("msanOnuMulticastProfileIgmpMode", &R::mcastMode, kModes, 21, "",
                           onuMulticastProfile_setMcastMode),
            hxNode::truthValue("msanOnuMulticastProfileIgmpProxy", &R::igmpProxy, "", onuMulticastProfile_setIgmpProxy),
            hxNode::truthValue("msanOnuMulticastProfileIgmpSnoopingFastLeave", &R::fastLeave, "",
                               onuMulticastProfile_setIgmpSnoopingFastLeave),
            hxNode::writable("msanOnuMulticastProfileUsIgmpTciVlanId", &R::tciVlanId, "",
                             onuMulticastProfile_setIgmpTciVlan),
            hxNode::writable("msanOnuMulticastProfileUsIgmpTciPcpValue", &R::tciPcp, "", onuMulticastProfile_setIgmpTciPcp),
            hxNode::mapped("msanOnuMulticastProfileUsIgmpTciCtrlMode", &R::tciCtrlMode, kCtrlModes, 21, "",
                           onuMulticastProfile_setIgmpTciCtrl),
            hxNode::truthValue("msanOnuMulticastProfileDsVlanTagging", &R::vlanTagging, "",
                               onuMulticastProfile_setMcastVlanTagging),
            gemPort,
            // Read only: a body's member of this name is passed over.
            hxNode::truthValue("msanOnuMulticastProfileUsage", &R::usage),
        };
    }();
    return table;
}

hxResult_t Entry::parseJson(st_BllData& data, rapidjson::Value& body) {
    // Only a 21 refusal is renamed, and only when its detail is one of the three member names; for
    // example a detail of msanOnuMulticastProfileDsGemPort becomes Ds Gem Port, while any other
    // detail stays.
    hxResult_t res = MibProfile::parseJson(data, body);
    if (res.code == 21)
        for (const auto& d : kValueDetails)
            if (res.detail == d.member) res.detail = d.detail;
    return res;
}

// ---- reading ------------------------------------------------------------------------------

hxResult_t Entry::onuMulticastProfile_getMcastMode(st_BllData& d) {
    // Each getter asks the daemon for one value and copies it into its field of d, keyed on
    // d.name; the TCI VLAN id and PCP are turned into int on the way.
    return readValue(d.name, rpc_onu_mcast_profile_mcast_mode_get_1,
                [&](const rpcOnuMcastProfileMcastModeResult* r) { d.mcastMode = r->value; });
}
hxResult_t Entry::onuMulticastProfile_getIgmpProxy(st_BllData& d) {
    return readValue(d.name, rpc_onu_mcast_profile_igmp_proxy_get_1,
                [&](const rpcOnuMcastProfileIgmpProxyResult* r) { d.igmpProxy = r->value; });
}
hxResult_t Entry::onuMulticastProfile_getIgmpSnoopingFastLeave(st_BllData& d) {
    return readValue(d.name, rpc_onu_mcast_profile_igmp_snooping_fast_leave_get_1,
                [&](const rpcOnuMcastProfileIgmpSnoopingFastLeaveResult* r) { d.fastLeave = r->value; });
}
hxResult_t Entry::onuMulticastProfile_getIgmpTciVlan(st_BllData& d) {
    return readValue(d.name, rpc_onu_mcast_profile_igmp_tci_vlanid_get_1,
                [&](const rpcOnuMcastProfileIgmpTciVlanResult* r) { d.tciVlanId = static_cast<int>(r->value); });
}
hxResult_t Entry::onuMulticastProfile_getIgmpTciPcp(st_BllData& d) {
    return readValue(d.name, rpc_onu_mcast_profile_igmp_tci_pcp_get_1,
                [&](const rpcOnuMcastProfileIgmpTciPcpResult* r) { d.tciPcp = static_cast<int>(r->value); });
}
hxResult_t Entry::onuMulticastProfile_getIgmpTciCtrl(st_BllData& d) {
    return readValue(d.name, rpc_onu_mcast_profile_igmp_tci_ctrl_mode_get_1,
                [&](const rpcOnuMcastProfileIgmpTciCtrlResult* r) { d.tciCtrlMode = r->value; });
}
hxResult_t Entry::onuMulticastProfile_getMcastVlanTagging(st_BllData& d) {
    return readValue(d.name, rpc_onu_mcast_profile_mcast_vlan_tagging_get_1,
                [&](const rpcOnuMcastProfileMcastVlanTaggingResult* r) { d.vlanTagging = r->value; });
}
hxResult_t Entry::onuMulticastProfile_getMcastGemPort(st_BllData& d) {
    return readValue(d.name, rpc_onu_mcast_profile_mcast_gem_port_get_1,
                [&](const rpcOnuMcastProfileMcastGemPortResult* r) { d.gemPort = r->value; });
}
hxResult_t Entry::onuMulticastProfile_getUsage(st_BllData& d) {
    // The applied call answers a bare status record, so its status and text are read directly, and
    // any nonzero value sets usage.
    char* key = const_cast<char*>(d.name.c_str());
    return hxRpcCallWithText(
        result(), ONUMCASTPROFILE_PROG, rpcOnuMulticastProfileRoutine,
        [&](CLIENT* c) { return rpc_onu_mcast_profile_applied_1(key, c); }, kStatus, kText, 47,
        [&](const rpcOnuMcastProfileResult* r) { d.usage = r->value != 0; });
}

hxResult_t Entry::_getData(const std::string& name, st_BllData& data) {
    // The name goes in first because every reader keys its call on data.name.
    data.name = name;
    hxResult_t (*const readers[])(st_BllData&) = {
        onuMulticastProfile_getMcastMode,     onuMulticastProfile_getIgmpProxy,
        onuMulticastProfile_getIgmpSnoopingFastLeave, onuMulticastProfile_getIgmpTciVlan,
        onuMulticastProfile_getIgmpTciPcp,    onuMulticastProfile_getIgmpTciCtrl,
        onuMulticastProfile_getMcastVlanTagging, onuMulticastProfile_getMcastGemPort,
        onuMulticastProfile_getUsage,
    };
    // Nine calls in this order; the first failure is returned at once, fields read before it stay
    // filled and the rest keep their earlier values.
    for (auto reader : readers) {
        hxResult_t res = reader(data);
        if (res.code != 0) return res;
    }
    return result();
}

hxResult_t Entry::_getNext(const std::string& previous, std::string& next) {
    // The daemon gives every profile name in one call, and nextInNames picks the name after
    // previous from that list.
    return nextInNames(previous, next, [](std::vector<std::string>& names) {
        return hxRpcCallWithText(
            result(), ONUMCASTPROFILE_PROG, rpcOnuMulticastProfileRoutine,
            [](CLIENT* c) { return rpc_onu_mcast_profile_all_names_get_1(c); },
            [](const rpcOnuMcastProfileAllNamesResult* r) { return kStatus(&r->result); },
            [](const rpcOnuMcastProfileAllNamesResult* r) { return kText(&r->result); }, 47,
            [&](const rpcOnuMcastProfileAllNamesResult* r) {
                for (u_int i = 0; i < r->names.onuMcastProfileNamesArray_len; ++i) {
                    const char* n = r->names.onuMcastProfileNamesArray_val[i];
                    // A null name is kept as an empty string: building a std::string from a null
                    // pointer is undefined, and skipping it would drop an entry.
                    names.push_back(n != nullptr ? n : "");
                }
            });
    });
}

// ---- writing ------------------------------------------------------------------------------

hxResult_t Entry::_createNew(st_BllData& data) {
    // A refused create is 42; TRUE goes as the last argument here and in every setter.
    return call(data.name, 42, [](char* n, CLIENT* c) { return rpc_onu_mcast_profile_create_1(n, TRUE, c); });
}

hxResult_t Entry::_delete(const std::string& name) {
    // A refused delete is 44.
    return call(name, 44, [](char* n, CLIENT* c) { return rpc_onu_mcast_profile_delete_1(n, c); });
}

hxResult_t Entry::onuMulticastProfile_setMcastMode(const st_BllData& d) {
    // Every setter sends one member under the profile's name and reports a refusal as 46; call
    // builds the key from d.name.
    return call(d.name, 46, [&](char* n, CLIENT* c) { return rpc_onu_mcast_profile_mcast_mode_set_1(n, d.mcastMode, TRUE, c); });
}
hxResult_t Entry::onuMulticastProfile_setIgmpProxy(const st_BllData& d) {
    return call(d.name, 46, [&](char* n, CLIENT* c) { return rpc_onu_mcast_profile_igmp_proxy_set_1(n, d.igmpProxy, TRUE, c); });
}
hxResult_t Entry::onuMulticastProfile_setIgmpSnoopingFastLeave(const st_BllData& d) {
    return call(d.name, 46, [&](char* n, CLIENT* c) {
        return rpc_onu_mcast_profile_igmp_snooping_fast_leave_set_1(n, d.fastLeave, TRUE, c);
    });
}
hxResult_t Entry::onuMulticastProfile_setIgmpTciVlan(const st_BllData& d) {
    return call(d.name, 46, [&](char* n, CLIENT* c) { return rpc_onu_mcast_profile_igmp_tci_vlanid_set_1(n, d.tciVlanId, TRUE, c); });
}
hxResult_t Entry::onuMulticastProfile_setIgmpTciPcp(const st_BllData& d) {
    return call(d.name, 46, [&](char* n, CLIENT* c) { return rpc_onu_mcast_profile_igmp_tci_pcp_set_1(n, d.tciPcp, TRUE, c); });
}
hxResult_t Entry::onuMulticastProfile_setIgmpTciCtrl(const st_BllData& d) {
    return call(d.name, 46, [&](char* n, CLIENT* c) {
        // The control mode and, below, the gem port are passed to the daemon as int.
        return rpc_onu_mcast_profile_igmp_tci_ctrl_mode_set_1(n, static_cast<int>(d.tciCtrlMode), TRUE, c);
    });
}
hxResult_t Entry::onuMulticastProfile_setMcastVlanTagging(const st_BllData& d) {
    return call(d.name, 46, [&](char* n, CLIENT* c) {
        return rpc_onu_mcast_profile_mcast_vlan_tagging_set_1(n, d.vlanTagging, TRUE, c);
    });
}
hxResult_t Entry::onuMulticastProfile_setMcastGemPort(const st_BllData& d) {
    return call(d.name, 46, [&](char* n, CLIENT* c) {
        return rpc_onu_mcast_profile_mcast_gem_port_set_1(n, static_cast<int>(d.gemPort), TRUE, c);
    });
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
