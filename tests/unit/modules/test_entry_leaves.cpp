// What a write may name below an entry of the classes that render their members themselves:
// every member a filled entry's GET shows that holds no object and no array of objects is a
// leaf by the class's declaration, with no daemon running; children and other names are not.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "velmaron-msan-basicconf-mib/aclMacRuleTable.h"
#include "velmaron-msan-basicconf-mib/aclRuleTable.h"
#include "ietf-access-control-list/attachment_points.h"
#include "ietf-ptp/ietf_ptp.h"
#include "velmaron-msan-mib/port-security/msanIpAclRuleTable.h"
#include "velmaron-msan-mib/port-security/msanMacAclRuleTable.h"
#include "velmaron-msan-mib/onu-profiles/msanOnuVlanProfileRuleTable.h"
#include "velmaron-msan-mib/service-profiles/msanProfilePortDataTable.h"
#include "velmaron-msan-mib/service-profiles/msanServiceFlowProfileTable.h"
#include "velmaron-msan-mib/service-profiles/msanServiceProfileTable.h"
#include "velmaron-msan-mib/port-security/msanSecurityAclProfileTable.h"
#include "velmaron-msan-mib/service-profiles/msanServicePortProfileTable.h"
#include "velmaron-msan-mib/service-profiles/msanUplinkPortVlanTable.h"
#include "velmaron-msan-mib/service-profiles/msanVlanPortProfileTable.h"
#include "velmaron-msan-mib/service-profiles/msanVlanProfileTable.h"

namespace {

namespace basic = VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2;
namespace msan = VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2;

// A member counts as a child when it is an object or an array holding at least one object; [1,2]
// and [] count as leaf values, [{}] and [1,{}] as children.
bool isChild(const rapidjson::Value& v) {
    if (v.IsObject()) return true;
    if (!v.IsArray()) return false;
    for (const auto& element : v.GetArray())
        if (element.IsObject()) return true;
    return false;
}

// The record rendered whole: each member it shows is a leaf unless it holds objects, and
// `children` (which the record must show) are no leaves. Answers the names shown.
template <class C>
std::vector<std::string> expectShownAsDeclared(const typename C::st_BllData& record,
                                               const std::vector<std::string>& children = {}) {
    // The document only lends its allocator; the rendering goes into the separate value out, so
    // its members are exactly what createJson emitted for this one record.
    rapidjson::Document doc;
    rapidjson::Value out(rapidjson::kObjectType);
    const hxResult_t res = C::createJson("", record, true, doc.GetAllocator(), out);
    // A failed rendering is reported with the module name and the result detail, and the checks
    // below then run on whatever members were rendered.
    EXPECT_EQ(res.code, 0) << C::sHxModuleName << " " << res.detail;
    std::vector<std::string> shown;
    for (const auto& m : out.GetObject()) {
        const std::string name = m.name.GetString();
        shown.push_back(name);
        // isEntryLeaf must agree with the rendered shape of each member: a scalar or an array of
        // scalars must be a leaf, and an object or an array of objects must not be.
        EXPECT_EQ(C::isEntryLeaf(name), !isChild(m.value)) << C::sHxModuleName << ": " << name;
    }
    // Without this check an empty rendering would pass the loop above with nothing checked.
    EXPECT_FALSE(shown.empty()) << C::sHxModuleName;
    // Each named child must be among the rendered members and must be refused as a leaf; a child
    // rendered as an empty array would fail here, because isChild counts it as a leaf.
    for (const std::string& child : children) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), child), shown.end()) << C::sHxModuleName << ": " << child;
        EXPECT_FALSE(C::isEntryLeaf(child)) << C::sHxModuleName << ": " << child;
    }
    // Unknown names, the empty name and names with a slash are never leaves of any class.
    for (const char* none : {"noSuchLeaf", "", "/", "x/y"}) EXPECT_FALSE(C::isEntryLeaf(none)) << none;
    // The names come back in rendering order so callers can check their count or look up declared
    // names.
    return shown;
}

// A rule holding every action and condition code the bridge knows, each once: whatever a rule
// of the table can show. Redirection and mirroring name an interface, which only the interface
// daemon converts: they are asked by name.
aclRule::Data everyCode() {
    aclRule::Data rule;
    rule.name = "5";
    rule.number = 1;
    rule.accept = true;
    // The loop runs to kLastAction inclusive. Each action gets the same VLAN and priority, so
    // actions that take such a parameter have a value to show.
    for (unsigned code = 0; code <= aclRule::kLastAction; ++code) {
        if (code == BRIDGE_ACL_ACTION_REDIRECT || code == BRIDGE_ACL_ACTION_MIRROR) continue;
        rpcAclActionData item{};
        item.action.action = static_cast<rpcAclActionCode>(code);
        item.action.vlanId = 10;
        item.action.priority = 3;
        rule.actions.push_back(item);
    }
    // One condition for every field code from 0 to kLastField inclusive, with all other fields
    // zeroed.
    for (unsigned field = 0; field <= aclRule::kLastField; ++field) {
        rpcAclConditionData item{};
        item.condition.fieldCode = static_cast<rpcAclFieldCode>(field);
        rule.conditions.push_back(item);
    }
    return rule;
}

TEST(EntryLeaves, RuleTablesDeclareEveryActionAndCondition) {
    using BasicIpEntry = aclRule::Entry<basic::aclIpRules>;
    using BasicMacEntry = aclRule::Entry<basic::aclMacRules>;
    using MsanIpEntry = aclRule::Entry<msan::msanIpAclRules>;
    using MsanMacEntry = aclRule::Entry<msan::msanMacAclRules>;
    // The four entry classes render the same rule, each under its own member names.
    const aclRule::Data rule = everyCode();
    // Each name a class declares as shown must appear in its rendering, unless it is listed as
    // unshown.
    auto declaredShown = [](const std::vector<std::string>& declared, const std::vector<std::string>& shown,
                            const std::vector<std::string>& unshown) {
        for (const std::string& name : declared) {
            const bool byInterface = std::find(unshown.begin(), unshown.end(), name) != unshown.end();
            EXPECT_TRUE(byInterface || std::find(shown.begin(), shown.end(), name) != shown.end()) << name;
        }
    };
    // The two basic tables list their redirect and mirror names as unshown, since the rule holds
    // neither action. The msan tables pass an empty list, so every declared name must be rendered.
    declaredShown(BasicIpEntry::shownLeaves(), expectShownAsDeclared<BasicIpEntry>(rule),
                  {basic::aclIpRules::kRedirect, basic::aclIpRules::kMirror});
    declaredShown(BasicMacEntry::shownLeaves(), expectShownAsDeclared<BasicMacEntry>(rule),
                  {basic::aclMacRules::kRedirect, basic::aclMacRules::kMirror});
    declaredShown(MsanIpEntry::shownLeaves(), expectShownAsDeclared<MsanIpEntry>(rule), {});
    declaredShown(MsanMacEntry::shownLeaves(), expectShownAsDeclared<MsanMacEntry>(rule), {});
    // Names that are not rendered here, the interface members and the index keys, must still be
    // accepted as leaves.
    for (const char* name : {"aclRuleRedirectIntf", "aclRuleMirrorIntf", "aclIndex", "aclRuleIndex"})
        EXPECT_TRUE(BasicIpEntry::isEntryLeaf(name)) << name;
    for (const char* name : {"aclMacRuleRedirectIntf", "aclMacRuleMirrorIntf", "aclMacName"})
        EXPECT_TRUE(BasicMacEntry::isEntryLeaf(name)) << name;
    for (const char* name : {"msanIpAclRuleCos", "msanIpAclRuleAssignCPcp", "msanIpAclIndex"})
        EXPECT_TRUE(MsanIpEntry::isEntryLeaf(name)) << name;
    // A leaf of one table is none of another's.
    EXPECT_FALSE(MsanMacEntry::isEntryLeaf("msanIpAclRuleCos"));
    EXPECT_FALSE(BasicIpEntry::isEntryLeaf("aclMacRuleCos"));
}

TEST(EntryLeaves, UplinkPortVlanModesAreLeavesWhateverTheirValue) {
    using Entry = msan::msanUplinkPortVlanTable::msanUplinkPortVlanEntry;
    Entry::st_BllData record;
    record.ifName = "ge0/2";
    record.vlanId = 400;
    // The two modes get different values, one of them zero, and the rendering must still hold
    // exactly four members.
    record.uplinkPortVlan.vlanMode = 1;
    record.uplinkPortVlan.multicastMode = 0;
    EXPECT_EQ(expectShownAsDeclared<Entry>(record).size(), 4u);
}

TEST(EntryLeaves, ProfileTablesRenderingTheirMembers) {
    using PortData = msan::msanProfilePortDataTable::msanProfilePortDataEntry;
    PortData::st_BllData portData;
    portData.name = "ge0/1";
    portData.mask = 0x7;
    // Only the name and a mask of 0x7 are filled, and exactly three members must be rendered.
    EXPECT_EQ(expectShownAsDeclared<PortData>(portData).size(), 3u);

    using VlanProfile = msan::msanVlanProfileTable::msanVlanProfileEntry;
    VlanProfile::st_BllData vlanProfile{};
    vlanProfile.name = "v";
    // Only the leaf classification is checked here, not the count of members.
    expectShownAsDeclared<VlanProfile>(vlanProfile);

    // Leaves kept as rows of a daemon record: every row is declared.
    using Service = msan::msanServiceProfileTable::msanServiceProfileEntry;
    Service::st_BllData service{};
    service.name = "s";
    // For these three classes the rendered count must equal the count of the declared shown
    // leaves.
    EXPECT_EQ(expectShownAsDeclared<Service>(service).size(), Service::shownLeaves().size());
    using Flow = msan::msanServiceFlowProfileTable::msanServiceFlowProfileEntry;
    Flow::st_BllData flow{};
    flow.name = "f";
    EXPECT_EQ(expectShownAsDeclared<Flow>(flow).size(), Flow::shownLeaves().size());
    using Rule = msan::msanOnuVlanProfileRuleTable::msanOnuVlanProfileRuleEntry;
    Rule::st_BllData rule{};
    rule.name = "r";
    EXPECT_EQ(expectShownAsDeclared<Rule>(rule).size(), Rule::shownLeaves().size());

    using ServicePort = msan::msanServicePortProfileTable::msanServicePortProfileEntry;
    ServicePort::st_BllData servicePort{};
    servicePort.interfaceName = "ge0/1";
    servicePort.profileName = "p";
    // An interface name and a profile name alone give exactly two members.
    EXPECT_EQ(expectShownAsDeclared<ServicePort>(servicePort).size(), 2u);

    using VlanPort = msan::msanVlanPortProfileTable::msanVlanPortProfileEntry;
    VlanPort::st_BllData vlanPort{};
    vlanPort.interfaceName = "ge0/1";
    vlanPort.profileName = "p";
    EXPECT_EQ(expectShownAsDeclared<VlanPort>(vlanPort).size(), 2u);
}

TEST(EntryLeaves, SecurityAclBindingShowsItsKeyLeaves) {
    using Binding = msan::msanSecurityAclProfileTable::msanSecurityAclProfileEntry;
    Binding::st_BllData binding{};
    binding.name = "staff";
    binding.acl.kind = 1;
    // snprintf writes at most the array's size including the terminating NUL, so the ACL text is
    // always terminated.
    std::snprintf(binding.acl.acl, sizeof binding.acl.acl, "%s", "5");
    binding.acl.direction = 1;
    binding.acl.sequence = 1;
    EXPECT_EQ(expectShownAsDeclared<Binding>(binding).size(), 5u);
}

TEST(EntryLeaves, PtpInstanceHasOneLeafAndTwoChildren) {
    using Instance = ietf_ptp::ptp::instance_list;
    Instance::st_BllData record{};
    record.instanceNumber = 2;
    // The three read bits ask for the default data set, the ports and the streams. The one port
    // gives port-ds-list an element, so it renders as a child and not as an empty array.
    record.instanceMask = Instance::kDefaultDsRead | Instance::kPortsRead | Instance::kStreamsRead;
    record.ptpMode = 1;
    record.profile = 3;
    record.portCount = 1;
    record.ports[0].portNumber = 1;
    EXPECT_EQ(expectShownAsDeclared<Instance>(record, {"default-ds", "port-ds-list"}).size(), 3u);
    // Members that belong inside the children are not leaves of the instance entry itself.
    for (const char* member : {"domain-number", "port-number", "enabled"}) EXPECT_FALSE(Instance::isEntryLeaf(member));
}

TEST(EntryLeaves, AclAttachmentHasOneLeafAndTwoSides) {
    using Interface = ietf_access_control_list::attachment_points::interface;
    Interface::st_BllData record{};
    record.interfaceName = "ge0/1";
    // Each side holds one entry, so ingress and egress render as children; the interface name is
    // the only leaf.
    record.ingress = {{"one", {}}};
    record.egress = {{"two", {}}};
    EXPECT_EQ(expectShownAsDeclared<Interface>(record, {"ingress", "egress"}).size(), 3u);
    // The name nested under each side is no leaf of the interface entry.
    EXPECT_FALSE(Interface::isEntryLeaf("acl-sets"));
}

}  // namespace
