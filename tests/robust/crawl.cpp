#include "crawl.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "checks.h"

namespace robust {

namespace {

using rapidjson::Value;

std::string compact(const Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string kindOf(const Value& v) {
    if (v.IsString()) return "string";
    if (v.IsBool()) return "bool";
    if (v.IsNull()) return "null";
    if (v.IsObject()) return "object";
    if (v.IsArray()) return "array";
    return v.IsInt64() || v.IsUint64() ? "int" : "number";
}

// A scalar as a key candidate: strings as they are, numbers and booleans as JSON writes them.
bool scalarText(const Value& v, std::string& out) {
    if (v.IsString()) {
        out.assign(v.GetString(), v.GetStringLength());
        return true;
    }
    if (v.IsNumber() || v.IsBool()) {
        out = compact(v);
        return true;
    }
    return false;
}

std::string decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t p; (p = s.find(sep, start)) != std::string::npos; start = p + 1) out.push_back(s.substr(start, p - start));
    out.push_back(s.substr(start));
    return out;
}

// The parts of a URL key, each decoded ("gpon0%2F1,7": "gpon0/1", "7").
std::vector<std::string> keyParts(const std::string& key) {
    std::vector<std::string> parts = split(key, ',');
    for (auto& p : parts) p = decode(p);
    return parts;
}

// The members of an entry that hold the key's parts, in the key's order (each the first
// member not taken yet whose value is the part); empty when a part is held by none.
std::vector<std::string> keyMembers(const Value& entry, const std::vector<std::string>& parts) {
    std::vector<std::string> out;
    if (!entry.IsObject()) return out;
    std::set<const Value*> taken;
    for (const auto& part : parts) {
        const Value* found = nullptr;
        for (const auto& m : entry.GetObject()) {
            std::string text;
            if (!taken.count(&m.name) && scalarText(m.value, text) && text == part) {
                found = &m.name;
                break;
            }
        }
        if (!found) return {};
        taken.insert(found);
        out.emplace_back(found->GetString(), found->GetStringLength());
    }
    return out;
}

std::string child(const std::string& path, const std::string& name) {
    return path.back() == ':' ? path + name : path + "/" + name;
}

bool isEntryList(const Value& v) { return v.IsArray() && !v.Empty() && v[0].IsObject(); }

// An empty array is a list table when its name says so (MIB "…Entry", YANG "…-entry").
bool isListName(const std::string& name) {
    return name.size() > 5 && (name.compare(name.size() - 5, 5, "Entry") == 0 || name.compare(name.size() - 5, 5, "entry") == 0);
}

// The node of `path` inside a reply that repeats the path from the module's root, or null.
const Value* descend(const Value& doc, const std::string& module, const std::string& path) {
    // Replies name the module with its colon or, in some modules, without.
    const std::string root = module + ":";
    const char* top = !doc.IsObject() ? nullptr
                      : doc.HasMember(root.c_str()) ? root.c_str()
                      : doc.HasMember(module.c_str()) ? module.c_str()
                                                      : nullptr;
    if (!top) return nullptr;
    const Value* node = &doc[top];
    const std::string rest = path.substr(root.size());
    if (rest.empty()) return node;
    for (const auto& segment : split(rest, '/')) {
        const size_t eq = segment.find('=');
        const std::string name = segment.substr(0, eq);
        if (!node->IsObject() || !node->HasMember(name.c_str())) return nullptr;
        node = &(*node)[name.c_str()];
        if (eq == std::string::npos) continue;
        if (!node->IsArray()) continue;  // a single entry shown as an object
        const std::vector<std::string> parts = keyParts(segment.substr(eq + 1));
        const Value* match = node->Size() == 1 ? &(*node)[0] : nullptr;
        for (const auto& entry : node->GetArray())
            if (entry.IsObject() && !keyMembers(entry, parts).empty()) match = &entry;
        if (!match) return nullptr;
        node = match;
    }
    return node;
}

// Whether a reply shows the node of `path` (an empty list shows none).
bool showsNode(const Response& r, const std::string& module, const std::string& path) {
    if (!r.transportError.empty() || r.status != 200) return false;
    rapidjson::Document doc;
    doc.Parse(r.body.c_str(), r.body.size());
    const Value* v = doc.HasParseError() ? nullptr : descend(doc, module, path);
    return v && !(v->IsArray() && v->Empty());
}

void noteKinds(const Value& v, Module& module) {
    if (v.IsObject()) {
        for (const auto& m : v.GetObject()) {
            module.memberKinds[std::string(m.name.GetString(), m.name.GetStringLength())].insert(kindOf(m.value));
            noteKinds(m.value, module);
        }
    } else if (v.IsArray()) {
        for (const auto& e : v.GetArray()) noteKinds(e, module);
    }
}

// Nodes no reply leads to: their parent answers GET with an empty body or an empty object,
// or the module's root reply leaves them out. Only these entry points are named here;
// everything beneath them is crawled from their replies. A module whose root reply shows its
// tree needs no line. `create`: the body of the request that makes one entry when the default
// node leaves the list empty (an empty list refuses GET or shows no entry; "" sends an empty
// body, for a node that its URL alone makes); the run deletes
// what it made at its end, by `remove` where the entry's own URL is not the one to delete
// ("" where nothing deletes it).
struct EntryPoint {
    const char* path;
    const char* create;
    const char* method = "POST";
    const char* remove = nullptr;
    bool always = false;  // made even where the default node shows the entry (with less in it)
};

const std::vector<EntryPoint>& entryPoints() {
    static const std::vector<EntryPoint> points = {
        // Its root names no node (14); the default node holds no VLAN, so one is made.
        {"ieee802-dot1q-bridge:bridges", nullptr},
        {"ieee802-dot1q-bridge:bridges/bridge=Bridge/component=Component/bridge-vlan/vlan=1", R"({"name":"crawl"})"},
        // The VLAN made above registers no port: one joins it (its URL names it; no body).
        {"ieee802-dot1q-bridge:bridges/bridge=Bridge/component=Component/filtering-database/"
         "vlan-registration-entry=1,1/port-map=5",
         ""},
        {"ietf-interfaces:interfaces/interface", nullptr},
        // A ring's reply shows its own leaves only, and the default ring holds no port and no
        // instance: one of each is made, the instance with a VLAN list that a write may change.
        {"ietf-erp:erp-config/rings/ring=ring1/ring-ports/port=port0", R"({"interface":"ge0/2","port-id":"port0"})"},
        {"ietf-erp:erp-config/rings/ring=ring1/instances/instance=1,100", R"({"vlan-ids":"101"})"},
        {"ietf-erp:erp-state/rings/ring=ring1/instances", nullptr},
        {"ietf-ptp:ptp/enabled", nullptr},
        {"ietf-ptp:ptp/instance-list", R"({"instance-number":1})", "POST", "ietf-ptp:ptp/instance-list=1"},
        {"ietf-restconf-monitoring:restconf-state/streams", nullptr},
        {"QN4751-NGN-PROXY-MIB:QN4751-NGN-PROXY-MIB/alarmTable", nullptr},
        // Its top container answers an empty body; the nodes below it are named here.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanAcsGlobal", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanBoardConfTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanCpu", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanCpuDetailTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanDiagnosticsExtAlrSensorTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanDiagnosticsTempTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanDhcpRaGlobal", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanDiskTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanErrorDisableGlobal", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanErrorDisablePortTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanFtpServerGlobal", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanIgmpSnoopingGlobal", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanIpAclRuleTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanMacAclRuleTable", nullptr},
        // The default node holds no L2CP protocol or profile: one of each is made, then the
        // profile is given the protocol.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanL2cpProtocolTable/msanL2cpProtocolEntry=crawl", "{}"},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanL2cpProfileTable/msanL2cpProfileEntry=crawl", "{}"},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanL2cpProfileProtocolTable/msanL2cpProfileProtocolEntry=crawl,crawl",
         R"({"msanL2cpProfileProtocolRule":1})"},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanMemory", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanMulticastAccessListGroupTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanMulticastAccessListIntfTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanMulticastAccessListTable", nullptr},
        // The default node holds no multicast access list: one is made, given a group and
        // attached to an ONU.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanMulticastAccessListTable/msanMulticastAccessListEntry=crawl", "{}"},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanMulticastAccessListGroupTable/"
         "msanMulticastAccessListGroupEntry=crawl,5,232.9.9.9",
         "{}"},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanMulticastAccessListIntfTable/"
         "msanMulticastAccessListIntfEntry=gpon0%2F1%2F2,crawl",
         R"({"msanMulticastAccessListIntfMode":2})"},
        // The default node holds no named multicast group, so one is made.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanMulticastGroupTable/msanMulticastGroupEntry=1,232.0.0.1",
         R"({"msanMulticastGroupName":"crawl"})"},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanMulticastProfileStaticGroupTable", nullptr},
        // The default node holds no multicast profile, so one is made.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanMulticastProfileTable/msanMulticastProfileEntry=crawl", "{}"},
        // The profile made above is given a static group.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanMulticastProfileStaticGroupTable/"
         "msanMulticastProfileStaticGroupEntry=crawl,232.9.9.9",
         "{}"},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanNetworkGlobal", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOltGlobal", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOltOnuPortStatTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOltPortTable", nullptr},
        // The OLT port counters list no port: one port is the entry point.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOltPortStatTable/msanOltPortStatEntry=gpon0%2F1,1", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOltPortSumStatTable/msanOltPortSumStatEntry=gpon0%2F1", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOltProtectSwitchPairTable", nullptr},
        // The default node pairs no OLT ports, so two are paired.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOltProtectSwitchPairTable/msanOltProtectSwitchPairEntry=crawl",
         R"({"msanOltProtectSwitchPairPrimaryIfName":"gpon0/3","msanOltProtectSwitchPairSecondaryIfName":"gpon0/4"})"},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuBlackListTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuCfgAttributeTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuCfgTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuDefaultConfigFileTable", nullptr},
        // The default node holds no ONU flow, multicast or T-CONT profile, so one of each is made.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuFlowProfileTable/msanOnuFlowProfileEntry=crawl", "{}"},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuGlobal", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuInfoTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuMulticastProfileTable/msanOnuMulticastProfileEntry=crawl", "{}"},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuTcontProfileTable/msanOnuTcontProfileEntry=crawl", "{}"},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuUpgradeTable", nullptr},
        // The default node's upgrade slots hold no task: a PATCH gives the first one a task,
        // which nothing deletes.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuUpgradeTable/msanOnuUpgradeEntry=1",
         R"({"msanOnuUpgradeMethod":1,"msanOnuUpgradeOption":1,"msanOnuUpgradeImageInstance":1,)"
         R"("msanOnuUpgradeRebootMode":1,"msanOnuUpgradeScheduledTime":"20270101",)"
         R"("msanOnuUpgradeRebootScheduledTime":"04:00:00"})",
         "PATCH", ""},
        // The default node holds no upgrade image, so one is made.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuUpgradeHwTypeTable/msanOnuUpgradeHwTypeEntry=CRWL,1,1", "{}"},
        // The default node holds no upgrade server, so one is made.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuUpgradeServerTable/msanOnuUpgradeServerEntry=crawl", "{}"},
        // The default node's ONUs have no video port, so one is made on each side.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuVideoAniPortTable/msanOnuVideoAniPortEntry=gpon0%2F1%2F1,1", "{}"},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuVideoUniPortTable/msanOnuVideoUniPortEntry=gpon0%2F1%2F1,1", "{}"},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuVirtGemPortStatTable", nullptr},
        // The default node holds no ONU VLAN profile, so one is made.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuVlanProfileTable/msanOnuVlanProfileEntry=crawl", "{}"},
        // The profile made above is given one tagging rule.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuVlanProfileRuleTable/msanOnuVlanProfileRuleEntry=crawl,1", "{}"},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanPortStormControlTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanPortTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanProfilePortDataTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanQosPortTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanSecurityAclProfileTable", nullptr},
        // The default node holds no security profile, so one is made.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanSecurityProfileTable/msanSecurityProfileEntry=crawl", "{}"},
        // The profile made above is bound to the IP access list made in the other MIB.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanSecurityAclProfileTable/msanSecurityAclProfileEntry=crawl,1,1,98",
         "{}"},
        // The default node holds no service flow profile, so one is made.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanServiceFlowProfileTable/msanServiceFlowProfileEntry=crawl", "{}"},
        // The default node holds no service profile, so one is made.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanServiceProfileTable/msanServiceProfileEntry=crawl", "{}"},
        // The profile made above is applied to an ONU.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanServicePortProfileTable/msanServicePortProfileEntry=gpon0%2F1%2F1,crawl", "{}"},
        // The bare SFP tables name no interface: their entries are the entry points.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanSfpDiagnosticsTable/msanSfpDiagnosticsEntry", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanSfpInfoTable/msanSfpInfoEntry", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanSnmpGlobal", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanSntpGlobal", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanSwComponentTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanSwInfo", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanSystem", nullptr},
        // The default node's uplinks force no VLAN, so one is forced.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanUplinkPortVlanTable/msanUplinkPortVlanEntry=ge0%2F1,100",
         R"({"msanUplinkPortVlanMode":1})"},
        // The default node holds no VLAN profile, so one is made.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanVlanProfileTable/msanVlanProfileEntry=crawl", "{}"},
        // The profile made above is applied to an ONU.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanVlanPortProfileTable/msanVlanPortProfileEntry=gpon0%2F1%2F1,crawl", "{}"},
        // Its root and containers answer an empty body.
        {"storm-control:storm-config/storm-control/thresholds", nullptr},
        {"storm-control:storm-config/storm-control/action", nullptr},
        {"storm-control:storm-stats/storm-control/drop-counter", nullptr},
        // Its root shows the aggregator table only.
        {"ieee8023-lag:dot3adAgg/dot3adAggPortListEntry", nullptr},
        {"ieee8023-lag:dot3adAggPort/dot3adAggPortEntry", nullptr},
        // The default node holds no MD, MA or MEP: one of each is made, in this order.
        {"ietf-cfm:dot1agCfmMd/dot1agCfmMdEntry=1", R"({"dot1agCfmMdName":"crawl"})"},
        {"ietf-cfm:dot1agCfmMa/dot1agCfmMaNetEntry=1,1", R"({"dot1agCfmMaNetName":"crawl"})"},
        {"ietf-cfm:dot1agCfmMep/dot1agCfmMepEntry=1,1,1", R"({"dot1agCfmMepActive":true})"},
        // Its root answers an empty body.
        {"ietf-access-control-list:acls/acl", nullptr},
        // The default node holds no ACL: one with one ACE is made and attached on ingress.
        {"ietf-access-control-list:acls/acl=crawl",
         R"({"aces":{"ace":[{"name":"r1","matches":{"tcp":{"destination-port":{"port":80}}},)"
         R"("actions":{"forwarding":"accept"}}]}})"},
        {"ietf-access-control-list:acls/attachment-points/interface=ge0%2F1",
         R"({"ingress":{"acl-sets":{"acl-set":[{"name":"crawl"}]}}})", "POST", nullptr, true},
        {"ietf-access-control-list:acls/acl-stats-report-interval", nullptr},
        // The module's root shows the management network group only. The users and the
        // authentication lists stay out: their writes change who may log in, which the run needs.
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/aclMacRuleTable", nullptr},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/aclMacTable", nullptr},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/aclRuleTable", nullptr},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/aclTable", nullptr},
        // The default node holds no access list: an IP and a MAC list are made, each with a
        // rule.
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/aclTable/aclEntry=98", "{}"},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/aclRuleTable/aclRuleEntry=98,1",
         R"({"aclRuleAction":1,"aclRuleMatchEvery":true})"},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/aclMacTable/aclMacEntry=crawl", "{}"},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/aclMacRuleTable/aclMacRuleEntry=crawl,1",
         R"({"aclMacRuleCos":1})"},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/agentSerialGroup", nullptr},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/agentSnmpCommunityConfigTable", nullptr},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/agentSnmpTrapReceiverConfigTable", nullptr},
        // The default node holds no SNMP community, trap receiver or SNTP server: one of each is made.
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/agentSnmpCommunityConfigTable/"
         "agentSnmpCommunityConfigEntry=crawl",
         "{}"},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/agentSnmpTrapReceiverConfigTable/"
         "agentSnmpTrapReceiverConfigEntry=crawl,10.1.2.3",
         "{}"},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/agentSntpClient", nullptr},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/agentSntpClientUcastServerTable", nullptr},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/agentSntpClientUcastServerTable/"
         "agentSntpClientUcastServerEntry=192.0.2.30",
         "{}"},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/agentSntpClientUnicast", nullptr},
    };
    return points;
}

const EntryPoint* entryPoint(const std::string& path) {
    for (const auto& p : entryPoints())
        if (path == p.path) return &p;
    return nullptr;
}

// A key has at most this many parts ("<profile>,<direction>,<sequence>,<index>,<name>").
constexpr size_t kMaxKeyParts = 5;

std::string joinKey(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ",") + encodeKey(p);
    return out;
}

// Another value of a key part's kind, for telling whether the part counts. A text gains a
// character in front: a GET may read a key up to the first character its pattern does not
// take, so one appended could name the same entry.
std::string otherValue(const Value& v) {
    if (v.IsString()) return "z" + std::string(v.GetString(), v.GetStringLength());
    if (v.IsBool()) return v.GetBool() ? "false" : "true";
    if (v.IsInt64()) return std::to_string(v.GetInt64() + 1);
    if (v.IsUint64()) return std::to_string(v.GetUint64() - 1);
    return compact(v) + "1";
}

// The entry path of a list entry and the list's path ("…/interface=ge0%2F1": "…/interface").
bool splitEntryPath(const std::string& path, std::string& list, std::string& key) {
    const size_t segment = path.find_last_of("/:") + 1;
    const size_t eq = path.find('=', segment);
    if (eq == std::string::npos) return false;
    list = path.substr(0, eq);
    key = path.substr(eq + 1);
    return true;
}

struct Crawler {
    Runner& runner;
    const CrawlLimits& limits;
    Module& module;
    std::set<std::string> seen;
    // Containers, lists and entries are crawled before any leaf, so that the node bound
    // leaves out leaves rather than tables.
    std::deque<std::string> queue;
    std::deque<std::string> leafQueue;
    // Lists that a node's reply holds, and that node.
    std::map<std::string, std::string> shownIn;
    // Paths whose whole content a snapshot path's reply shows.
    std::set<std::string> covered;

    Response get(const std::string& path) {
        Request r;
        r.method = "GET";
        r.target = "/restconf/data/" + path;
        r.module = module.name;
        r.kind = "crawl";
        return runner.send(r);
    }

    void enqueue(const std::string& path, bool leaf = false) {
        if (seen.insert(path).second) (leaf ? leafQueue : queue).push_back(path);
    }

    // Some of a list's entries: first, last and middle, as many as the limit takes.
    std::vector<const Value*> sampleEntries(const Value& list) {
        std::vector<const Value*> out;
        const size_t n = list.Size();
        for (size_t i : {size_t{0}, n - 1, n / 2}) {
            const Value* e = &list[static_cast<rapidjson::SizeType>(i)];
            if (out.size() < limits.maxEntriesPerList && e->IsObject() && std::find(out.begin(), out.end(), e) == out.end())
                out.push_back(e);
        }
        return out;
    }

    // The entries a GET reply shows at `list` (one entry may be shown as an object).
    std::vector<const Value*> rowsOf(const rapidjson::Document& doc, const std::string& list) {
        std::vector<const Value*> rows;
        const Value* v = doc.HasParseError() ? nullptr : descend(doc, module.name, list);
        if (v && v->IsObject()) rows.push_back(v);
        if (v && v->IsArray())
            for (const auto& e : v->GetArray())
                if (e.IsObject()) rows.push_back(&e);
        return rows;
    }

    // Which entries a GET of `path` shows whose members hold the key parts: none, one (the
    // only entry shown), or several.
    size_t showing(const Response& r, const std::string& list, const std::vector<std::string>& parts, bool& only) {
        only = false;
        if (!r.transportError.empty() || r.status != 200) return 0;
        rapidjson::Document doc;
        doc.Parse(r.body.c_str(), r.body.size());
        size_t n = 0;
        const auto rows = rowsOf(doc, list);
        for (const Value* row : rows) n += !keyMembers(*row, parts).empty();
        only = n == 1 && rows.size() == 1;
        return n;
    }

    // Which members, in which order, a key is tried from: the first scalar members, as many as
    // there are down to one; then two or three of the first four in another order or with
    // one left out; then each other one alone.
    static std::vector<std::vector<size_t>> keyCandidates(size_t scalars) {
        std::vector<std::vector<size_t>> out;
        for (size_t n = scalars; n >= 1; --n) {
            out.emplace_back();
            for (size_t i = 0; i < n; ++i) out.back().push_back(i);
        }
        const size_t m = std::min<size_t>(scalars, 4);
        auto isPrefix = [](const std::vector<size_t>& c) {
            for (size_t i = 0; i < c.size(); ++i)
                if (c[i] != i) return false;
            return true;
        };
        for (size_t n : {3, 2}) {
            std::vector<size_t> c(n);
            std::function<void(size_t)> pick = [&](size_t at) {
                if (at == n) {
                    if (!isPrefix(c)) out.push_back(c);
                    return;
                }
                for (size_t i = 0; i < m; ++i) {
                    if (std::find(c.begin(), c.begin() + at, i) != c.begin() + at) continue;
                    c[at] = i;
                    pick(at + 1);
                }
            };
            if (n <= m) pick(0);
        }
        for (size_t i = 1; i < scalars; ++i) out.push_back({i});
        return out;
    }

    // The URL of a listed entry: the members that make a key which GET answers with that entry
    // alone and whose last part counts (another value there does not show the entry), tried
    // in the order above, so that a key of the row's first members keeps their order. Where
    // no part counts (a list that GET shows whole whatever the key), the first single member
    // that GET answers with that entry alone.
    void findEntry(const std::string& listPath, const Value& entry) {
        std::vector<std::pair<std::string, const Value*>> scalars;
        for (const auto& m : entry.GetObject()) {
            std::string text;
            if (scalars.size() < kMaxKeyParts && scalarText(m.value, text)) scalars.emplace_back(text, &m.value);
        }
        // An entry named as an entry point is found under its own key, not under a longer one
        // that a GET reading the key in part also answers.
        const auto candidates = keyCandidates(scalars.size());
        for (const auto& candidate : candidates) {
            std::vector<std::string> parts;
            for (size_t i : candidate) parts.push_back(scalars[i].first);
            const std::string path = listPath + "=" + joinKey(parts);
            if (entryPoint(path)) return;
        }
        std::string fallback;
        Response fallbackReply;
        for (const auto& candidate : candidates) {
            if (module.nodes.size() >= limits.maxNodes) return;
            std::vector<std::string> parts;
            for (size_t i : candidate) parts.push_back(scalars[i].first);
            const std::string path = listPath + "=" + joinKey(parts);
            if (seen.count(path)) return;
            bool only = false;
            Response r = get(path);
            showing(r, listPath, parts, only);
            if (!only) continue;
            std::vector<std::string> other = parts;
            other.back() = otherValue(*scalars[candidate.back()].second);
            bool ignored = false;
            if (showing(get(listPath + "=" + joinKey(other)), listPath, parts, ignored) > 0) {
                if (candidate.size() == 1 && fallback.empty()) {
                    fallback = path;
                    fallbackReply = std::move(r);
                }
                continue;
            }
            seen.insert(path);
            take(path, r);
            return;
        }
        if (!fallback.empty() && !seen.count(fallback)) {
            seen.insert(fallback);
            take(fallback, fallbackReply);
        }
    }

    void visit(const std::string& path) {
        Response r = get(path);
        const EntryPoint* point = entryPoint(path);
        if (point && point->create && (point->always || !showsNode(r, module.name, path))) {
            Request create;
            create.method = point->method;
            create.target = "/restconf/data/" + path;
            create.body = point->create;
            create.hasBody = true;
            create.module = module.name;
            create.kind = "crawl";
            const Response made = runner.send(create);
            const std::string remove = point->remove ? point->remove : path;
            if (made.transportError.empty() && made.status == 200) {
                if (!remove.empty()) module.created.push_back(remove);
                module.makers.emplace_back(path, create);
            }
            r = get(path);
        }
        if (r.transportError.empty() && r.status == 200) take(path, r);
    }

    void noteList(const std::string& path) { module.lists.insert(path); }

    void take(const std::string& path, const Response& r) {
        rapidjson::Document doc;
        doc.Parse(r.body.c_str(), r.body.size());
        // An entry point that answers an empty body is a target with nothing to descend into.
        if (doc.HasParseError() && !(r.body.empty() && entryPoint(path))) return;
        noteKinds(doc, module);
        Node node;
        node.path = path;
        const std::string last = path.substr(path.find_last_of("/:") + 1);
        std::string key;
        node.entry = splitEntryPath(path, node.listPath, key);
        const Value* v = descend(doc, module.name, path);
        const size_t depth = split(path, '/').size();
        if (v) {
            node.value = compact(*v);
            node.list = isEntryList(*v) && !node.entry;
            if (v->IsObject()) {
                for (const auto& m : v->GetObject()) node.members.emplace_back(m.name.GetString(), m.name.GetStringLength());
            } else if (!v->IsArray() || !node.list) {
                node.members.push_back(last.substr(0, last.find('=')));
            }
            if (node.entry && v->IsObject()) node.keys = keyMembers(*v, keyParts(key));
            if (node.list || (v->IsArray() && v->Empty() && isListName(last))) noteList(path);
        }
        if (node.entry) {
            noteList(node.listPath);
            // An entry named here is read with its list, which shows the entries made beside it.
            if (entryPoint(path)) enqueue(node.listPath);
        }
        const bool top = path.back() == ':' || path.find('/') == std::string::npos;
        // A list that its parent's reply shows whole is read there.
        auto parent = shownIn.find(path);
        const bool shownAbove = node.list && parent != shownIn.end() && covered.count(parent->second) > 0;
        if (shownAbove) covered.insert(path);
        if (top || (node.list && !shownAbove) || entryPoint(path)) {
            module.snapshotPaths.push_back(path);
            covered.insert(path);
        }
        module.nodes.push_back(node);
        if (!v || depth > limits.maxDepth) return;

        if (node.list) {
            for (const Value* entry : sampleEntries(*v)) findEntry(path, *entry);
            return;
        }
        if (!v->IsObject()) return;
        size_t leaves = 0;
        for (const auto& m : v->GetObject()) {
            const std::string name(m.name.GetString(), m.name.GetStringLength());
            const bool leaf = !m.value.IsObject() && !isEntryList(m.value);
            if (leaf && limits.maxLeavesPerNode && leaves >= limits.maxLeavesPerNode) continue;
            if (leaf) ++leaves;
            if (m.value.IsArray()) shownIn.emplace(child(path, name), path);
            enqueue(child(path, name), leaf && !m.value.IsArray());
        }
    }

    void run() {
        enqueue(module.name + ":");
        for (const auto& point : entryPoints()) {
            const std::string path = point.path;
            if (path.compare(0, module.name.size() + 1, module.name + ":") == 0) enqueue(path);
        }
        while ((!queue.empty() || !leafQueue.empty()) && module.nodes.size() < limits.maxNodes) {
            auto& from = queue.empty() ? leafQueue : queue;
            std::string path = from.front();
            from.pop_front();
            visit(path);
        }
        // An entry named here needs no reading of its own where its list's is taken.
        auto& paths = module.snapshotPaths;
        paths.erase(std::remove_if(paths.begin(), paths.end(),
                                   [&](const std::string& p) {
                                       std::string list, key;
                                       return splitEntryPath(p, list, key) && covered.count(list);
                                   }),
                    paths.end());
    }
};

}  // namespace

const Value* nodeIn(const Value& doc, const std::string& module, const std::string& path) {
    return descend(doc, module, path);
}

const std::vector<std::string>& dispatcherModules() {
    static const std::vector<std::string> names = {
        "ieee802-dot1q-bridge",        "ieee8023-lag",      "ietf-access-control-list", "ietf-cfm",
        "ietf-erp",                    "ietf-interfaces",   "ietf-ptp",                 "ietf-restconf-monitoring",
        "ietf-system",                 "VELMARON-MSAN-BASICCONF-MIB", "VELMARON-MSAN-MIB", "QN4751-NGN-PROXY-MIB",
        "storm-control",
    };
    return names;
}

std::vector<Module> discover(Runner& runner, const CrawlLimits& limits, std::vector<std::string>& skipped) {
    std::vector<Module> out;
    for (const auto& name : dispatcherModules()) {
        Request probe;
        probe.method = "GET";
        probe.target = "/restconf/data/" + name + ":";
        probe.module = name;
        probe.kind = "probe";
        Response r = runner.send(probe);
        if (r.transportError.empty() && isNotServedYet(r)) {
            skipped.push_back(name);
            continue;
        }
        Module module;
        module.name = name;
        Crawler crawler{runner, limits, module, {}, {}, {}, {}, {}};
        crawler.run();
        // A served module whose root gives nothing to walk is still a target.
        if (module.nodes.empty()) {
            Node root;
            root.path = name + ":";
            module.nodes.push_back(root);
            module.snapshotPaths.push_back(root.path);
        }
        out.push_back(std::move(module));
    }
    return out;
}

std::string jsonKind(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    return doc.HasParseError() ? "" : kindOf(doc);
}

std::string encodeKey(const std::string& key) {
    std::string out;
    for (unsigned char c : key) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

namespace {
void flatten(const Value& v, const std::string& prefix, Snapshot& out) {
    if (v.IsObject()) {
        for (const auto& m : v.GetObject()) flatten(m.value, prefix + "/" + m.name.GetString(), out);
        if (v.MemberCount() == 0) out[prefix] = "{}";
    } else if (v.IsArray()) {
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) flatten(v[i], prefix + "/" + std::to_string(i), out);
        if (v.Empty()) out[prefix] = "[]";
    } else {
        out[prefix] = compact(v);
    }
}
}  // namespace

Snapshot snapshot(Runner& runner, const Module& module) { return snapshot(runner, module, module.snapshotPaths); }

Snapshot snapshot(Runner& runner, const Module& module, const std::vector<std::string>& paths) {
    Snapshot out;
    for (const auto& path : paths) {
        Request r;
        r.method = "GET";
        r.target = "/restconf/data/" + path;
        r.module = module.name;
        r.kind = "snapshot";
        Response reply = runner.send(r);
        rapidjson::Document doc;
        doc.Parse(reply.body.c_str(), reply.body.size());
        if (!reply.transportError.empty())
            out[kUnreadable] = reply.transportError;  // a worker that died is reported as such
        else if (reply.status != 200 || doc.HasParseError())
            out[path + "#"] = std::to_string(reply.status) + " " + reply.body;
        else
            flatten(doc, path + "#", out);
    }
    return out;
}

bool comparable(const Snapshot& a, const Snapshot& b) { return !a.count(kUnreadable) && !b.count(kUnreadable); }

std::set<std::string> readableDifferences(const Snapshot& a, const Snapshot& b, const std::set<std::string>& ignore) {
    return comparable(a, b) ? differences(a, b, ignore) : std::set<std::string>{};
}

std::set<std::string> differences(const Snapshot& a, const Snapshot& b, const std::set<std::string>& ignore) {
    std::set<std::string> out;
    for (const auto& [k, v] : a) {
        if (ignore.count(k)) continue;
        auto it = b.find(k);
        if (it == b.end() || it->second != v) out.insert(k);
    }
    for (const auto& [k, v] : b)
        if (!ignore.count(k) && !a.count(k)) out.insert(k);
    return out;
}

// At most 3 keys with their values before and after.
std::string changeText(const std::set<std::string>& keys, const Snapshot& before, const Snapshot& after) {
    std::string out;
    size_t n = 0;
    for (const auto& k : keys) {
        if (n++ == 3) {
            out += " ...";
            break;
        }
        auto b = before.find(k);
        auto a = after.find(k);
        out += " [" + k + ": " + (b == before.end() ? "(absent)" : printable(b->second, 80)) + " -> " +
               (a == after.end() ? "(absent)" : printable(a->second, 80)) + "]";
    }
    return out;
}

size_t removeCreated(Runner& runner, const std::vector<Module>& modules) {
    size_t removed = 0;
    for (auto m = modules.rbegin(); m != modules.rend(); ++m) {
        for (auto path = m->created.rbegin(); path != m->created.rend(); ++path) {
            Request r;
            r.method = "DELETE";
            r.target = "/restconf/data/" + *path;
            r.module = m->name;
            r.kind = "clean-up";
            const Response reply = runner.send(r);
            removed += reply.transportError.empty() && reply.status == 200;
        }
    }
    return removed;
}

size_t remakeMissing(Runner& runner, const Module& module, const std::set<std::string>& below) {
    size_t made = 0;
    for (const auto& [path, maker] : module.makers) {
        const bool inside = std::any_of(below.begin(), below.end(), [&](const std::string& head) {
            if (path.compare(0, head.size(), head) != 0) return false;
            return path.size() == head.size() || head.back() == ':' || path[head.size()] == '/' ||
                   path[head.size()] == '=';
        });
        // What was made after an entry made again may have gone with it (a profile's bindings).
        if (!inside && made == 0) continue;
        Request r;
        r.method = "GET";
        r.target = "/restconf/data/" + path;
        r.module = module.name;
        r.kind = "remake";
        if (showsNode(runner.send(r), module.name, path)) continue;
        Request again = maker;
        again.kind = "remake";
        const Response reply = runner.send(again);
        made += reply.transportError.empty() && reply.status == 200;
    }
    return made;
}


std::set<std::string> childLists(const Module& module) {
    std::set<std::string> out;
    for (const auto& list : module.lists)
        if (list.find('=') != std::string::npos) out.insert(unkeyed(list));
    return out;
}

void forEachWriteNode(const Module& module, const WriteNodeVisit& entry, const WriteNodeVisit& container) {
    for (const auto& node : module.nodes) {
        if (node.path.back() == ':' || node.list) continue;
        rapidjson::Document doc;
        doc.Parse(node.value.c_str(), node.value.size());
        if (doc.HasParseError() || !doc.IsObject() || doc.MemberCount() == 0) continue;
        if (node.entry && !node.keys.empty())
            entry(node, doc);
        else if (!node.entry)
            container(node, doc);
    }
}

}  // namespace robust
