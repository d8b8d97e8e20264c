// The write tables of every module but VELMARON-MSAN-MIB. Keys, names and bodies are those the
// default node takes: its bridge holds no VLAN, its ring no port and no instance, its CFM no
// domain, so the entries that need one make it first.
#include "reach.h"

namespace robust {

namespace {

ReachWrite post(std::string path, std::string body = "", BodyForm form = BodyForm::Flat,
                std::vector<ReachWrite> before = {}) {
    if (body.empty()) form = BodyForm::None;
    return {"POST", std::move(path), std::move(body), form, std::move(before)};
}
ReachWrite patch(std::string path, std::string body, BodyForm form = BodyForm::Flat,
                 std::vector<ReachWrite> before = {}) {
    if (body.empty()) form = BodyForm::None;
    return {"PATCH", std::move(path), std::move(body), form, std::move(before)};
}
ReachWrite del(std::string path, std::string body, BodyForm form, std::vector<ReachWrite> before) {
    if (body.empty()) form = BodyForm::None;
    return {"DELETE", std::move(path), std::move(body), form, std::move(before)};
}

// ---- VELMARON-MSAN-BASICCONF-MIB ----------------------------------------------------------

const std::string kBasicModule = "VELMARON-MSAN-BASICCONF-MIB";
const std::string kBasic = kBasicModule + ":" + kBasicModule + "/";

std::vector<ReachEntry> basicconf() {
    const std::string acl = kBasic + "aclTable";
    const std::string aclEntry = acl + "/aclEntry=173";
    const std::string mac = kBasic + "aclMacTable";
    const std::string macEntry = mac + "/aclMacEntry=reach";
    const std::string rules = kBasic + "aclRuleTable";
    const std::string rule = rules + "/aclRuleEntry=173,1";
    const std::string ruleBody = R"({"aclIndex":173,"aclRuleIndex":1,"aclRuleAction":1,"aclRuleProtocol":17})";
    const std::string ruleKey = R"({"aclIndex":173,"aclRuleIndex":1})";
    const std::string macRules = kBasic + "aclMacRuleTable";
    const std::string macRule = macRules + "/aclMacRuleEntry=reach,1";
    const std::string macRuleBody = R"({"aclMacName":"reach","aclMacRuleIndex":1,"aclMacRuleAction":1,"aclMacRuleCos":3})";
    const std::string macRuleKey = R"({"aclMacName":"reach","aclMacRuleIndex":1})";
    const std::string users = kBasic + "agentUserConfigTable";
    const std::string user = users + "/agentUserConfigEntry=reach";
    const std::string communities = kBasic + "agentSnmpCommunityConfigTable";
    const std::string community = communities + "/agentSnmpCommunityConfigEntry=reach";
    const std::string receivers = kBasic + "agentSnmpTrapReceiverConfigTable";
    const std::string receiver = receivers + "/agentSnmpTrapReceiverConfigEntry=reach,10.1.2.3";
    const std::string servers = kBasic + "agentSntpClientUcastServerTable";
    const std::string server = servers + "/agentSntpClientUcastServerEntry=192.0.2.77";
    return {
        {kBasicModule, kBasic + "agentNetworkConfigGroup", "PATCH sets the management VLAN and protocol",
         {},
         {patch(kBasic + "agentNetworkConfigGroup", R"({"agentNetworkMgmtVlan":7})"),
          patch(kBasicModule + ":" + kBasicModule, R"({"agentNetworkMgmtVlan":8})")},
         kBasic + "agentNetworkConfigGroup"},
        {kBasicModule, kBasic + "agentSerialGroup", "PATCH sets the serial port's timeout and rate",
         {},
         {patch(kBasic + "agentSerialGroup", R"({"agentSerialTimeout":5})")},
         kBasic + "agentSerialGroup"},
        {kBasicModule, kBasic + "agentAuthenticationGroup", "PATCH sets the default authentication list",
         {},
         {patch(kBasic + "agentAuthenticationGroup", R"({"agentUserConfigDefaultAuthenticationList":"radiusFirst"})")},
         kBasic + "agentAuthenticationGroup"},
        {kBasicModule, kBasic + "agentSntpClient", "PATCH sets the SNTP client's mode and port",
         {},
         {patch(kBasic + "agentSntpClient", R"({"agentSntpClientMode":2,"agentSntpClientPort":124})")},
         kBasic + "agentSntpClient"},
        {kBasicModule, kBasic + "agentSntpClientUcastServerTable",
         "POST adds a server, PATCH sets its version or precedence, DELETE removes it",
         {},
         {post(server, R"({"agentSntpClientUcastServerPrecedence":5})"),
          post(servers, R"({"agentSntpClientUcastServerAddress":"192.0.2.77","agentSntpClientUcastServerVersion":3})"),
          patch(server, R"({"agentSntpClientUcastServerVersion":3})", BodyForm::Flat, {post(server)}),
          del(server, "", BodyForm::None, {post(server)}),
          del(server, R"({"agentSntpClientUcastServerAddress":"192.0.2.77"})", BodyForm::Flat, {post(server)})},
         servers},
        {kBasicModule, kBasic + "agentSnmpCommunityConfigTable",
         "POST adds a community, PATCH sets its access mode, DELETE removes it",
         {},
         {post(community, R"({"agentSnmpCommunityAccessMode":2})"),
          patch(community, R"({"agentSnmpCommunityAccessMode":2})", BodyForm::Flat, {post(community)}),
          del(community, "", BodyForm::None, {post(community)}),
          del(community, R"({"agentSnmpCommunityName":"reach"})", BodyForm::Flat, {post(community)})},
         communities},
        {kBasicModule, kBasic + "agentSnmpTrapReceiverConfigTable",
         "POST adds a trap receiver, DELETE removes it",
         {},
         {post(receiver),
          del(receiver, "", BodyForm::None, {post(receiver)}),
          del(receiver, R"({"agentSnmpTrapReceiverCommunityName":"reach","agentSnmpTrapReceiverIPAddress":"10.1.2.3"})",
              BodyForm::Flat, {post(receiver)})},
         receivers},
        {kBasicModule, kBasic + "agentUserConfigTable",
         "POST adds a user, PATCH sets its access mode or list, DELETE removes it; arrays name several",
         {},
         {post(user),
          post(users, R"({"agentUserName":"reach","agentUserAccessMode":2})"),
          post(users, R"([{"agentUserName":"reach","agentUserAccessMode":2}])", BodyForm::Array),
          patch(user, R"({"agentUserAccessMode":2})", BodyForm::Flat, {post(user)}),
          patch(users, R"({"agentUserName":"reach","agentUserAccessMode":2})", BodyForm::Flat, {post(user)}),
          patch(users, R"([{"agentUserName":"reach","agentUserAccessMode":2}])", BodyForm::Array, {post(user)}),
          del(user, "", BodyForm::None, {post(user)}),
          del(user, R"({"agentUserName":"reach"})", BodyForm::Flat, {post(user)}),
          del(users, R"({"agentUserName":"reach"})", BodyForm::Flat, {post(user)}),
          del(users, R"([{"agentUserName":"reach"}])", BodyForm::Array, {post(user)})},
         users},
        {kBasicModule, kBasic + "aclTable", "POST creates the IP access list its URL names, DELETE removes it",
         {},
         {post(aclEntry), del(aclEntry, "", BodyForm::None, {post(aclEntry)}),
          del(aclEntry, R"({"aclIndex":173})", BodyForm::Flat, {post(aclEntry)})},
         acl},
        {kBasicModule, kBasic + "aclMacTable", "POST creates the MAC access list its URL names, DELETE removes it",
         {},
         {post(macEntry), del(macEntry, "", BodyForm::None, {post(macEntry)}),
          del(macEntry, R"({"aclMacName":"reach"})", BodyForm::Flat, {post(macEntry)})},
         mac},
        {kBasicModule, kBasic + "aclRuleTable",
         "POST adds a rule to an IP access list, the bridge numbering it; DELETE removes it",
         {post(aclEntry)},
         {post(rule, ruleBody),
          post(rules, R"({"aclRuleEntry":[)" + ruleBody + "]}", BodyForm::EntryArray),
          del(rule, "", BodyForm::None, {post(rule, ruleBody)}),
          del(rule, ruleKey, BodyForm::Flat, {post(rule, ruleBody)}),
          del(rule, R"({"aclRuleEntry":[)" + ruleKey + "]}", BodyForm::EntryArray, {post(rule, ruleBody)})},
         rules},
        {kBasicModule, kBasic + "aclMacRuleTable",
         "POST adds a rule to a MAC access list, the bridge numbering it; DELETE removes it",
         {post(macEntry)},
         {post(macRule, macRuleBody),
          post(macRules, R"({"aclMacRuleEntry":[)" + macRuleBody + "]}", BodyForm::EntryArray),
          del(macRule, "", BodyForm::None, {post(macRule, macRuleBody)}),
          del(macRule, macRuleKey, BodyForm::Flat, {post(macRule, macRuleBody)}),
          del(macRule, R"({"aclMacRuleEntry":[)" + macRuleKey + "]}", BodyForm::EntryArray, {post(macRule, macRuleBody)})},
         macRules},
    };
}

// ---- ieee802-dot1q-bridge -----------------------------------------------------------------

const std::string kBridgeModule = "ieee802-dot1q-bridge";
const std::string kComponent = kBridgeModule + ":bridges/bridge=Bridge/component=Component";

std::vector<ReachEntry> bridge() {
    const std::string vlans = kComponent + "/bridge-vlan";
    const std::string vlan = vlans + "/vlan=2001";
    const ReachWrite makeVlan = post(vlan, R"({"name":"reach"})");
    const std::string registration = kComponent + "/filtering-database/vlan-registration-entry=1,2001";
    const std::string port = registration + "/port-map=5";
    return {
        {kBridgeModule, kBridgeModule + ":bridges/bridge/component/bridge-vlan/vlan",
         "POST creates the VLAN and names it from the body, DELETE removes it",
         {},
         {makeVlan, post(vlan), del(vlan, "", BodyForm::None, {makeVlan}),
          del(vlan, R"({"vid":2001})", BodyForm::Flat, {makeVlan})},
         vlans},
        {kBridgeModule, kBridgeModule + ":bridges/bridge/component/filtering-database/vlan-registration-entry/port-map",
         "POST makes the URL's port a member of the VLAN, DELETE takes it out; no body is read on writes",
         {makeVlan},
         {post(port), del(port, "", BodyForm::None, {post(port)}),
          del(port, R"({"vids":2001,"port-ref":5})", BodyForm::Flat, {post(port)}),
          del(port, R"({"port-map":[{"port-ref":5}]})", BodyForm::EntryArray, {post(port)})},
         registration},
    };
}

// The CFM domain 1, its association 1 and MEP 9 on ge0/3: the ring ports' linked MEP.
const ReachWrite kCfmMd = post("ietf-cfm:dot1agCfmMd/dot1agCfmMdEntry=1", R"({"dot1agCfmMdName":"reach","dot1agCfmMdMdLevel":3})");
const ReachWrite kCfmMa = post("ietf-cfm:dot1agCfmMa/dot1agCfmMaNetEntry=1,1",
                               R"({"dot1agCfmMaNetName":"reach","dot1agCfmMaNetCcmInterval":"interval1s"})");
const ReachWrite kCfmMep = post("ietf-cfm:dot1agCfmMep/dot1agCfmMepEntry=1,1,9",
                                R"({"dot1agCfmMepIfIndex":"ge0/3","dot1agCfmMepActive":true})");

// ---- ietf-erp ------------------------------------------------------------------------------

const std::string kErpModule = "ietf-erp";
const std::string kRing = kErpModule + ":erp-config/rings/ring=ring1";

std::vector<ReachEntry> erp() {
    const std::string ports = kRing + "/ring-ports";
    const std::string port = ports + "/port=port0";
    const ReachWrite makePort = post(port, R"({"interface":"ge0/2","port-id":"port0"})");
    const std::string instances = kRing + "/instances";
    const std::string instance = instances + "/instance=1,100";
    const ReachWrite makeInstance = post(instance, R"({"vlan-ids":"101"})");
    const std::string instancePort = instance + "/ports/port=port0";
    const ReachWrite linkPort = patch(instancePort, R"({"rpl-port-role":"owner","Linked-MepId":9})");
    const std::string unit = kErpModule + ":erp-config/rings/ring/";
    return {
        {kErpModule, unit + "ring-ports/port", "POST adds a ring port on an interface, PATCH moves it, DELETE removes it",
         {},
         {makePort, patch(port, R"({"interface":"ge0/3"})", BodyForm::Flat, {makePort}),
          del(port, "", BodyForm::None, {makePort}), del(port, R"({"port-id":"port0"})", BodyForm::Flat, {makePort})},
         ports},
        {kErpModule, unit + "instances/instance",
         "POST adds an instance with its data VLANs, PATCH sets them, DELETE removes it",
         {},
         {makeInstance, post(instance),
          patch(instance, R"({"vlan-ids":"102"})", BodyForm::Flat, {makeInstance}),
          patch(instance + "/vlan-ids", R"({"vlan-ids":"103"})", BodyForm::Flat, {makeInstance}),
          del(instance, "", BodyForm::None, {makeInstance}),
          del(instance, R"({"ring-id":1,"aps-vlan":100})", BodyForm::Flat, {makeInstance})},
         instances},
        {kErpModule, unit + "instances/instance/profile-parameters",
         "PATCH sets the instance's mode and timers",
         {makeInstance},
         {patch(instance + "/profile-parameters", R"({"wtr":120})"),
          patch(instance + "/profile-parameters", R"({"mode":"non-revertive","timers":{"guard":6}})")},
         instance + "/profile-parameters"},
        {kErpModule, unit + "instances/instance/ports/port",
         "PATCH links a ring port to a MEP and sets its role in the instance, DELETE resets both",
         {kCfmMd, kCfmMa, kCfmMep, makePort, makeInstance},
         {patch(instancePort, R"({"Linked-MepId":9})"), patch(instancePort, R"({"rpl-port-role":"owner","Linked-MepId":9})"),
          del(instancePort, "", BodyForm::None, {linkPort}),
          del(instancePort, R"({"port-id":"port0"})", BodyForm::Flat, {linkPort})},
         instance + "/ports"},
    };
}

// ---- ietf-cfm ------------------------------------------------------------------------------

const std::string kCfmModule = "ietf-cfm";

std::vector<ReachEntry> cfm() {
    const std::string md = kCfmMd.path;
    const ReachWrite& makeMd = kCfmMd;
    const std::string net = kCfmMa.path;
    const ReachWrite& makeNet = kCfmMa;
    const std::string comp = kCfmModule + ":dot1agCfmMa/dot1agCfmMaCompEntry=1,1,1";
    const ReachWrite makeComp = post(comp, R"({"dot1agCfmMaCompPrimaryVlanId":100})");
    const std::string mep = kCfmMep.path;
    const ReachWrite& makeMep = kCfmMep;
    return {
        {kCfmModule, kCfmModule + ":dot1agCfmMd/dot1agCfmMdEntry",
         "POST creates the maintenance domain, PATCH sets its name or level, DELETE removes it and its MAs",
         {},
         {makeMd, post(md), patch(md, R"({"dot1agCfmMdMdLevel":5})", BodyForm::Flat, {makeMd}),
          del(md, "", BodyForm::None, {makeMd}), del(md, R"({"dot1agCfmMdIndex":1})", BodyForm::Flat, {makeMd})},
         kCfmModule + ":dot1agCfmMd"},
        {kCfmModule, kCfmModule + ":dot1agCfmMa/dot1agCfmMaNetEntry",
         "POST creates the maintenance association, PATCH sets its name or interval, DELETE removes it",
         {makeMd},
         {makeNet, patch(net, R"({"dot1agCfmMaNetCcmInterval":"interval10s"})", BodyForm::Flat, {makeNet}),
          del(net, "", BodyForm::None, {makeNet}),
          del(net, R"({"dot1agCfmMdIndex":1,"dot1agCfmMaIndex":1})", BodyForm::Flat, {makeNet})},
         kCfmModule + ":dot1agCfmMa/dot1agCfmMaNetEntry"},
        {kCfmModule, kCfmModule + ":dot1agCfmMa/dot1agCfmMaCompEntry",
         "POST creates the association with a primary VLAN, PATCH sets it, DELETE clears it",
         {makeMd},
         {makeComp, patch(comp, R"({"dot1agCfmMaCompPrimaryVlanId":200})", BodyForm::Flat, {makeComp}),
          del(comp, "", BodyForm::None, {makeComp}),
          del(comp, R"({"dot1agCfmMdIndex":1,"dot1agCfmMaIndex":1,"dot1agCfmMaComponentId":1})", BodyForm::Flat,
              {makeComp})},
         kCfmModule + ":dot1agCfmMa/dot1agCfmMaCompEntry"},
        {kCfmModule, kCfmModule + ":dot1agCfmMep/dot1agCfmMepEntry",
         "POST creates the MEP on an interface, PATCH changes it, DELETE removes it",
         {makeMd, makeNet},
         {makeMep, patch(mep, R"({"dot1agCfmMepCciEnabled":true})", BodyForm::Flat, {makeMep}),
          del(mep, "", BodyForm::None, {makeMep}),
          del(mep, R"({"dot1agCfmMdIndex":1,"dot1agCfmMaIndex":1,"dot1agCfmMepIdentifier":9})", BodyForm::Flat,
              {makeMep})},
         kCfmModule + ":dot1agCfmMep"},
    };
}

// ---- ietf-access-control-list ----------------------------------------------------------------

const std::string kAclModule = "ietf-access-control-list";
const std::string kAcls = kAclModule + ":acls";

std::vector<ReachEntry> acls() {
    const std::string acl = kAcls + "/acl=reach";
    const std::string aclBody =
        R"({"name":"reach","aces":{"ace":[{"name":"r1","actions":{"forwarding":"drop"}}]}})";
    const ReachWrite makeAcl = post(acl, aclBody);
    const std::string interval = kAcls + "/acl-stats-report-interval";
    const std::string points = kAcls + "/attachment-points/interface";
    const std::string point = points + "=ge0%2F1";
    const std::string sets = R"("ingress":{"acl-sets":{"acl-set":[{"name":"reach"}]}})";
    const ReachWrite attach = post(point, "{" + sets + "}");
    return {
        {kAclModule, kAcls + "/acl", "POST creates the ACL with its ACEs, DELETE removes it",
         {},
         {makeAcl, post(kAcls + "/acl", aclBody), del(acl, "", BodyForm::None, {makeAcl}),
          del(acl, R"({"name":"reach"})", BodyForm::Flat, {makeAcl})},
         kAcls + "/acl"},
        {kAclModule, interval, "POST sets the interval its URL gives, DELETE sets the default 100",
         {},
         {post(interval + "=300"), post(interval + "/300"), del(interval, "", BodyForm::None, {post(interval + "=300")})},
         interval},
        {kAclModule, points, "POST attaches ACLs to the interface's sides, DELETE detaches them",
         {makeAcl},
         {attach, post(points, R"({"interface-id":"ge0/1",)" + sets + "}"),
          post(points, R"([{"interface-id":"ge0/1",)" + sets + "}]", BodyForm::Array),
          del(point, "", BodyForm::None, {attach}), del(point, "{" + sets + "}", BodyForm::Flat, {attach})},
         point},
    };
}

// ---- ieee8023-lag ---------------------------------------------------------------------------

const std::string kLagModule = "ieee8023-lag";

std::vector<ReachEntry> lag() {
    const std::string agg = kLagModule + ":dot3adAgg/dot3adAggEntry=16";
    const std::string port = kLagModule + ":dot3adAggPort/dot3adAggPortEntry=1";
    return {
        {kLagModule, kLagModule + ":dot3adAgg/dot3adAggEntry", "PATCH sets the aggregator's administrative state",
         {},
         {patch(agg, R"({"dot3adAggAdminState":"down"})")},
         agg},
        {kLagModule, kLagModule + ":dot3adAggPort/dot3adAggPortEntry", "PATCH attaches the port to an aggregator",
         {},
         {patch(port, R"({"dot3adAggPortAttachedAggID":16})")},
         port},
    };
}

// ---- ietf-ptp, ietf-system, storm-control, ietf-interfaces -------------------------------------

std::vector<ReachEntry> small() {
    const std::string ptp = "ietf-ptp:ptp";
    const std::string instance = ptp + "/instance-list=1";
    const ReachWrite makeInstance = post(ptp + "/instance-list", R"({"instance-number":1})");
    const std::string storm = "storm-control:storm-config/storm-control";
    const std::string threshold = storm + "/thresholds=ge0%2F1,broadcast";
    const std::string interface = "ietf-interfaces:interfaces/interface=ge0%2F3";
    return {
        {"ietf-ptp", ptp, "PATCH switches PTP on or off by the value its URL gives",
         {},
         {patch(ptp + "/enabled=true", "")},
         ptp + "/enabled"},
        {"ietf-ptp", ptp + "/instance-list",
         "POST creates the clock instance and sets its data sets, DELETE removes it",
         {},
         {makeInstance, post(instance, R"({"instance-number":1})"),
          post(instance, R"({"default-ds":{"number-ports":1,"domain-number":44,"slave-only":true,"profile":"g8275.2.1"}})", BodyForm::Flat, {makeInstance}),
          del(instance, "", BodyForm::None, {makeInstance}),
          del(instance, R"({"instance-number":1})", BodyForm::Flat, {makeInstance})},
         ptp + "/instance-list"},
        {"ietf-system", "ietf-system:system", "PATCH sets the contact, host name and location",
         {},
         {patch("ietf-system:system", R"({"contact":"reach","hostname":"reach","location":"reach"})")},
         "ietf-system:system"},
        {"storm-control", storm + "/thresholds", "PATCH sets an interface's rate for one traffic class",
         {},
         {patch(threshold, R"({"value":500})"),
          patch(storm + "/thresholds=ge0%2F1", R"({"traffic-class":"broadcast","value":600})")},
         threshold},
        {"storm-control", storm + "/action", "PATCH switches dropping on or off for every interface",
         {},
         {patch(storm + "/action", R"({"action":"action-drop"})"), patch(storm, R"({"action":"action-drop"})")},
         storm + "/action"},
        {"ietf-interfaces", "ietf-interfaces:interfaces/interface",
         "PATCH sets the interface's administrative state and description",
         {},
         {patch(interface, R"({"enabled":true,"description":"reach"})")},
         interface},
    };
}

}  // namespace

std::vector<ReachEntry> reachOtherModules() {
    std::vector<ReachEntry> all;
    for (auto part : {basicconf(), bridge(), erp(), cfm(), acls(), lag(), small()})
        for (auto& e : part) all.push_back(std::move(e));
    return all;
}

std::vector<ReadOnlyUnit> readOnlyOtherModules() { return {}; }

}  // namespace robust
