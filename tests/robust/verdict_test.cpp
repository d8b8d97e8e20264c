// The mutation oracle's verdicts: a verdict that cannot fail would let every fault pass.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "verdict.h"

namespace {

using robust::Family;
using robust::Outcome;
using robust::UrlMutation;
using robust::Want;

Outcome outcome(Want want, long status, bool changed, bool sameAsOwn = false, int code = -1) {
    Outcome o;
    o.want = want;
    o.status = status;
    o.code = code;
    o.changed = changed;
    o.sameAsOwn = sameAsOwn;
    return o;
}

TEST(RobustVerdict, OneCaseEach) {
    Outcome harmless = outcome(Want::Refused, 200, false);
    harmless.harmless = true;
    Outcome readOnlyFourteen = outcome(Want::Refused, 400, false, false, 14);
    readOnlyFourteen.wantCode = 14;
    Outcome coreWanted = outcome(Want::Refused, 400, false, false, 14);
    coreWanted.wantCode = 14;
    coreWanted.wantCore = true;
    Outcome keptSlash = outcome(Want::Kept, 400, false, false, 14);
    keptSlash.trailingSlash = true;
    Outcome keptSlashTaken = outcome(Want::Kept, 200, true, true);
    keptSlashTaken.trailingSlash = true;
    const struct {
        const char* what;
        Outcome outcome;
        bool fault;
    } cases[] = {
        {"refused, nothing changed", outcome(Want::Refused, 400, false, false, 14), false},
        {"refused but changed", outcome(Want::Refused, 409, true, false, 43), true},
        {"refused but changed, where its own change is allowed", outcome(Want::RefusedOrOwn, 400, true, true, 14), true},
        {"200 with nothing changed", outcome(Want::Refused, 200, false), true},
        {"200 with nothing changed, listed", harmless, false},
        {"a change other than its own", outcome(Want::RefusedOrOwn, 200, true, false), true},
        {"its own URL's change, listed", outcome(Want::RefusedOrOwn, 200, true, true), false},
        {"its own URL's change, unlisted", outcome(Want::Refused, 200, true, true), true},
        {"a change where none may be made", outcome(Want::Refused, 200, true, false), true},
        {"a keyed DELETE repeating its key that deleted", outcome(Want::Own, 200, true, true), false},
        {"a keyed DELETE repeating its key that did not delete", outcome(Want::Own, 200, false, false), true},
        {"a keyed DELETE repeating its key, refused", outcome(Want::Own, 409, false, false, 43), true},
        {"a read-only write refused", outcome(Want::Forbidden, 403, false), false},
        {"a read-only write not refused", outcome(Want::Forbidden, 200, false), true},
        {"a read-only write refused otherwise", outcome(Want::Forbidden, 400, false, false, 14), true},
        {"a read-only write that changed something", outcome(Want::Forbidden, 403, true), true},
        {"a read-only verb at a level that takes none: its 14", readOnlyFourteen, false},
        {"the request core's 14 wanted, refused by a level", outcome(Want::Refused, 400, false, false, 14), false},
        {"kept form refused", outcome(Want::Kept, 400, false, false, 14), true},
        {"kept form with a trailing '/' refused", keptSlash, true},
        {"kept form that made the write's change", outcome(Want::Kept, 200, true, true), false},
        {"kept form with a trailing '/' that made the write's change", keptSlashTaken, false},
        {"kept form answered 200 and changed nothing", outcome(Want::Kept, 200, false, false), true},
        {"kept form that made another change", outcome(Want::Kept, 200, true, false), true},
    };
    for (const auto& c : cases) EXPECT_EQ(!robust::verdict(c.outcome).empty(), c.fault) << c.what;
    // The report tells which kept form was refused.
    EXPECT_EQ(robust::verdict(keptSlash).rfind("kept form with a trailing '/' refused", 0), 0u);
    EXPECT_EQ(robust::verdict(outcome(Want::Kept, 400, false, false, 14)).rfind("kept form refused", 0), 0u);

    // A wrapper's 21 must name the wrapper.
    Outcome wrapped = outcome(Want::Refused, 400, false, false, 21);
    wrapped.wantCode = 21;
    wrapped.wantNamed = "system";
    wrapped.message = "ietf-system: JSON - parsing error 'system'; x";
    EXPECT_EQ(robust::verdict(wrapped), "");
    wrapped.message = "ietf-system: JSON - parsing error 'contact'; x";
    EXPECT_NE(robust::verdict(wrapped), "");
    wrapped.message = "ietf-system: JSON - parsing error 'ietf-system:system'; x";
    EXPECT_NE(robust::verdict(wrapped), "");

    // A code is wanted: another refusal, or the same code from a level where the core's is wanted.
    Outcome other = readOnlyFourteen;
    other.code = 12;
    EXPECT_NE(robust::verdict(other), "");
    EXPECT_NE(robust::verdict(coreWanted), "");
    coreWanted.fromCore = true;
    EXPECT_EQ(robust::verdict(coreWanted), "");
    // No reply is no refusal of a read-only write that changed nothing, but is one that changed.
    Outcome lost = outcome(Want::Forbidden, 0, false);
    lost.answered = false;
    EXPECT_EQ(robust::verdict(lost), "");
    lost.changed = true;
    EXPECT_NE(robust::verdict(lost), "");
}

TEST(RobustVerdict, ExemptionsAreExact) {
    const std::string bridge = "ieee802-dot1q-bridge:bridges/bridge=Bridge";
    const UrlMutation leaf{Family::Below, "/restconf/data/" + bridge + "/name", 2, "/<leaf>"};
    const UrlMutation unknown{Family::Below, "/restconf/data/" + bridge + "/noSuchLeaf", 2, "/noSuchLeaf"};
    const UrlMutation twice{Family::Duplicate, "/restconf/data/ieee802-dot1q-bridge:bridges/bridges/bridge=Bridge", 1,
                            "segment 0 twice"};
    // The listed node, method and form; any other family, form, method or node is not.
    EXPECT_TRUE(robust::harmless200("DELETE", bridge, leaf));
    EXPECT_TRUE(robust::harmless200("POST", bridge, leaf));
    EXPECT_FALSE(robust::harmless200("PATCH", bridge, leaf));
    EXPECT_FALSE(robust::harmless200("DELETE", bridge, unknown));
    EXPECT_FALSE(robust::harmless200("DELETE", bridge, twice));
    // Not by prefix: a node below a listed one is not listed.
    EXPECT_FALSE(robust::harmless200("DELETE", bridge + "/component=Component/bridge-vlan/vlan=2", leaf));
    EXPECT_FALSE(robust::harmless200("DELETE", "ietf-access-control-list:acls/acl=a", leaf));

    // A leaf after the node may make the node's own change on POST and PATCH, nothing else.
    EXPECT_TRUE(robust::ownChangeListed("PATCH", leaf));
    EXPECT_TRUE(robust::ownChangeListed("POST", leaf));
    EXPECT_FALSE(robust::ownChangeListed("DELETE", leaf));
    EXPECT_FALSE(robust::ownChangeListed("PATCH", unknown));
    EXPECT_FALSE(robust::ownChangeListed("PATCH", twice));

    EXPECT_TRUE(robust::notMutated("DELETE", "ietf-access-control-list:acls/acl-stats-report-interval"));
    EXPECT_FALSE(robust::notMutated("PATCH", "ietf-access-control-list:acls/acl-stats-report-interval"));
    EXPECT_FALSE(robust::notMutated("DELETE", "ietf-access-control-list:acls"));
}

// A keyed DELETE's bodies: the key repeated in the form given, then each key part changed in
// turn in that same form (so that a reader checking only some parts, or only the flat form, is
// caught).
TEST(RobustVerdict, KeyedDeleteBodies) {
    using robust::BodyForm;
    const struct {
        BodyForm form;
        const char* body;
        std::vector<std::string> changed;
    } cases[] = {
        {BodyForm::Flat, R"({"aclIndex":173,"aclRuleIndex":2})",
         {R"({"aclIndex":174,"aclRuleIndex":2})", R"({"aclIndex":173,"aclRuleIndex":3})"}},
        {BodyForm::EntryArray, R"({"aclRuleEntry":[{"aclIndex":173,"aclRuleIndex":2}]})",
         {R"({"aclRuleEntry":[{"aclIndex":174,"aclRuleIndex":2}]})",
          R"({"aclRuleEntry":[{"aclIndex":173,"aclRuleIndex":3}]})"}},
        {BodyForm::EntryObject, R"({"aclRuleEntry":{"name":"P1"}})", {R"({"aclRuleEntry":{"name":"P1z"}})"}},
        {BodyForm::Array, R"([{"name":"P1","on":true}])", {R"([{"name":"P1z","on":true}])", R"([{"name":"P1","on":false}])"}},
    };
    for (const auto& c : cases) {
        const auto bodies = robust::keyBodies(c.body, c.form, "aclRuleEntry");
        ASSERT_EQ(bodies.size(), c.changed.size() + 1) << c.body;
        EXPECT_EQ(bodies[0].body, c.body);
        EXPECT_EQ(bodies[0].want, Want::Own);
        for (size_t i = 0; i < c.changed.size(); ++i) {
            EXPECT_EQ(bodies[i + 1].body, c.changed[i]);
            EXPECT_EQ(bodies[i + 1].want, Want::Refused);
        }
    }
    // A body not in the form named gives nothing to send.
    EXPECT_TRUE(robust::keyBodies(R"({"aclIndex":1})", BodyForm::EntryArray, "aclRuleEntry").empty());
}

// The wrapper family: every node of the path, bare and qualified, the entry below a table and
// the module's wrappers; each name as an object and as a list, elements of an array body each.
TEST(RobustVerdict, WrappedBodies) {
    using V = std::vector<std::string>;
    EXPECT_EQ(robust::wrapperNames("ietf-system:system", ""),
              (V{"system", "ietf-system:system", "ietf-system:", "ietf-system"}));
    EXPECT_EQ(robust::wrapperNames("M:M/aTable", "aEntry"),
              (V{"aEntry", "M:aEntry", "aTable", "M:aTable", "M", "M:M", "M:"}));
    EXPECT_EQ(robust::wrapperNames("ietf-ptp:ptp/instance-list=2", ""),
              (V{"instance-list", "ietf-ptp:instance-list", "ptp", "ietf-ptp:ptp", "ietf-ptp:", "ietf-ptp"}));

    const auto flat = robust::wrappedBodies(R"({"n":"a"})", {"E", "M:E"}, robust::TakenNames{});
    ASSERT_EQ(flat.size(), 4u);
    EXPECT_EQ(flat[0].body, R"({"E":{"n":"a"}})");
    EXPECT_EQ(flat[1].body, R"({"E":[{"n":"a"}]})");
    EXPECT_EQ(flat[3].body, R"({"M:E":[{"n":"a"}]})");
    for (const auto& b : flat) EXPECT_EQ(b.wantCode, 21);
    EXPECT_EQ(flat[2].wantNamed, "M:E");
    const auto elements = robust::wrappedBodies(R"([{"n":"a"},{"n":"b"}])", {"E"}, robust::TakenNames{});
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].body, R"([{"E":{"n":"a"}},{"E":{"n":"b"}}])");
    EXPECT_EQ(elements[1].body, R"([{"E":[{"n":"a"}]},{"E":[{"n":"b"}]}])");

    // Taken: the listed bodies' entry forms in their shape, a leaf's own member and the declared
    // names in any; the module-qualified names never.
    const auto taken = robust::takenNames({R"({"E":[{"n":"a"}]})", R"({"vlan-ids":"1"})"});
    const auto left = robust::wrappedBodies(R"({"n":"a"})", {"E", "M:E", "vlan-ids", "timers", "M:timers"}, taken);
    V bodies;
    for (const auto& b : left) bodies.push_back(b.body);
    EXPECT_EQ(bodies, (V{R"({"E":{"n":"a"}})", R"({"M:E":{"n":"a"}})", R"({"M:E":[{"n":"a"}]})",
                         R"({"M:timers":{"n":"a"}})", R"({"M:timers":[{"n":"a"}]})"}));

    // The entry forms a table's readers take though its listed bodies are flat, by method group
    // and shape: the rule tables' list on every method, an L2CP profile's object on DELETE only.
    const auto writes = robust::takenNames({}), deletes = robust::takenNames({}, true);
    EXPECT_TRUE(writes.takes("msanIpAclRuleEntry", true));
    EXPECT_FALSE(writes.takes("msanIpAclRuleEntry", false));
    EXPECT_TRUE(deletes.takes("msanIpAclRuleEntry", true));
    EXPECT_TRUE(deletes.takes("msanL2cpProfileEntry", false));
    EXPECT_FALSE(writes.takes("msanL2cpProfileEntry", false));
    EXPECT_FALSE(deletes.takes("msanOnuTcontProfileEntry", false));
}

// The kept forms: the leaves a node's GET shows, and what is left out with its reason.
TEST(RobustVerdict, KeptForms) {
    rapidjson::Document node;
    node.Parse(R"({"a":1,"b":"x","list":[1,2],"c":{"d":1},"rows":[{"k":1}],"none":[],"e":null})");
    EXPECT_EQ(robust::nodeLeaves(node), (std::vector<std::string>{"a", "b", "list", "e"}));
    EXPECT_NE(robust::keptFormsLeftOut("ietf-ptp:ptp/enabled=true"), "");
    EXPECT_NE(robust::keptFormsLeftOut("ietf-access-control-list:acls/acl-stats-report-interval/300"), "");
    EXPECT_EQ(robust::keptFormsLeftOut("ietf-ptp:ptp/instance-list=2"), "");
    EXPECT_EQ(robust::keptFormsLeftOut("VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanSnmpGlobal"), "");
    const std::string instance = "ietf-erp:erp-config/rings/ring=ring1/instances/instance=1,100";
    EXPECT_NE(robust::keptLeafLeftOut(instance, "aps-level"), "");
    EXPECT_EQ(robust::keptLeafLeftOut(instance, "vlan-ids"), "");
    EXPECT_EQ(robust::keptLeafLeftOut(instance + "/ports/port=port0", "aps-level"), "");
}

// A round-trip exemption covers the values its reason names, no others.
TEST(RobustVerdict, RoundTripExemptionsByValue) {
    const struct {
        const char* member;
        const char* value;
        bool exempt;
    } cases[] = {
        {"msanUplinkPortVlanMode", "0", true},    {"msanUplinkPortVlanMode", "-1", false},
        {"msanUplinkPortVlanMode", "256", false}, {"msanVlanProfileSVid", "0", true},
        {"msanVlanProfileSVid", "4096", false},   {"guard", "-1", true},
        {"guard", "4294967296", false},           {"msanMulticastProfileMvr", "255", true},
        {"msanMulticastProfileMvr", "0", false},  {"aclRuleAction", "1", false},
        {"aclRuleAction", "-1", true},            {"aclRuleIndex", "0", true},
        {"msanOnuTcontProfileFixedDataRate", "-1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!robust::roundTripExemption(c.member, c.value).empty(), c.exempt) << c.member << " = " << c.value;
}

}  // namespace
