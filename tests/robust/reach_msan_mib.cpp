// The write tables of VELMARON-MSAN-MIB, against the default node: the names written here
// ("reach", 97) are ones the node and the crawl leave free.
#include "reach.h"

namespace robust {

namespace {

// Module name put as the first field of every ReachEntry and ReadOnlyUnit in this file, both the
// write tables and the read-only units.
const char* const kModule = "VELMARON-MSAN-MIB";
// Prefix of every path in this module, written as module, colon, top container, slash; table and
// container names are appended straight after it, so it must keep its trailing slash.
const std::string kMib = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
// Prefix for paths in a second module; it is used only for the IP and MAC ACL parents that the ACL
// rule tables below need made first.
const std::string kBasic = "VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/";

// Builds one write; `before` is taken by value and moved in, so the callers' temporary lists are
// not copied again.
ReachWrite write(const std::string& method, const std::string& path, const std::string& body, BodyForm form,
                 std::vector<ReachWrite> before = {}) {
    // An empty body always forces BodyForm::None, whatever form was passed: post(path) sends no
    // body at all, while post(path, "{}") sends a Flat empty object. The two are different
    // requests.
    return ReachWrite{method, path, body, body.empty() ? BodyForm::None : form, std::move(before)};
}
// POST with a Flat body by default; leaving the body out gives a body-less POST through write's
// empty check.
ReachWrite post(const std::string& path, const std::string& body = "", BodyForm form = BodyForm::Flat,
                std::vector<ReachWrite> before = {}) {
    // Method is the literal string "POST"; all the other fields pass through unchanged.
    return write("POST", path, body, form, std::move(before));
}
// PATCH always takes a body and is always Flat, because no caller here sends a PATCH in any other
// form.
ReachWrite patch(const std::string& path, const std::string& body, std::vector<ReachWrite> before = {}) {
    // Passing BodyForm::Flat is only kept when `body` is non-empty, which every PATCH in this file
    // satisfies.
    return write("PATCH", path, body, BodyForm::Flat, std::move(before));
}
// A DELETE with no arguments besides the path is body-less. A body plus a form is given where the
// target reads the key from the body rather than from the URL.
ReachWrite del(const std::string& path, const std::string& body = "", BodyForm form = BodyForm::Flat,
               std::vector<ReachWrite> before = {}) {
    // Same shape as post; only the method string differs.
    return write("DELETE", path, body, form, std::move(before));
}

// A container whose leaves a PATCH sets.
ReachEntry container(const std::string& name, const std::string& why, const std::string& body) {
    // No prepare writes and exactly one PATCH on the container's own path. The final field is also
    // the container path, unlike the msanSystem entry below, which points it at one leaf.
    return ReachEntry{kModule, kMib + name, why, {}, {patch(kMib + name, body)}, kMib + name};
}

// A table whose existing entries a PATCH changes.
ReachEntry patched(const std::string& table, const std::string& why, const std::string& entry, const std::string& body,
                   std::vector<ReachWrite> prepare = {}) {
    // The PATCH goes to table/entry but the entry's final path is the table itself; `prepare` is
    // empty unless the edited entry needs parents made first, as the ACL rule tables do.
    return ReachEntry{kModule, kMib + table, why, std::move(prepare), {patch(kMib + table + "/" + entry, body)},
                      kMib + table};
}

// A table of entries made and removed: its POST, the PATCH and the DELETE of the entry the POST
// made (when `change` is given), and `more` writes, each with its own `before`.
ReachEntry table(const std::string& table, const std::string& why, std::vector<ReachWrite> prepare,
                 const std::string& entry, const std::string& create, const std::string& change,
                 std::vector<ReachWrite> more = {}) {
    // Example: table "msanL2cpProtocolTable" with entry "msanL2cpProtocolEntry=reach" gives kMib +
    // "msanL2cpProtocolTable/msanL2cpProtocolEntry=reach", and the POST, PATCH and keyed DELETE
    // all use that path.
    const std::string path = kMib + table + "/" + entry;
    // An empty `create` makes this a body-less POST; "{}" makes it a Flat empty object. Several
    // tables below rely on that difference.
    ReachWrite made = post(path, create);
    // The POST is always the first write, so the writes that follow can list it in their `before`.
    ReachEntry e{kModule, kMib + table, why, std::move(prepare), {made}, kMib + table};
    // The PATCH carries the POST in its own `before`, so it has an entry to change even when run
    // apart from the first write. An empty `change` leaves the PATCH out entirely.
    if (!change.empty()) e.writes.push_back(patch(path, change, {made}));
    // The keyed, body-less DELETE is always added, even for tables whose `more` holds further
    // DELETE forms, and it too re-makes the entry first.
    e.writes.push_back(del(path, "", BodyForm::None, {made}));
    // The extra writes keep their own `before` lists untouched; they are moved in after the
    // DELETE, so their order in the result follows the call.
    for (auto& w : more) e.writes.push_back(std::move(w));
    // Order of writes: POST, optional PATCH, keyed DELETE, then `more` in the given order.
    return e;
}

}  // namespace

// Returns one ReachEntry per table or container written; the ReachWrite locals below are copied
// into each entry that uses them, so one parent can appear in several prepare and before lists.
std::vector<ReachEntry> reachMsanMib() {
    // Table paths carry no trailing slash; entries are joined with "/" and a key, and keyless
    // DELETEs in `more` use these bare table paths.
    const std::string tcont = kMib + "msanOnuTcontProfileTable";
    const std::string flow = kMib + "msanOnuFlowProfileTable";
    const std::string onuMcast = kMib + "msanOnuMulticastProfileTable";
    const std::string onuVlan = kMib + "msanOnuVlanProfileTable";
    const std::string rules = kMib + "msanOnuVlanProfileRuleTable";
    const std::string l2cpProtocols = kMib + "msanL2cpProtocolTable";
    const std::string l2cpProfiles = kMib + "msanL2cpProfileTable";
    const std::string l2cpHeld = kMib + "msanL2cpProfileProtocolTable";
    const std::string mcastProfiles = kMib + "msanMulticastProfileTable";
    const std::string staticGroups = kMib + "msanMulticastProfileStaticGroupTable";
    const std::string mcastAcls = kMib + "msanMulticastAccessListTable";
    const std::string aclGroups = kMib + "msanMulticastAccessListGroupTable";
    const std::string aclIntfs = kMib + "msanMulticastAccessListIntfTable";
    const std::string groups = kMib + "msanMulticastGroupTable";
    const std::string secProfiles = kMib + "msanSecurityProfileTable";
    const std::string secAcls = kMib + "msanSecurityAclProfileTable";
    const std::string pairs = kMib + "msanOltProtectSwitchPairTable";
    const std::string attributes = kMib + "msanOnuCfgAttributeTable";
    const std::string serviceFlows = kMib + "msanServiceFlowProfileTable";
    const std::string services = kMib + "msanServiceProfileTable";
    const std::string servicePorts = kMib + "msanServicePortProfileTable";
    const std::string vlans = kMib + "msanVlanProfileTable";
    const std::string vlanPorts = kMib + "msanVlanPortProfileTable";
    const std::string uplinks = kMib + "msanUplinkPortVlanTable";

    // Parents the writes below stand on.
    const ReachWrite vlanProfile = post(onuVlan + "/msanOnuVlanProfileEntry=reach");
    // L2CP protocol and profile parents go out as Flat "{}", while most other parents here are
    // body-less POSTs; each keeps the body form the matching table() call uses for its own create.
    const ReachWrite l2cpProtocol = post(l2cpProtocols + "/msanL2cpProtocolEntry=reach", "{}");
    const ReachWrite l2cpProfile = post(l2cpProfiles + "/msanL2cpProfileEntry=reach", "{}");
    const ReachWrite mcastProfile = post(mcastProfiles + "/msanMulticastProfileEntry=reach");
    const ReachWrite mcastAcl = post(mcastAcls + "/msanMulticastAccessListEntry=reach");
    const ReachWrite secProfile = post(secProfiles + "/msanSecurityProfileEntry=reach");
    // Parents in the second module: the IP ACL is made before its rule, and the MAC ACL before its
    // rule, which is the order the prepare lists below give them.
    const ReachWrite ipAcl = post(kBasic + "aclTable/aclEntry=97", "{}");
    // Its first key repeats the 97 of aclEntry=97 above, and the pair "97,1" is the same key that
    // the msanIpAclRuleEntry PATCH names further down.
    const ReachWrite ipRule = post(kBasic + "aclRuleTable/aclRuleEntry=97,1", R"({"aclRuleAction":1,"aclRuleMatchEvery":true})");
    const ReachWrite macAcl = post(kBasic + "aclMacTable/aclMacEntry=reach", "{}");
    const ReachWrite macRule = post(kBasic + "aclMacRuleTable/aclMacRuleEntry=reach,1", R"({"aclMacRuleCos":1})");
    const ReachWrite serviceProfile = post(services + "/msanServiceProfileEntry=reach");
    const ReachWrite vlanPortProfile = post(vlans + "/msanVlanProfileEntry=reach");

    // These "Made" writes repeat the POST of the matching table() call, so a write in `more` can
    // list the entry it acts on in its own `before`.
    const ReachWrite tcontMade = post(tcont + "/msanOnuTcontProfileEntry=reach");
    const ReachWrite flowMade = post(flow + "/msanOnuFlowProfileEntry=reach");
    const ReachWrite onuMcastMade = post(onuMcast + "/msanOnuMulticastProfileEntry=reach");
    // Key "reach,1" pairs the ONU VLAN profile made by vlanProfile with rule 1, and the "{}" body
    // matches that table's create.
    const ReachWrite ruleMade = post(rules + "/msanOnuVlanProfileRuleEntry=reach,1", "{}");
    // Both keys are "reach": the profile from l2cpProfile and the protocol from l2cpProtocol. The
    // Rule value 1 matches the table's create body.
    const ReachWrite heldMade =
        post(l2cpHeld + "/msanL2cpProfileProtocolEntry=reach,reach", R"({"msanL2cpProfileProtocolRule":1})");
    const ReachWrite staticMade = post(staticGroups + "/msanMulticastProfileStaticGroupEntry=reach,232.9.9.7");
    const ReachWrite aclGroupMade = post(aclGroups + "/msanMulticastAccessListGroupEntry=reach,5,232.9.9.7", "{}");
    const ReachWrite groupMade =
        post(groups + "/msanMulticastGroupEntry=1,232.0.0.7", R"({"msanMulticastGroupName":"reach"})");
    const ReachWrite secAclMade = post(secAcls + "/msanSecurityAclProfileEntry=reach,1,1,97");
    // The two adjacent raw strings join into one JSON object, the same body the pair table's
    // create passes as one string.
    const ReachWrite pairMade = post(pairs + "/msanOltProtectSwitchPairEntry=reach",
                                     R"({"msanOltProtectSwitchPairPrimaryIfName":"gpon0/1",)"
                                     R"("msanOltProtectSwitchPairSecondaryIfName":"gpon0/2"})");
    // URL keys percent-encode "/" as %2F, so "ge0%2F2,400" names interface ge0/2 and VLAN 400;
    // bodies carry the interface unencoded, as the uplink DELETE body below does.
    const ReachWrite uplinkMade = post(uplinks + "/msanUplinkPortVlanEntry=ge0%2F2,400", R"({"msanUplinkPortVlanMode":1})");
    // An ONU's attributes are numbered in order: a POST to the ONU adds the next.
    const ReachWrite attributeMade = post(attributes + "/msanOnuCfgAttributeEntry=gpon0%2F1%2F1",
                                          R"({"msanOnuCfgAttributeName":"vlan","msanOnuCfgAttributeValue":"301"})");
    // Neither this POST nor the vlanPortMade one below has a body, matching the empty create of
    // their table() calls.
    const ReachWrite servicePortMade = post(servicePorts + "/msanServicePortProfileEntry=gpon0%2F1%2F2,reach");
    const ReachWrite vlanPortMade = post(vlanPorts + "/msanVlanPortProfileEntry=gpon0%2F1%2F2,reach");

    using F = BodyForm;
    // Entries are grouped by the body forms their writes need: Flat objects, bare JSON arrays
    // (Array), an object or array nested under the entry's own name (EntryObject, EntryArray), and
    // no body.
    return {
        // The containers of leaves.
        container("msanAcsGlobal", "the ACS client's settings", R"({"msanSecondaryDnsIpAddress":"1.1.1.1"})"),
        container("msanDhcpRaGlobal", "the DHCP relay agent's mode and formats", R"({"msanDhcpRaMode":1})"),
        container("msanErrorDisableGlobal", "the error-disable recovery settings", R"({"msanErrorDisableInterval":10})"),
        container("msanFtpServerGlobal", "the FTP server switched on and off", R"({"msanFtpServerAdminState":1})"),
        container("msanIgmpSnoopingGlobal", "the IGMP snooping settings",
                  R"({"msanIgmpSnoopingGroupMembershipInterval":300})"),
        container("msanNetworkGlobal", "the management network's address", R"({"msanNetworkSubnetMask":"255.255.0.0"})"),
        container("msanOltGlobal", "the OLT protection heartbeat",
                  R"({"msanOltProtectSwitchHeartbeatLossThreshold":4})"),
        container("msanOnuGlobal", "the ONU authentication settings", R"({"msanOnuAuthAutoLearning":1})"),
        container("msanSnmpGlobal", "the trap receivers' UDP port", R"({"msanSnmpTrapRecvUdpPort":1162})"),
        container("msanSntpGlobal", "the time zone", R"({"msanSntpTzName":"EET"})"),
        // The clock moves by itself: its own leaf shows the date set.
        ReachEntry{kModule, kMib + "msanSystem", "the date and time set; the other leaves are ignored", {},
                   {patch(kMib + "msanSystem", R"({"msanDateTime":"2030-01-02 03:04:05"})")},
                   kMib + "msanSystem/msanDateTime"},

        // Tables whose entries the node holds: a PATCH changes them.
        patched("msanDiagnosticsExtAlrSensorTable", "an external alarm sensor's logic",
                "msanDiagnosticsExtAlrSensorEntry=power", R"({"msanDiagnosticsExtAlrSensorLogic":1})"),
        patched("msanIpAclRuleTable", "VLAN conditions added to an IP ACL's rule",
                "msanIpAclRuleEntry=97,1", R"({"msanIpAclRuleCVlanId":20})", {ipAcl, ipRule}),
        patched("msanMacAclRuleTable", "VLAN conditions added to a MAC ACL's rule",
                "msanMacAclRuleEntry=reach,1", R"({"msanMacAclRuleSVlanId":5})", {macAcl, macRule}),
        patched("msanOltPortTable", "an OLT port's ONU discovery", "msanOltPortEntry=gpon0%2F1",
                R"({"msanOltPortOnuDiscoveryMode":1})"),
        patched("msanOnuCfgTable", "an ONU's configuration", "msanOnuCfgEntry=gpon0%2F1%2F1",
                R"({"msanOnuCfgPassword":"reach-pw"})"),
        patched("msanOnuUpgradeTable", "an upgrade slot given a task", "msanOnuUpgradeEntry=1",
                R"({"msanOnuUpgradeMethod":1,"msanOnuUpgradeOption":1,"msanOnuUpgradeImageInstance":1,)"
                R"("msanOnuUpgradeRebootMode":1,"msanOnuUpgradeScheduledTime":"20270202",)"
                R"("msanOnuUpgradeRebootScheduledTime":"04:00:00"})"),
        patched("msanPortTable", "a port's combo mode", "msanPortEntry=ge0%2F2", R"({"msanPortUsageType":2})"),
        patched("msanProfilePortDataTable", "a port's service VLAN", "msanProfilePortDataEntry=gpon0%2F1%2F1",
                R"({"msanProfilePortDataSVid":210})"),
        patched("msanQosPortTable", "a port's rate limit", "msanQosPortEntry=gpon0%2F1%2F1,2",
                R"({"msanQosPortPeakDataRate":1000})"),
        ReachEntry{kModule, kMib + "msanPortStormControlTable", "a port's storm control, set whole or in part", {},
                   {patch(kMib + "msanPortStormControlTable/msanPortStormControlEntry=ge0%2F1",
                          R"({"msanPortMulticastControlThreshold":100})"),
                    post(kMib + "msanPortStormControlTable/msanPortStormControlEntry=ge0%2F1",
                         R"({"msanPortBroadcastControlThreshold":1})")},
                   kMib + "msanPortStormControlTable"},

        // Profiles: made, changed and deleted; the keyless DELETE takes a list of names.
        table("msanOnuTcontProfileTable", "ONU T-CONT profiles", {}, "msanOnuTcontProfileEntry=reach", "{}",
              R"({"msanOnuTcontProfileFixedDataRate":128})",
              {del(tcont, R"([{"msanOnuTcontProfileName":"reach"}])", F::Array, {tcontMade})}),
        table("msanOnuFlowProfileTable", "ONU flow profiles", {}, "msanOnuFlowProfileEntry=reach", "",
              R"({"msanOnuFlowProfileDsFlowPriority":3})",
              {del(flow, R"([{"msanOnuFlowProfileName":"reach"}])", F::Array, {flowMade})}),
        table("msanOnuMulticastProfileTable", "ONU multicast profiles", {}, "msanOnuMulticastProfileEntry=reach", "",
              R"({"msanOnuMulticastProfileIgmpProxy":1})",
              {del(onuMcast, R"([{"msanOnuMulticastProfileName":"reach"}])", F::Array, {onuMcastMade})}),
        table("msanOnuVlanProfileTable", "ONU VLAN profiles", {}, "msanOnuVlanProfileEntry=reach", "",
              R"({"msanOnuVlanProfileDownstreamMode":2})",
              {del(onuVlan, R"([{"msanOnuVlanProfileName":"reach"}])", F::Array, {vlanProfile})}),
        table("msanServiceFlowProfileTable", "service flow profiles", {}, "msanServiceFlowProfileEntry=reach", "",
              R"({"msanServiceFlowProfileMatchUsCPcp":3})",
              {del(serviceFlows, R"([{"msanServiceFlowProfileName":"reach"}])", F::Array,
                   {post(serviceFlows + "/msanServiceFlowProfileEntry=reach")})}),
        table("msanServiceProfileTable", "service profiles", {}, "msanServiceProfileEntry=reach", "",
              R"({"msanServiceProfileDhcpRaRateLimit":10})",
              {del(services, R"([{"msanServiceProfileName":"reach"}])", F::Array, {serviceProfile})}),
        table("msanVlanProfileTable", "VLAN profiles", {}, "msanVlanProfileEntry=reach", "",
              R"({"msanVlanProfileSVid":20})",
              {del(vlans, R"([{"msanVlanProfileName":"reach"}])", F::Array, {vlanPortProfile})}),
        table("msanUplinkPortVlanTable", "VLANs forced on an uplink", {}, "msanUplinkPortVlanEntry=ge0%2F2,400",
              R"({"msanUplinkPortVlanMode":1})", R"({"msanUplinkPortVlanMulticastMode":4})",
              {del(uplinks, R"({"msanUplinkPortVlanName":"ge0/2","msanUplinkPortVlanId":400})", F::Flat, {uplinkMade})}),
        table("msanMulticastProfileTable", "named multicast profiles", {}, "msanMulticastProfileEntry=reach", "",
              R"({"msanMulticastProfileMvr":1})",
              {del(mcastProfiles, R"([{"msanMulticastProfileName":"reach"}])", F::Array, {mcastProfile})}),
        table("msanSecurityProfileTable", "named security profiles", {}, "msanSecurityProfileEntry=reach", "",
              R"({"msanSecurityProfileStormControlMulticast":100})",
              {del(secProfiles, R"([{"msanSecurityProfileName":"reach"}])", F::Array, {secProfile})}),
        table("msanAuthenticationListTable", "login authentication method lists", {},
              "msanAuthenticationListEntry=reach", R"({"msanAuthenticationListMethod1":2})",
              R"({"msanAuthenticationListMethod2":2})"),
        table("msanOnuUpgradeServerTable", "ONU image servers", {}, "msanOnuUpgradeServerEntry=reach", "{}",
              R"({"msanOnuUpgradeServerUserName":"reader"})"),
        table("msanOnuUpgradeHwTypeTable", "ONU images by hardware type", {}, "msanOnuUpgradeHwTypeEntry=RECH,9,1", "",
              R"({"msanOnuUpgradeHwTypeImagePath":"/new"})"),
        table("msanL2cpProtocolTable", "L2CP protocols", {}, "msanL2cpProtocolEntry=reach", "{}",
              R"({"msanL2cpProtocolSubtype":9})"),
        table("msanMulticastAccessListIntfTable", "multicast ACLs attached to ONUs", {mcastAcl},
              "msanMulticastAccessListIntfEntry=gpon0%2F2%2F1,reach", R"({"msanMulticastAccessListIntfMode":2})",
              R"({"msanMulticastAccessListIntfMode":1})"),
        table("msanOnuVideoAniPortTable", "ONU video ANI ports", {}, "msanOnuVideoAniPortEntry=gpon0%2F1%2F1,2", "{}",
              R"({"msanOnuVideoAniPortAdminState":2})",
              {del(kMib + "msanOnuVideoAniPortTable/msanOnuVideoAniPortEntry=gpon0%2F1%2F1,2",
                   R"({"msanOnuVideoAniPortOnuIfName":"gpon0/1/1","msanOnuVideoAniPortAniId":2})", F::Flat,
                   {post(kMib + "msanOnuVideoAniPortTable/msanOnuVideoAniPortEntry=gpon0%2F1%2F1,2", "{}")})}),
        table("msanOnuVideoUniPortTable", "ONU video UNI ports", {}, "msanOnuVideoUniPortEntry=gpon0%2F1%2F1,2", "{}",
              R"({"msanOnuVideoUniPortAdminState":2})",
              {del(kMib + "msanOnuVideoUniPortTable/msanOnuVideoUniPortEntry=gpon0%2F1%2F1,2",
                   R"({"msanOnuVideoUniPortOnuIfName":"gpon0/1/1","msanOnuVideoUniPortUniId":2})", F::Flat,
                   {post(kMib + "msanOnuVideoUniPortTable/msanOnuVideoUniPortEntry=gpon0%2F1%2F1,2", "{}")})}),

        // Entries of a parent, whose readers take a list under the entry's name too.
        table("msanOnuVlanProfileRuleTable", "an ONU VLAN profile's tagging rules", {vlanProfile},
              "msanOnuVlanProfileRuleEntry=reach,1", "{}", R"({"msanOnuVlanProfileRuleAddSVlanId":300})",
              {post(rules + "/msanOnuVlanProfileRuleEntry=reach,2",
                    R"({"msanOnuVlanProfileRuleEntry":{"msanOnuVlanProfileName":"reach","msanOnuVlanProfileRuleId":2}})",
                    F::EntryObject),
               post(rules + "/msanOnuVlanProfileRuleEntry=reach,2",
                    R"({"msanOnuVlanProfileRuleEntry":[{"msanOnuVlanProfileName":"reach","msanOnuVlanProfileRuleId":2}]})",
                    F::EntryArray),
               post(rules + "/msanOnuVlanProfileRuleEntry=reach,2",
                    R"([{"msanOnuVlanProfileName":"reach","msanOnuVlanProfileRuleId":2}])", F::Array),
               del(rules + "/msanOnuVlanProfileRuleEntry=reach,1",
                   R"({"msanOnuVlanProfileRuleEntry":{"msanOnuVlanProfileName":"reach","msanOnuVlanProfileRuleId":1}})",
                   F::EntryObject, {ruleMade}),
               del(rules + "/msanOnuVlanProfileRuleEntry=reach,1",
                   R"({"msanOnuVlanProfileRuleEntry":[{"msanOnuVlanProfileName":"reach","msanOnuVlanProfileRuleId":1}]})",
                   F::EntryArray, {ruleMade})}),
        table("msanL2cpProfileProtocolTable", "the protocols an L2CP profile handles", {l2cpProtocol, l2cpProfile},
              "msanL2cpProfileProtocolEntry=reach,reach", R"({"msanL2cpProfileProtocolRule":1})",
              R"({"msanL2cpProfileProtocolRule":3})",
              {post(l2cpHeld + "/msanL2cpProfileProtocolEntry=reach,reach",
                    R"({"msanL2cpProfileProtocolEntry":[{"msanL2cpProfileName":"reach","msanL2cpProtocolName":"reach",)"
                    R"("msanL2cpProfileProtocolRule":1}]})",
                    F::EntryArray),
               del(l2cpHeld + "/msanL2cpProfileProtocolEntry=reach,reach",
                   R"({"msanL2cpProfileProtocolEntry":[{"msanL2cpProfileName":"reach","msanL2cpProtocolName":"reach"}]})",
                   F::EntryArray, {heldMade})}),
        table("msanMulticastProfileStaticGroupTable", "a multicast profile's static groups", {mcastProfile},
              "msanMulticastProfileStaticGroupEntry=reach,232.9.9.7", "", "",
              {post(staticGroups + "/msanMulticastProfileStaticGroupEntry=reach,232.9.9.7",
                    R"({"msanMulticastProfileStaticGroupEntry":[{"msanMulticastProfileName":"reach",)"
                    R"("msanMulticastProfileStaticGroupIpAddr":"232.9.9.7"}]})",
                    F::EntryArray),
               del(staticGroups + "/msanMulticastProfileStaticGroupEntry=reach,232.9.9.7",
                   R"({"msanMulticastProfileStaticGroupEntry":[{"msanMulticastProfileName":"reach",)"
                   R"("msanMulticastProfileStaticGroupIpAddr":"232.9.9.7"}]})",
                   F::EntryArray, {staticMade})}),
        table("msanSecurityAclProfileTable", "ACLs bound to a security profile", {secProfile, ipAcl},
              "msanSecurityAclProfileEntry=reach,1,1,97", "", "",
              {post(secAcls + "/msanSecurityAclProfileEntry=reach,1,1,97",
                    R"({"msanSecurityAclProfileEntry":[{"msanSecurityProfileName":"reach",)"
                    R"("msanSecurityAclProfileAclDirection":1,"msanSecurityAclProfileSequence":1,)"
                    R"("msanSecurityAclProfileAclIndex":97}]})",
                    F::EntryArray),
               del(secAcls + "/msanSecurityAclProfileEntry=reach,1,1,97",
                   R"({"msanSecurityAclProfileEntry":[{"msanSecurityProfileName":"reach",)"
                   R"("msanSecurityAclProfileAclDirection":1,"msanSecurityAclProfileSequence":1,)"
                   R"("msanSecurityAclProfileAclIndex":97}]})",
                   F::EntryArray, {secAclMade})}),
        ReachEntry{kModule, attributes, "an ONU's configuration attributes, numbered in order", {},
                   {attributeMade,
                    post(attributes + "/msanOnuCfgAttributeEntry=gpon0%2F1%2F1",
                         R"({"msanOnuCfgAttributeEntry":[{"msanOnuCfgAttributeIfName":"gpon0/1/1",)"
                         R"("msanOnuCfgAttributeId":1,"msanOnuCfgAttributeName":"vlan","msanOnuCfgAttributeValue":"301"}]})",
                         F::EntryArray),
                    del(attributes + "/msanOnuCfgAttributeEntry=gpon0%2F1%2F1,1", "", F::None, {attributeMade}),
                    del(attributes + "/msanOnuCfgAttributeEntry=gpon0%2F1%2F1,1",
                        R"({"msanOnuCfgAttributeEntry":[{"msanOnuCfgAttributeIfName":"gpon0/1/1","msanOnuCfgAttributeId":1}]})",
                        F::EntryArray, {attributeMade})},
                   attributes},
        table("msanMulticastGroupTable", "named multicast groups", {}, "msanMulticastGroupEntry=1,232.0.0.7",
              R"({"msanMulticastGroupName":"reach"})", R"({"msanMulticastGroupName":"reached"})",
              {del(groups + "/msanMulticastGroupEntry=1,232.0.0.7",
                   R"({"msanMulticastGroupEntry":[{"dot1qVlanIndex":1,"msanMulticastGroupIpAddr":"232.0.0.7"}]})",
                   F::EntryArray, {groupMade})}),
        table("msanMulticastAccessListGroupTable", "the groups of a multicast ACL", {mcastAcl},
              "msanMulticastAccessListGroupEntry=reach,5,232.9.9.7", "{}", "",
              {del(aclGroups + "/msanMulticastAccessListGroupEntry=reach,5,232.9.9.7",
                   R"({"msanMulticastAccessListGroupEntry":[{"msanMulticastAccessListName":"reach",)"
                   R"("dot1qVlanIndex":5,"msanMulticastAccessListGroupIpAddr":"232.9.9.7"}]})",
                   F::EntryArray, {aclGroupMade})}),

        // Made by a flat POST; the keyless DELETE names the entry under the entry's name.
        table("msanL2cpProfileTable", "L2CP profiles", {}, "msanL2cpProfileEntry=reach", "{}", "",
              {del(l2cpProfiles, R"({"msanL2cpProfileEntry":{"msanL2cpProfileName":"reach"}})", F::EntryObject,
                   {l2cpProfile}),
               del(l2cpProfiles + "/msanL2cpProfileEntry=reach",
                   R"({"msanL2cpProfileEntry":{"msanL2cpProfileName":"reach"}})", F::EntryObject, {l2cpProfile})}),
        table("msanOltProtectSwitchPairTable", "OLT port protection pairs", {}, "msanOltProtectSwitchPairEntry=reach",
              R"({"msanOltProtectSwitchPairPrimaryIfName":"gpon0/1","msanOltProtectSwitchPairSecondaryIfName":"gpon0/2"})",
              R"({"msanOltProtectSwitchPairSecondaryIpAddress":"10.0.0.9"})",
              {del(pairs, R"({"msanOltProtectSwitchPairEntry":{"msanOltProtectSwitchPairName":"reach"}})",
                   F::EntryObject, {pairMade}),
               del(pairs + "/msanOltProtectSwitchPairEntry=reach",
                   R"({"msanOltProtectSwitchPairEntry":{"msanOltProtectSwitchPairName":"reach"}})", F::EntryObject,
                   {pairMade})}),

        // Profiles applied to an ONU; the service port table's own DELETE reads a list of applications.
        table("msanServicePortProfileTable", "service profiles applied to an ONU", {serviceProfile},
              "msanServicePortProfileEntry=gpon0%2F1%2F2,reach", "", "",
              {del(servicePorts, R"([{"ifName":"gpon0/1/2","msanServiceProfileName":"reach"}])", F::Array,
                   {servicePortMade}),
               del(servicePorts + "/msanServicePortProfileEntry=gpon0%2F1%2F2,reach",
                   R"({"ifName":"gpon0/1/2","msanServiceProfileName":"reach"})", F::Flat, {servicePortMade}),
               del(servicePorts + "/msanServicePortProfileEntry=gpon0%2F1%2F2,reach",
                   R"([{"ifName":"gpon0/1/2","msanServiceProfileName":"reach"}])", F::Array, {servicePortMade})}),
        table("msanVlanPortProfileTable", "VLAN profiles applied to an ONU", {vlanPortProfile},
              "msanVlanPortProfileEntry=gpon0%2F1%2F2,reach", "", "",
              // Its writes read no body; the keyed DELETE holds a flat one against the URL's key.
              {del(vlanPorts + "/msanVlanPortProfileEntry=gpon0%2F1%2F2,reach",
                   R"({"ifName":"gpon0/1/2","msanVlanProfileName":"reach"})", F::Flat, {vlanPortMade})}),

        // Tables whose writes read no body.
        // Their keyed DELETE reads the key under the name the GET shows.
        table("msanMulticastAccessListTable", "multicast ACLs, named by the URL", {},
              "msanMulticastAccessListEntry=reach", "", "",
              {del(mcastAcls + "/msanMulticastAccessListEntry=reach", R"({"msanMulticastAccessListName":"reach"})",
                   F::Flat, {mcastAcl})}),

        ReachEntry{kModule, kMib + "msanOnuDefaultConfigFileTable",
                   "left out: its DELETE removes a file from the ONU default configuration files' directory, "
                   "outside the stand-in daemons",
                   {}, {}, kMib + "msanOnuDefaultConfigFileTable"},
    };
}

// Tables and containers listed with a reason only: they get no ReachWrite, just the module, the
// path and the reason.
std::vector<ReadOnlyUnit> readOnlyMsanMib() {
    // Prefixes each name with kMib the same way container() and patched() do, so read-only paths
    // match the write paths' shape.
    auto unit = [](const std::string& name, const std::string& why) { return ReadOnlyUnit{kModule, kMib + name, why}; };
    // The order follows the names alphabetically and has no effect on the units themselves.
    return {
        unit("msanBoardConfTable", "the boards fitted, as the system information daemon reads them"),
        unit("msanCpu", "processor usage readings"),
        unit("msanCpuDetailTable", "processor usage readings per core"),
        unit("msanDiagnosticsTempTable", "temperature sensor readings"),
        unit("msanDiskTable", "disk space readings"),
        unit("msanErrorDisablePortTable", "the ports' error-disable states, kept by the MAC security daemon"),
        unit("msanMemory", "memory readings"),
        unit("msanOltOnuPortStatTable", "counters the OLT keeps per ONU"),
        unit("msanOltPortStatTable", "OLT port counters per interval"),
        unit("msanOltPortSumStatTable", "OLT port counter sums"),
        unit("msanOnuBlackListTable", "the ONUs the OLT refused, as it found them"),
        unit("msanOnuInfoTable", "what the ONUs report of themselves"),
        unit("msanOnuVirtGemPortStatTable", "GEM port counters per interval"),
        unit("msanSfpDiagnosticsTable", "SFP module readings"),
        unit("msanSfpInfoTable", "what the SFP modules report of themselves"),
        unit("msanSwComponentTable", "the software components the node runs"),
        unit("msanSwInfo", "the software version"),
    };
}

}  // namespace robust
