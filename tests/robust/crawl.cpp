#include "crawl.h"

#include <cctype>
#include <cstdio>
#include <deque>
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

std::string child(const std::string& path, const std::string& name) {
    return path.back() == ':' ? path + name : path + "/" + name;
}

bool isEntryList(const Value& v) { return v.IsArray() && !v.Empty() && v[0].IsObject(); }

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
        const std::string key = decode(segment.substr(eq + 1));
        const Value* match = node->Size() == 1 ? &(*node)[0] : nullptr;
        for (const auto& entry : node->GetArray()) {
            if (!entry.IsObject()) continue;
            for (const auto& m : entry.GetObject()) {
                std::string text;
                if (scalarText(m.value, text) && text == key) match = &entry;
            }
        }
        if (!match) return nullptr;
        node = match;
    }
    return node;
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
// tree needs no line. `create`: the body of a POST that makes one entry when the default node
// leaves the list empty (an empty list refuses GET).
struct EntryPoint {
    const char* path;
    const char* create;
};

const std::vector<EntryPoint>& entryPoints() {
    static const std::vector<EntryPoint> points = {
        // Its root names no node (14); the default node holds no VLAN, so one is made.
        {"ieee802-dot1q-bridge:bridges", nullptr},
        {"ieee802-dot1q-bridge:bridges/bridge=Bridge/component=Component/bridge-vlan/vlan=1", R"({"name":"crawl"})"},
        {"ietf-interfaces:interfaces/interface", nullptr},
        {"ietf-ptp:ptp/enabled", nullptr},
        {"ietf-ptp:ptp/instance-list", R"({"instance-number":1})"},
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
        // The default node holds no named multicast group, so one is made.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanMulticastGroupTable/msanMulticastGroupEntry=1,232.0.0.1",
         R"({"msanMulticastGroupName":"crawl"})"},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanMulticastProfileStaticGroupTable", nullptr},
        // The default node holds no multicast profile, so one is made.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanMulticastProfileTable/msanMulticastProfileEntry=crawl", "{}"},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanNetworkGlobal", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOltGlobal", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOltOnuPortStatTable", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOltPortTable", nullptr},
        // The OLT port counters list no port: one port is the entry point.
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOltPortStatTable/msanOltPortStatEntry=gpon0%2F1,1", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOltPortSumStatTable/msanOltPortSumStatEntry=gpon0%2F1", nullptr},
        {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOltProtectSwitchPairTable", nullptr},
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
        {"ietf-access-control-list:acls/attachment-points/interface=ge0%2F1", nullptr},
        {"ietf-access-control-list:acls/acl-stats-report-interval", nullptr},
        // The module's root shows the management network group only. The users and the
        // authentication lists stay out: their writes change who may log in, which the run needs.
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/aclMacRuleTable", nullptr},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/aclMacTable", nullptr},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/aclRuleTable", nullptr},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/aclTable", nullptr},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/agentSerialGroup", nullptr},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/agentSnmpCommunityConfigTable", nullptr},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/agentSnmpTrapReceiverConfigTable", nullptr},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/agentSntpClient", nullptr},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/agentSntpClientUcastServerTable", nullptr},
        {"VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/agentSntpClientUnicast", nullptr},
    };
    return points;
}

const EntryPoint* entryPoint(const std::string& path) {
    for (const auto& p : entryPoints())
        if (path == p.path) return &p;
    return nullptr;
}

struct Crawler {
    Runner& runner;
    const CrawlLimits& limits;
    Module& module;
    std::set<std::string> seen;
    std::deque<std::string> queue;

    Response get(const std::string& path) {
        Request r;
        r.method = "GET";
        r.target = "/restconf/data/" + path;
        r.module = module.name;
        r.kind = "crawl";
        return runner.send(r);
    }

    void enqueue(const std::string& path) {
        if (seen.insert(path).second) queue.push_back(path);
    }

    // Some of a list's entries: first, middle and last.
    std::vector<const Value*> sampleEntries(const Value& list) {
        std::vector<const Value*> out;
        const size_t n = list.Size();
        std::set<size_t> picks{0, n / 2, n - 1};
        for (size_t i : picks)
            if (out.size() < limits.maxEntriesPerList && list[static_cast<rapidjson::SizeType>(i)].IsObject())
                out.push_back(&list[static_cast<rapidjson::SizeType>(i)]);
        return out;
    }

    // The first of an entry's scalar values that GET accepts as its key.
    void findEntry(const std::string& listPath, const Value& entry) {
        for (const auto& m : entry.GetObject()) {
            std::string key;
            if (!scalarText(m.value, key)) continue;
            const std::string path = listPath + "=" + encodeKey(key);
            if (seen.count(path)) return;
            if (module.nodes.size() >= limits.maxNodes) return;
            Response r = get(path);
            if (r.transportError.empty() && r.status == 200) {
                seen.insert(path);
                take(path, r);
                return;
            }
        }
    }

    void visit(const std::string& path) {
        Response r = get(path);
        const EntryPoint* point = entryPoint(path);
        if (point && point->create && (!r.transportError.empty() || r.status != 200)) {
            Request create;
            create.method = "POST";
            create.target = "/restconf/data/" + path;
            create.body = point->create;
            create.hasBody = true;
            create.module = module.name;
            create.kind = "crawl";
            runner.send(create);
            r = get(path);
        }
        if (r.transportError.empty() && r.status == 200) take(path, r);
    }

    void take(const std::string& path, const Response& r) {
        rapidjson::Document doc;
        doc.Parse(r.body.c_str(), r.body.size());
        // An entry point that answers an empty body is a target with nothing to descend into.
        if (doc.HasParseError() && !(r.body.empty() && entryPoint(path))) return;
        noteKinds(doc, module);
        Node node;
        node.path = path;
        const std::string last = path.substr(path.find_last_of("/:") + 1);
        node.entry = last.find('=') != std::string::npos;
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
        }
        const bool top = path.back() == ':' || path.find('/') == std::string::npos;
        if (top || node.list || entryPoint(path)) module.snapshotPaths.push_back(path);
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
            enqueue(child(path, name));
        }
    }

    void run() {
        enqueue(module.name + ":");
        for (const auto& point : entryPoints()) {
            const std::string path = point.path;
            if (path.compare(0, module.name.size() + 1, module.name + ":") == 0) enqueue(path);
        }
        while (!queue.empty() && module.nodes.size() < limits.maxNodes) {
            std::string path = queue.front();
            queue.pop_front();
            visit(path);
        }
    }
};

}  // namespace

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
        Crawler crawler{runner, limits, module, {}, {}};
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

Snapshot snapshot(Runner& runner, const Module& module) {
    Snapshot out;
    for (const auto& path : module.snapshotPaths) {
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

}  // namespace robust
