// The write tables of every module but VELMARON-MSAN-MIB. Keys, names and bodies are those the
// default node takes once the crawl's entry points have run (its ring port0 and instance 1,100,
// CFM domain 1 with association 1 and MEP 1, PTP instance 1, the ACL "crawl" on ge0/1): each
// entry writes beside what the crawl made, and makes first the parents it needs.
#include "reach.h"

namespace robust {

namespace {

// Builds a POST. An empty body sets the form to None whatever form is passed, so post(path) is a
// bodiless POST. A body given alone defaults to Flat.
ReachWrite post(std::string path, std::string body = "", BodyForm form = BodyForm::Flat,
                std::vector<ReachWrite> before = {}) {
    if (body.empty()) form = BodyForm::None;
    return {"POST", std::move(path), std::move(body), form, std::move(before)};
}
// Works like post but for PATCH. The body has no default, so every PATCH below states one; an
// empty body (the PTP switch) again means no body.
ReachWrite patch(std::string path, std::string body, BodyForm form = BodyForm::Flat,
                 std::vector<ReachWrite> before = {}) {
    if (body.empty()) form = BodyForm::None;
    return {"PATCH", std::move(path), std::move(body), form, std::move(before)};
}
// Every argument must be given. So each delete below states its form and the write that makes the
// entry it removes, because the simulator is put back after each write and an entry made by an
// earlier write is gone.
ReachWrite del(std::string path, std::string body, BodyForm form, std::vector<ReachWrite> before) {
    if (body.empty()) form = BodyForm::None;
    return {"DELETE", std::move(path), std::move(body), form, std::move(before)};
}

// ---- VELMARON-MSAN-BASICCONF-MIB ----------------------------------------------------------

const std::string kBasicModule = "VELMARON-MSAN-BASICCONF-MIB";
// The module's name, a colon, the name again, then '/'. This is the module's top node, so table
// paths read kBasicModule:kBasicModule/aclTable.
const std::string kBasic = kBasicModule + ":" + kBasicModule + "/";

// Groups are written by PATCH alone and shown at their own path. Tables get a POST to the entry
// URL and, where the reason says so, writes to the table URL with the keys in the body. Every
// PATCH and DELETE of a table's entry carries a POST of that entry in its before, so it acts on an
// entry that exists.
std::vector<ReachEntry> basicconf() {
    const std::string acl = kBasic + "aclTable";
    // The IP list is keyed 173 and the MAC list "reach". Each is made by a bodiless POST to its
    // entry URL, and each is also the prepare of its rule table, since rules need their list.
    const std::string aclEntry = acl + "/aclEntry=173";
    const std::string mac = kBasic + "aclMacTable";
    const std::string macEntry = mac + "/aclMacEntry=reach";
    const std::string rules = kBasic + "aclRuleTable";
    const std::string rule = rules + "/aclRuleEntry=173,1";
    // The rule's full body repeats the URL's two keys. ruleKey, the keys alone, is the body of the
    // deletes that name the rule, either flat or wrapped in an aclRuleEntry array.
    const std::string ruleBody = R"({"aclIndex":173,"aclRuleIndex":1,"aclRuleAction":1,"aclRuleProtocol":17})";
    const std::string ruleKey = R"({"aclIndex":173,"aclRuleIndex":1})";
    const std::string macRules = kBasic + "aclMacRuleTable";
    const std::string macRule = macRules + "/aclMacRuleEntry=reach,1";
    // Same shape as ruleBody, keyed by the MAC list's name and the rule's number, with the same
    // values as macRule's URL keys.
    const std::string macRuleBody = R"({"aclMacName":"reach","aclMacRuleIndex":1,"aclMacRuleAction":1,"aclMacRuleCos":3})";
    const std::string macRuleKey = R"({"aclMacName":"reach","aclMacRuleIndex":1})";
    const std::string users = kBasic + "agentUserConfigTable";
    // The user table is written in every form. There is a bodiless POST to the entry URL, a flat
    // object or one-element array at the table URL, and deletes at both URLs, flat or array, all
    // naming the user "reach".
    const std::string user = users + "/agentUserConfigEntry=reach";
    const std::string communities = kBasic + "agentSnmpCommunityConfigTable";
    const std::string community = communities + "/agentSnmpCommunityConfigEntry=reach";
    const std::string receivers = kBasic + "agentSnmpTrapReceiverConfigTable";
    // The receiver's key has two parts, a community name and an address. The flat delete body
    // below names both with the URL's values.
    const std::string receiver = receivers + "/agentSnmpTrapReceiverConfigEntry=reach,10.1.2.3";
    const std::string servers = kBasic + "agentSntpClientUcastServerTable";
    // The first POST names the server in its URL only; the second names it only by the address
    // member in the body at the table URL. Each PATCH and DELETE pair likewise uses one URL or the
    // other, after a bodiless POST makes the server.
    const std::string server = servers + "/agentSntpClientUcastServerEntry=192.0.2.77";
    // The module-root entry PATCHes the same management VLAN member as the group's entry, and it
    // is shown through the group's GET, where that member is read.
    return {
        {kBasicModule, kBasic + "agentNetworkConfigGroup", "PATCH sets the management VLAN and protocol",
         {},
         {patch(kBasic + "agentNetworkConfigGroup", R"({"agentNetworkMgmtVlan":7})")},
         kBasic + "agentNetworkConfigGroup"},
        {kBasicModule, kBasicModule + ":" + kBasicModule, "the module is the management network group: PATCH sets it",
         {},
         {patch(kBasicModule + ":" + kBasicModule, R"({"agentNetworkMgmtVlan":8})")},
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
          patch(servers, R"({"agentSntpClientUcastServerAddress":"192.0.2.77","agentSntpClientUcastServerVersion":3})",
                BodyForm::Flat, {post(server)}),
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
          del(user, R"([{"agentUserName":"reach"}])", BodyForm::Array, {post(user)}),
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
// The bridge and component are fixed names. Writes use these keyed paths, while the units below
// spell bridges/bridge/component without keys.
const std::string kComponent = kBridgeModule + ":bridges/bridge=Bridge/component=Component";

// Covers the VLAN table and a VLAN's port map. The port-map entry's prepare is makeVlan, because
// its registration entry, keyed with VLAN 2001, exists only alongside that VLAN, as the read-only
// list's reason for registration entries says.
std::vector<ReachEntry> bridge() {
    const std::string vlans = kComponent + "/bridge-vlan";
    const std::string vlan = vlans + "/vlan=2001";
    // Made from a name body. A bodiless POST of the same VLAN is also listed, and every delete is
    // preceded by this one.
    const ReachWrite makeVlan = post(vlan, R"({"name":"reach"})");
    const std::string registration = kComponent + "/filtering-database/vlan-registration-entry=1,2001";
    // The port-map deletes are sent with no body, a flat body and an array body. Since the reason
    // says no body is read on writes, each of the three should remove port 5 the same way. The
    // change shows at the registration entry above.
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

// ---- ietf-erp ------------------------------------------------------------------------------

const std::string kErpModule = "ietf-erp";
// The crawl's one ring; every write below names it by its key.
const std::string kRing = kErpModule + ":erp-config/rings/ring=ring1";

// Covers ring ports, instances and their parameters. Only the POSTs make instance 2,200. The
// PATCHes and DELETEs act on the crawl's instance 1,100 with no before, relying on the restore
// after each write to bring it back.
std::vector<ReachEntry> erp() {
    const std::string ports = kRing + "/ring-ports";
    const std::string port = ports + "/port=port1";
    // Adds port1 on ge0/3 beside the crawl's port0. The PATCH then moves it to ge0/4, and each
    // delete is preceded by this POST.
    const ReachWrite makePort = post(port, R"({"interface":"ge0/3","port-id":"port1"})");
    const std::string instances = kRing + "/instances";
    // A new instance takes the daemon a second: the changes and deletes act on the crawl's.
    const std::string newInstance = instances + "/instance=2,200";
    const std::string instance = instances + "/instance=1,100";
    // The profile takes both a flat member and a nested timers object, and the timers node takes
    // both too. Both entries are shown at the profile, the GET above timers.
    const std::string profile = instance + "/profile-parameters";
    // The crawl's port0 linked to its MEP 1.
    const std::string instancePort = instance + "/ports/port=port0";
    // Sets the role and the MEP together. It is a listed write and also the before of both
    // deletes, so each DELETE resets something that is set.
    const ReachWrite linkPort = patch(instancePort, R"({"rpl-port-role":"owner","Linked-MepId":1})");
    // Units carry no keys, so the ring's key is dropped here.
    const std::string unit = kErpModule + ":erp-config/rings/ring/";
    return {
        {kErpModule, unit + "ring-ports/port",
         "POST adds the ring's second port on an interface, PATCH moves it, DELETE removes it",
         {},
         {makePort, patch(port, R"({"interface":"ge0/4"})", BodyForm::Flat, {makePort}),
          del(port, "", BodyForm::None, {makePort}), del(port, R"({"port-id":"port1"})", BodyForm::Flat, {makePort})},
         ports},
        {kErpModule, unit + "instances/instance",
         "POST adds an instance with its data VLANs, PATCH sets them, DELETE removes it",
         {},
         {post(newInstance, R"({"vlan-ids":"201"})"), post(newInstance), patch(instance, R"({"vlan-ids":"102"})"),
          patch(instance + "/vlan-ids", R"({"vlan-ids":"103"})"), del(instance, "", BodyForm::None, {}),
          del(instance, R"({"ring-id":1,"aps-vlan":100})", BodyForm::Flat, {})},
         instances},
        {kErpModule, unit + "instances/instance/profile-parameters", "PATCH sets the instance's mode and timers",
         {},
         {patch(profile, R"({"wtr":120})"), patch(profile, R"({"mode":"non-revertive","timers":{"guard":6}})")},
         profile},
        {kErpModule, unit + "instances/instance/profile-parameters/timers", "PATCH sets the instance's timers",
         {},
         {patch(profile + "/timers", R"({"wtr":77})"), patch(profile + "/timers", R"({"timers":{"hold-off":4}})")},
         profile},
        {kErpModule, unit + "instances/instance/ports/port",
         "PATCH links a ring port to a MEP and sets its role in the instance, DELETE resets both",
         {},
         {patch(instancePort, R"({"Linked-MepId":1})"), linkPort, del(instancePort, "", BodyForm::None, {linkPort}),
          del(instancePort, R"({"port-id":"port0"})", BodyForm::Flat, {linkPort})},
         instance + "/ports"},
    };
}

// ---- ietf-cfm ------------------------------------------------------------------------------

const std::string kCfmModule = "ietf-cfm";

// The daemon holds one domain, which the crawl made (1, with association 1 and its MEP 1): the
// domain's create deletes it first, the other tables write below it, the MEP in an association
// of its own (an association holds one MEP).
std::vector<ReachEntry> cfm() {
    // The domain's PATCH and both DELETEs have no before and act on the crawl's domain 1. The
    // simulator's restore after each write brings that domain back for the next write.
    const std::string md = kCfmModule + ":dot1agCfmMd/dot1agCfmMdEntry=1";
    const ReachWrite dropMd = del(md, "", BodyForm::None, {});
    // Domain 1's association 2, beside the crawl's association 1. makeNet is also the MEP table's
    // prepare, and the MEP key 1,2,9 names this domain and association.
    const std::string net = kCfmModule + ":dot1agCfmMa/dot1agCfmMaNetEntry=1,2";
    const ReachWrite makeNet = post(net, R"({"dot1agCfmMaNetName":"reach","dot1agCfmMaNetCcmInterval":"interval1s"})");
    // The component entry's keys run domain, component and association; its delete body names them
    // in that same order with the same values.
    const std::string comp = kCfmModule + ":dot1agCfmMa/dot1agCfmMaCompEntry=1,1,3";
    const ReachWrite makeComp = post(comp, R"({"dot1agCfmMaCompPrimaryVlanId":100})");
    const std::string mep = kCfmModule + ":dot1agCfmMep/dot1agCfmMepEntry=1,2,9";
    // The MEP is placed on ge0/3 and made active when created. Each delete body names the same
    // three keys as the URL.
    const ReachWrite makeMep = post(mep, R"({"dot1agCfmMepIfIndex":"ge0/3","dot1agCfmMepActive":true})");
    return {
        {kCfmModule, kCfmModule + ":dot1agCfmMd/dot1agCfmMdEntry",
         "POST creates the maintenance domain, PATCH sets its name or level, DELETE removes it and its MAs",
         {},
         {post(md, R"({"dot1agCfmMdName":"reach","dot1agCfmMdMdLevel":3})", BodyForm::Flat, {dropMd}),
          post(md, "", BodyForm::None, {dropMd}), patch(md, R"({"dot1agCfmMdMdLevel":5})"),
          del(md, "", BodyForm::None, {}), del(md, R"({"dot1agCfmMdIndex":1})", BodyForm::Flat, {})},
         kCfmModule + ":dot1agCfmMd"},
        {kCfmModule, kCfmModule + ":dot1agCfmMa/dot1agCfmMaNetEntry",
         "POST creates the maintenance association, PATCH sets its name or interval, DELETE resets both",
         {},
         {makeNet, patch(net, R"({"dot1agCfmMaNetCcmInterval":"interval10s"})", BodyForm::Flat, {makeNet}),
          del(net, "", BodyForm::None, {makeNet}),
          del(net, R"({"dot1agCfmMdIndex":1,"dot1agCfmMaIndex":2})", BodyForm::Flat, {makeNet})},
         kCfmModule + ":dot1agCfmMa/dot1agCfmMaNetEntry"},
        {kCfmModule, kCfmModule + ":dot1agCfmMa/dot1agCfmMaCompEntry",
         "POST creates the association with a primary VLAN, PATCH sets it, DELETE clears it",
         {},
         {makeComp, patch(comp, R"({"dot1agCfmMaCompPrimaryVlanId":200})", BodyForm::Flat, {makeComp}),
          del(comp, "", BodyForm::None, {makeComp}),
          del(comp, R"({"dot1agCfmMdIndex":1,"dot1agCfmMaComponentId":1,"dot1agCfmMaIndex":3})", BodyForm::Flat,
              {makeComp})},
         kCfmModule + ":dot1agCfmMa/dot1agCfmMaCompEntry"},
        {kCfmModule, kCfmModule + ":dot1agCfmMep/dot1agCfmMepEntry",
         "POST creates the MEP on an interface, PATCH changes it, DELETE removes it",
         {makeNet},
         {makeMep, patch(mep, R"({"dot1agCfmMepCciEnabled":true})", BodyForm::Flat, {makeMep}),
          del(mep, "", BodyForm::None, {makeMep}),
          del(mep, R"({"dot1agCfmMdIndex":1,"dot1agCfmMaIndex":2,"dot1agCfmMepIdentifier":9})", BodyForm::Flat,
              {makeMep})},
         kCfmModule + ":dot1agCfmMep"},
    };
}

// ---- ietf-access-control-list ----------------------------------------------------------------

const std::string kAclModule = "ietf-access-control-list";
// The ACL module's top container, holding the ACLs, the statistics interval and the interface
// attachment points.
const std::string kAcls = kAclModule + ":acls";

std::vector<ReachEntry> acls() {
    const std::string acl = kAcls + "/acl=reach";
    // One ACE, r1, with a drop action. It is created whole with the ACL, because the read-only
    // list's reason says writes below an ACL are refused.
    const std::string aclBody =
        R"({"name":"reach","aces":{"ace":[{"name":"r1","actions":{"forwarding":"drop"}}]}})";
    const ReachWrite makeAcl = post(acl, aclBody);
    // The interval value goes in the URL, as "=300" or as "/300". The DELETE first sets 300, so
    // its return to the default is a visible change.
    const std::string interval = kAcls + "/acl-stats-report-interval";
    const std::string points = kAcls + "/attachment-points/interface";
    // The interface name's slash is sent as %2F in the key, as a client writes it, while the
    // bodies carry ge0/2 as it is.
    const std::string point = points + "=ge0%2F2";
    // A JSON member without braces. It is wrapped alone as the body of the entry URL's writes, or
    // joined after interface-id in the table URL's object or array element. Attaching names the
    // ACL "reach", which the entry's prepare makes first.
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
         {attach, post(points, R"({"interface-id":"ge0/2",)" + sets + "}"),
          post(points, R"([{"interface-id":"ge0/2",)" + sets + "}]", BodyForm::Array),
          del(point, "", BodyForm::None, {attach}), del(point, "{" + sets + "}", BodyForm::Flat, {attach})},
         point},
    };
}

// ---- ieee8023-lag ---------------------------------------------------------------------------

const std::string kLagModule = "ieee8023-lag";

std::vector<ReachEntry> lag() {
    // Aggregator 16 is only PATCHed, with no create or delete, and is shown at its own entry.
    const std::string agg = kLagModule + ":dot3adAgg/dot3adAggEntry=16";
    // Port 1 is attached to aggregator 16, the one the entry above writes, and shown at the port's
    // own entry.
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
    // The PTP switch carries its value in the URL and has an empty body, so its PATCH goes with no
    // body at all; the change shows at the enabled node.
    const std::string ptp = "ietf-ptp:ptp";
    const std::string instance = ptp + "/instance-list=2";
    // makeInstance POSTs to the list with the number in the body, while the second create names
    // instance 2 in its URL. The default-data-set entry POSTs to the instance, after its prepare
    // has made it.
    const ReachWrite makeInstance = post(ptp + "/instance-list", R"({"instance-number":2})");
    const std::string storm = "storm-control:storm-config/storm-control";
    // Two keys, interface and traffic class. The second PATCH names only the interface in its URL
    // and gives the class in its body, and both are shown at this full key.
    const std::string threshold = storm + "/thresholds=ge0%2F1,broadcast";
    // The PATCH sets enabled and description together, and the change is shown at the interface's
    // own entry.
    const std::string interface = "ietf-interfaces:interfaces/interface=ge0%2F3";
    return {
        {"ietf-ptp", ptp, "PATCH switches PTP on or off by the value its URL gives",
         {},
         {patch(ptp + "/enabled=true", "")},
         ptp + "/enabled"},
        {"ietf-ptp", ptp + "/instance-list", "POST creates the clock instance, DELETE removes it",
         {},
         {makeInstance, post(instance, R"({"instance-number":2})"), del(instance, "", BodyForm::None, {makeInstance}),
          del(instance, R"({"instance-number":2})", BodyForm::Flat, {makeInstance})},
         ptp + "/instance-list"},
        {"ietf-ptp", ptp + "/instance-list/default-ds", "POST sets the instance's default data set from its body",
         {makeInstance},
         {post(instance, R"({"default-ds":{"number-ports":1,"domain-number":44,"slave-only":true,"profile":"g8275.2.1"}})")},
         instance},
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

// Joins the parts in a fixed order. Each part is copied out of the initializer list, whose
// elements are const, so that its entries can then be moved.
std::vector<ReachEntry> reachOtherModules() {
    std::vector<ReachEntry> all;
    for (auto part : {basicconf(), bridge(), erp(), cfm(), acls(), lag(), small()})
        for (auto& e : part) all.push_back(std::move(e));
    return all;
}

// These units are matched by covers(): exactly, or, for a name ending in "Table", also its entry
// list. So each nested container and list is named on its own, while alarmTable also covers its
// entries.
std::vector<ReadOnlyUnit> readOnlyOtherModules() {
    const std::string bridge = kBridgeModule + ":bridges/bridge/component";
    const std::string fdb = bridge + "/filtering-database";
    const std::string acl = kAcls + "/acl/aces";
    const std::string sets = kAcls + "/attachment-points/interface/ingress";
    const std::string ring = kErpModule + ":erp-config/rings/ring";
    const std::string state = kErpModule + ":erp-state";
    const std::string stateRing = state + "/rings/ring";
    const std::string statePort = stateRing + "/instances/instance/ports/port";
    // Shared reasons: many ERP state nodes use ringState, and two counter nodes use counters.
    const char* const ringState = "the ring's state, read from the daemon";
    const char* const counters = "counters";
    return {
        {kBasicModule, kBasic + "agentSntpClientUnicast",
         "PATCH reads the poll interval and sends nothing: the daemon keeps its own"},
        {kBridgeModule, kBridgeModule + ":bridges", "the module's router: writes name a node below the one bridge"},
        {kBridgeModule, kBridgeModule + ":bridges/bridge",
         "the node's one bridge: POST and DELETE of it or its leaves succeed and do nothing"},
        {kBridgeModule, bridge, "the bridge's one component: POST and DELETE of it or its leaves succeed and do nothing"},
        {kBridgeModule, bridge + "/bridge-vlan", "the VLANs' container serves no write; each VLAN takes its own"},
        {kBridgeModule, bridge + "/bridge-vlan/vid-to-fid-allocation", "follows from the VLANs: no write"},
        {kBridgeModule, bridge + "/bridge-vlan/fid-to-vid-allocation", "follows from the VLANs: no write"},
        {kBridgeModule, bridge + "/bridge-vlan/vid-to-fid", "follows from the VLANs: no write"},
        {kBridgeModule, bridge + "/capabilities", "the component's fixed capabilities"},
        {kBridgeModule, fdb, "POST and DELETE succeed and change nothing; PATCH is not served"},
        {kBridgeModule, fdb + "/filtering-entry", "the MAC table is read only: POST and DELETE succeed and change nothing"},
        {kBridgeModule, fdb + "/filtering-entry/port-map",
         "an entry's ports are the read-only MAC table's: POST and DELETE succeed and change nothing"},
        {kBridgeModule, fdb + "/vlan-registration-entry",
         "one for each VLAN, made and removed with it; its ports are written in its port map"},
        {kLagModule, kLagModule + ":dot3adAgg", "the aggregators' container: writes name an aggregator"},
        {kLagModule, kLagModule + ":dot3adAgg/dot3adAggPortListEntry",
         "PATCH succeeds and changes nothing: a port joins an aggregator in its own entry"},
        {kAclModule, acl, "written only inside the ACL's POST body; a write below an ACL is refused"},
        {kAclModule, acl + "/ace", "written only inside the ACL's POST body; a write below an ACL is refused"},
        {kAclModule, acl + "/ace/actions", "written only inside the ACL's POST body; a write below an ACL is refused"},
        {kAclModule, acl + "/ace/statistics", "the ACE's hit counters"},
        {kAclModule, sets, "written by the interface's own write, whose body names its sets"},
        {kAclModule, sets + "/acl-sets", "written by the interface's own write, whose body names its sets"},
        {kAclModule, sets + "/acl-sets/acl-set", "written by the interface's own write, whose body names its sets"},
        {kAclModule, sets + "/acl-sets/acl-set/ace-statistics", "the attached ACEs' hit counters"},
        {kCfmModule, kCfmModule + ":dot1agCfmMd", "the domains' container: its next index is the daemon's, writes name a domain"},
        {kErpModule, kErpModule + ":erp-config", "serves GET only; the ring's ports and instances take the writes"},
        {kErpModule, kErpModule + ":erp-config/rings",
         "the ring list takes no write: every method succeeds and changes nothing"},
        {kErpModule, ring, "the node's one ring takes no write: every method succeeds and changes nothing"},
        {kErpModule, ring + "/ring-ports", "the ring ports' container: writes name a port"},
        {kErpModule, ring + "/instances", "the instances' container: writes name an instance"},
        {kErpModule, ring + "/instances/instance/ports", "the instance ports' container: writes name a port"},
        {kErpModule, state, ringState},
        {kErpModule, state + "/rings", ringState},
        {kErpModule, stateRing, ringState},
        {kErpModule, stateRing + "/instances", ringState},
        {kErpModule, stateRing + "/instances/instance", ringState},
        {kErpModule, stateRing + "/instances/instance/ports", ringState},
        {kErpModule, statePort, ringState},
        {kErpModule, statePort + "/remote", ringState},
        {kErpModule, statePort + "/aps-statistics", counters},
        {kErpModule, state + "/summary", ringState},
        {kErpModule, state + "/summary/ring-counters", counters},
        {"ietf-interfaces", "ietf-interfaces:interfaces-state", "operational state and counters"},
        {"ietf-interfaces", "ietf-interfaces:interfaces-state/interface", "operational state and counters"},
        {"ietf-restconf-monitoring", "ietf-restconf-monitoring:restconf-state/streams", "the server's fixed event streams"},
        {"ietf-restconf-monitoring", "ietf-restconf-monitoring:restconf-state/streams/stream",
         "the server's fixed event streams"},
        {"ietf-restconf-monitoring", "ietf-restconf-monitoring:restconf-state/streams/stream/access",
         "the server's fixed event streams"},
        {"ietf-system", "ietf-system:system-state", "the clock and boot time"},
        {"ietf-system", "ietf-system:system-state/clock", "the clock and boot time"},
        {"QN4751-NGN-PROXY-MIB", "QN4751-NGN-PROXY-MIB:QN4751-NGN-PROXY-MIB/alarmTable", "the node's active alarms"},
    };
}

}  // namespace robust
