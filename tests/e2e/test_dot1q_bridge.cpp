// ieee802-dot1q-bridge end to end: the bridge and its component, the capabilities, the VLAN
// table and the VID/FID allocation views, the filtering database with its VLAN registration
// and filtering entries, through Apache with the module in front of the interface, network and
// bridge daemons.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bridge.h"
#include "daemon_calls.h"
#include "http.h"
#include "interface.h"
#include "network.h"
#include "progs/bridge_fdb_state.h"
#include "progs/bridge_state.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::Call;
using e2e::Calls;
using e2e::error;
using e2e::kMonitor;
using e2e::ok;
using e2e::xdrText;
using e2e::xdrWords;

// The reply every write that succeeds with nothing to send is expected to give: status 200, type
// "text/html" and an empty body. POST and DELETE cases compare against it to tell a quiet success
// from a refusal.
const Reply kEmpty{200, "text/html", ""};

// ---- daemon calls ---------------------------------------------------------------------

constexpr uint32_t kNone = 0xFFFFFFFFu;  // the VLAN query's unused argument

// The VLAN info query carries two words: an id and a position. A query by id puts kNone in the
// position slot, and vlanAt below does the reverse. For example, vlanById(10) encodes {10,
// 0xFFFFFFFF} and vlanAt(2) encodes {0xFFFFFFFF, 2}.
Call vlanById(uint32_t vid) { return {BRIDGE_PROG, RPC_GET_VLAN_INFO, xdrWords({vid, kNone})}; }
// Used by the list walks, which ask positions 0, 1, 2 and so on until the daemon has no VLAN at a
// position. With the three seeded VLANs, the walk ends at vlanAt(3).
Call vlanAt(uint32_t position) { return {BRIDGE_PROG, RPC_GET_VLAN_INFO, xdrWords({kNone, position})}; }
// One step of the interface daemon's list by position. portQueries asks positions 0 to 5 for the
// six kept interfaces, then position 6, which ends the list.
Call nextInterface(uint32_t position) {
    return {INTERFACE_PROG, RPC_INTERFACE_LIST_ITERATE, xdrWords({position})};
}
// The write calls that the VLAN POST and DELETE tests expect, each keyed by the vid alone. name
// adds the text encoding of the new name after the vid word.
Call create(uint32_t vid) { return {BRIDGE_PROG, RPC_VLAN_CREATE, xdrWords({vid})}; }
Call remove(uint32_t vid) { return {BRIDGE_PROG, RPC_VLAN_REMOVE, xdrWords({vid})}; }
Call name(uint32_t vid, const std::string& text) {
    return {BRIDGE_PROG, RPC_VLAN_SET_NAME, xdrWords({vid}) + xdrText(text)};
}

// The node's interfaces for these tests, in the interface daemon's order, and their ids.
const char* const kInterfaces[] = {"xe0/1", "gpon0/1", "ge0/2", "gpon0/1/1", "eth0/1", "lag0/1"};
// Parallel to kInterfaces: index i gives the id of kInterfaces[i]. For example, "gpon0/1/1" at
// index 3 has id 11. The seeded VLAN ports, the port-ref values and portQueries all depend on this
// pairing.
const uint32_t kIds[] = {5, 7, 2, 11, 15, 16};

// Every interface asked whether it is a member of the VLAN, then the end of the list.
Calls portQueries(uint32_t vid) {
    // Builds the exact call sequence for one VLAN. Each of the six positions gives an iterate
    // call, then a port info query with (vid, id). That makes 12 calls plus the closing iterate,
    // 13 in all.
    Calls out;
    for (uint32_t i = 0; i < std::size(kIds); ++i) {
        out.push_back(nextInterface(i));
        out.push_back({BRIDGE_PROG, RPC_GET_VLAN_PORT_INFO, xdrWords({vid, kIds[i]})});
    }
    // The iterate past the last interface (position 6) is how the list ends. Any expected sequence
    // built without it would not match the recorded calls.
    out.push_back(nextInterface(static_cast<uint32_t>(std::size(kIds))));
    return out;
}

// ---- expected documents ---------------------------------------------------------------

Reply bridgeDoc(const std::string& entry) {
    // The outermost expected document: the module's object, then the bridges container and the
    // bridge list around entry. Each helper below nests its value one level deeper into this one.
    return ok(R"({"ieee802-dot1q-bridge:":{"bridges":{"bridge":[)" + entry + "]}}}");
}
// Wraps entry as the component list inside the single bridge entry.
Reply componentDoc(const std::string& entry) { return bridgeDoc(R"({"component":[)" + entry + "]}"); }
// A component entry holding just one member, for example {"capabilities":{...}}. The replies to
// paths below the component have this shape.
Reply componentMember(const std::string& member, const std::string& value) {
    return componentDoc("{\"" + member + "\":" + value + "}");
}
// A component whose only member is the bridge-vlan container holding value.
Reply vlanDoc(const std::string& value) { return componentMember("bridge-vlan", value); }
// The bridge-vlan container holding only the vlan list. With an empty entries string this is the
// empty list that EmptyTable expects.
Reply vlanList(const std::string& entries) { return vlanDoc(R"({"vlan":[)" + entries + "]}"); }

// The bridge's own leaves in the order the replies print them. The address is also the MAC of the
// seeded row on eth0/1, which shows up as kOwnEntry.
const std::string kBridgeLeaves =
    R"("name":"Bridge","address":"00-1A-2B-3C-4D-5E","bridge-type":"provider-edge-bridge")";
// bridge-port lists names in sorted order, not the interface daemon's order, and leaves out both
// gpon interfaces of kInterfaces. BridgePortsAreEthernetAndGroupInterfaces expects an empty list
// when only those two remain.
const std::string kComponentLeaves =
    R"("name":"Component","id":1,"type":"s-vlan-component","bridge-port":["eth0/1","ge0/2","lag0/1","xe0/1"])";
// Members in interface id order: ge0/2 (2), xe0/1 (5, tagged), gpon0/1/1 (11), eth0/1 (15,
// tagged); gpon0/1 is listed but no member.
const std::string kVlan10 =
    R"({"vid":10,"name":"voice","egress-ports":["ge0/2","xe0/1","gpon0/1/1","eth0/1"],)"
    R"("untagged-ports":["ge0/2","gpon0/1/1"]})";
// VLAN 20 has no ports in the seed, so both arrays are empty. It is still listed even though the
// seed gives it the dynamic type.
const std::string kVlan20 = R"({"vid":20,"name":"","egress-ports":[],"untagged-ports":[]})";
// lag0/1 (id 16) is a tagged member of VLAN 100. It therefore appears in egress-ports but not in
// untagged-ports.
const std::string kVlan100 = R"({"vid":100,"name":"data","egress-ports":["lag0/1"],"untagged-ports":[]})";
// The replies list VLANs by ascending vid (10, 20, 100), while the seed declares VLAN 100 first.
const std::string kVlans = kVlan10 + "," + kVlan20 + "," + kVlan100;
// A single fixed range mapped to fid 1. AllocationViews shows that a key replaces the "vids" text
// with the key itself, whether or not such a VLAN exists.
const std::string kVidToFidAllocation = R"({"vids":"1-4094","fid":1,"allocation-type":"fixed"})";
// The vid array holds every VLAN of the table in vid order. EmptyTable expects the same fid and
// type with an empty array.
const std::string kFidToVidAllocation = R"({"fid":1,"allocation-type":"fixed","vid":[10,20,100]})";
// One entry per VLAN, each mapped to fid 1.
const std::string kVidToFid = R"([{"vid":10,"fid":1},{"vid":20,"fid":1},{"vid":100,"fid":1}])";
// The member order is max-vids, vlan, then the three views. The whole-tree tests compare the reply
// text, so this order is part of what they check.
const std::string kBridgeVlan = R"({"max-vids":4095,"vlan":[)" + kVlans + R"(],"vid-to-fid-allocation":)" +
                                kVidToFidAllocation + R"(,"fid-to-vid-allocation":)" + kFidToVidAllocation +
                                R"(,"vid-to-fid":)" + kVidToFid + "}";
// The MAC table of the seed, by VLAN and then by address text: the node's own address is
// "mgmt"; 00-0C-29-3E-7A-11 was seen on two ports of VLAN 10 and in VLAN 100 too.
const std::string kOwnEntry =
    R"({"database-id":1,"address":"00-1A-2B-3C-4D-5E","vids":1,"port-map":[{"port-ref":15}],"status":"mgmt"})";
// Filtering entries name ports by interface id in port-ref, unlike bridge-vlan, which uses names.
// gpon0/1/1 becomes 11.
const std::string kEntry10a =
    R"({"database-id":1,"address":"00-0A-00-00-00-01","vids":10,"port-map":[{"port-ref":11}],"status":"learned"})";
// The seed rows on ge0/2 (id 2) and xe0/1 (id 5) share this MAC and VLAN 10. They merge into one
// entry whose port-map lists both, in id order.
const std::string kEntry10b = R"({"database-id":1,"address":"00-0C-29-3E-7A-11","vids":10,)"
                              R"("port-map":[{"port-ref":2},{"port-ref":5}],"status":"learned"})";
// The same MAC in VLAN 100 becomes a separate entry because the vid is part of the entry. The row
// on lag0/1 gives port-ref 16.
const std::string kEntry100a =
    R"({"database-id":1,"address":"00-0C-29-3E-7A-11","vids":100,"port-map":[{"port-ref":16}],"status":"learned"})";
// The seed row for this address passes false as its last argument, yet it shows "learned" like the
// other rows. Only the node's own address gets "mgmt" here.
const std::string kEntry100b =
    R"({"database-id":1,"address":"F8-1A-67-55-20-01","vids":100,"port-map":[{"port-ref":5}],"status":"learned"})";
const std::string kEntries10 = kEntry10a + "," + kEntry10b;
// The own entry sorts first because its vid is 1.
const std::string kEntries = kOwnEntry + "," + kEntries10 + "," + kEntry100a + "," + kEntry100b;
// The VLAN registrations: each VLAN with its member ports by interface id.
const std::string kRegistration10 = R"({"database-id":1,"vids":10,"entry-type":"static","port-map":)"
                                    R"([{"port-ref":2},{"port-ref":5},{"port-ref":11},{"port-ref":15}]})";
// The port-map is empty because VLAN 20 has no ports. entry-type reads "static" even though the
// seed marks VLAN 20 dynamic, so every registration here shows "static".
const std::string kRegistration20 = R"({"database-id":1,"vids":20,"entry-type":"static","port-map":[]})";
// Only lag0/1 (id 16) is a member of VLAN 100.
const std::string kRegistration100 =
    R"({"database-id":1,"vids":100,"entry-type":"static","port-map":[{"port-ref":16}]})";
// A port-map holds the member ports in id order, whether tagged or not. gpon0/1 (id 7) is in VLAN
// 10's port table but is no member, so kRegistration10 omits it.
const std::string kRegistrations = kRegistration10 + "," + kRegistration20 + "," + kRegistration100;
// size 8192 and dynamic-entries 5 come from the macCounts the Stack seeds. The counters come
// before the two lists, registrations first.
const std::string kFilteringDatabase = R"({"size":8192,"dynamic-entries":5,"vlan-registration-entry":[)" +
                                       kRegistrations + R"(],"filtering-entry":[)" + kEntries + "]}";
// capabilities comes last in the component. WritesAboveTheVlanList relies on this: a write at any
// level above it reaches capabilities last.
const std::string kComponent = "{" + kComponentLeaves + R"(,"bridge-vlan":)" + kBridgeVlan +
                               R"(,"filtering-database":)" + kFilteringDatabase +
                               R"(,"capabilities":{"local-vlan-capable":1}})";
// The full expected bridge entry. WholeTreeInMemberOrder and DeleteOfALeafDeletesNothing compare
// whole GET replies against it.
const std::string kBridge = "{" + kBridgeLeaves + R"(,"component":[)" + kComponent + "]}";

// Both keys must match exactly, case included. PathsAndKeys expects "bridge=bridge" and
// "component=Other" to be refused.
const std::string kComponentPath = "bridges/bridge=Bridge/component=Component";
// The prefix of every VLAN list, VLAN field and allocation view path in these tests.
const std::string kVlanPath = kComponentPath + "/bridge-vlan";

// Builds the simulator state once, then keeps it as seed. The fixture's SetUp restores seed before
// every test, so tests may change interfaces, VLANs, counters and MAC rows freely.
struct Stack : e2e::Stack {
    // Taken only after every change in the constructor, so a restore brings back the interfaces,
    // VLANs, counters and rows together.
    nodesim::Snapshot seed;
    Stack() {
        // The lock is held for the whole setup. Every read or write of simulator state in this
        // file happens under sim.lock().
        auto lock = sim.lock();
        // Keeps only the six named interfaces, in kInterfaces order, which fixes the daemon's
        // iteration order that portQueries spells out. Each name is dereferenced, so the simulator
        // must already know all six.
        std::vector<nodesim::Interface> keep;
        for (const char* n : kInterfaces) keep.push_back(*sim.node().interfaceByName(n));
        sim.node().interfaces = keep;
        // member(tagged) always sets the member flag. gpon0/1 (7) is built directly as no member
        // but tagged, so it sits in VLAN 10's port table without joining it.
        auto member = [](bool tagged) { return nodesim::VlanPort{true, tagged}; };
        // VLAN 10 mixes tagged members (5, 15), untagged members (2, 11) and one non-member (7).
        // This is the source of kVlan10's egress and untagged lists.
        sim.state<nodesim::Bridge>().vlans = std::vector<nodesim::Vlan>{
            {100, "data", BRIDGE_VLAN_TYPE_STATIC, {{16, member(true)}}},
            {10, "voice", BRIDGE_VLAN_TYPE_STATIC,
             {{5, member(true)}, {2, member(false)}, {7, nodesim::VlanPort{false, true}}, {15, member(true)},
              {11, member(false)}}},
            {20, "", BRIDGE_VLAN_TYPE_DYNAMIC, {}},
        };
        sim.state<nodesim::Bridge>().macCounts[0] = 5;     // dynamic entries
        sim.state<nodesim::Bridge>().macCounts[3] = 8192;  // size
        // The last argument defaults to true. Only the F8-1A-67-55-20-01 row passes false.
        auto row = [](std::array<unsigned char, 6> mac, const char* interface, unsigned vlan, bool flag = true) {
            return nodesim::MacRow{mac, interface, vlan, flag};
        };
        // The row order is the daemon's position order. FilteringEntryReads expects reads at
        // positions 0 to 5 in this order: ge0/2, eth0/1, xe0/1, gpon0/1/1, lag0/1, xe0/1.
        sim.state<nodesim::MacTable>().rows = {
            row({0x00, 0x0C, 0x29, 0x3E, 0x7A, 0x11}, "ge0/2", 10),
            row({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, "eth0/1", 1),  // the node's own address
            row({0x00, 0x0C, 0x29, 0x3E, 0x7A, 0x11}, "xe0/1", 10),
            row({0x00, 0x0A, 0x00, 0x00, 0x00, 0x01}, "gpon0/1/1", 10),
            row({0x00, 0x0C, 0x29, 0x3E, 0x7A, 0x11}, "lag0/1", 100),
            row({0xF8, 0x1A, 0x67, 0x55, 0x20, 0x01}, "xe0/1", 100, false),
        };
        // Every change above is in place before the snapshot, so restoring it reproduces this
        // exact state.
        seed = sim.snapshot();
    }
};

// The route the suite sends requests through: the data root and the module name that the test
// paths below follow.
const e2e::Route kBridgeModule{"/restconf/data/", "ieee802-dot1q-bridge:"};

// One Stack serves the whole suite and is reached through stack. Per-test isolation comes from
// SetUp alone.
class Dot1qBridgeTest : public e2e::RestconfSuite<Stack, kBridgeModule> {
protected:
    // Restores the seed under the lock, then drops any onReply hooks and the recorded calls. Each
    // test therefore starts from the seed with calls() empty. Some tests call SetUp again
    // themselves to reset between cases.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().restore(stack->seed);
        }
        sim().clearFaults();
        sim().clearCalls();
    }

    // The interface and bridge daemons' calls, in order.
    static Calls calls() { return e2e::callsTo(sim(), {INTERFACE_PROG, BRIDGE_PROG}); }
    // Reads the bridge state directly as "id:name", for example "20:" for the unnamed VLAN. Tests
    // use this to check the daemon's side independently of the REST replies.
    static std::vector<std::string> vlanNames() {
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const auto& v : sim().state<nodesim::Bridge>().vlans) out.push_back(std::to_string(v.id) + ":" + v.name);
        return out;
    }
    // The n-th reply (from 1) of a procedure gets the mutation.
    template <class R>
    static void onNthReply(unsigned long program, unsigned long procedure, int n, std::function<void(R&)> mutate) {
        // The counter lives in a shared_ptr, so every copy of the hook shares one count. It counts
        // each reply of that procedure from the moment the hook is installed. With n = 2, only the
        // second reply is changed.
        auto count = std::make_shared<int>(0);
        sim().onReply<R>(program, procedure, [count, n, mutate](R& r) {
            if (++*count == n) mutate(r);
        });
    }
};

// What vlanNames gives for the untouched seed, in ascending id order. Tests compare against it to
// show that a write left the table unchanged.
const std::vector<std::string> kSeededVlans{"10:voice", "20:", "100:data"};

// ---- bridges, bridge and component ----------------------------------------------------

TEST_F(Dot1qBridgeTest, WholeTreeInMemberOrder) {
    // The same full document is expected for the container, the list and the keyed entry. The key
    // "B" is also expected to give the whole bridge, while PathsAndKeys expects "bridge" to be
    // refused.
    const Reply whole = bridgeDoc(kBridge);
    EXPECT_EQ(get("bridges"), whole);
    for (const char* path : {"bridges/bridge", "bridges/bridge=Bridge", "bridges/bridge=B"})
        EXPECT_EQ(get(path), whole) << path;
    // The component path with its key and the one without it answer the same single component.
    EXPECT_EQ(get(kComponentPath), componentDoc(kComponent));
    EXPECT_EQ(get("bridges/bridge=Bridge/component"), componentDoc(kComponent));
    // The same URL under "/restconf/operations/" answers the same.
    for (const std::string& path : {std::string("bridges"), kVlanPath + "/vlan=10", std::string("bridge")})
        EXPECT_EQ(request("GET", path, "", route().operations()), get(path)) << path;
}

// The cases show where names are checked. An unknown name under the bridge or the component
// answers 200 with {}. An unknown name directly under the module or "bridges" is a 400. An empty
// fields query selects only the bridge's leaves, and depth is refused.
TEST_F(Dot1qBridgeTest, PathsAndKeys) {
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {"", error(400, 14, 0, "ieee802_dot1q_bridge: URL has invalid file path; ")},
        {"bridge", error(400, 14, 0, "ieee802_dot1q_bridge: URL has invalid file path; ")},
        {"bridges/foo", error(400, 14, 0, "bridges: URL has invalid file path; ")},
        // Keys are compared with their case.
        {"bridges/bridge=bridge", error(500, 17, 0, "bridges: Invalid HTTP URL parameter 'bridge'; ")},
        {"bridges/bridge=Bridge/component=Other",
         error(500, 17, 0, "bridges: Invalid HTTP URL parameter 'component'; ")},
        {"bridges/bridge=Bridge/address", bridgeDoc(R"({"address":"00-1A-2B-3C-4D-5E"})")},
        {"bridges/bridge=Bridge/foo", bridgeDoc("{}")},
        {"bridges?fields=address;name", bridgeDoc(R"({"address":"00-1A-2B-3C-4D-5E","name":"Bridge"})")},
        {"bridges?fields", bridgeDoc("{" + kBridgeLeaves + "}")},
        {"bridges?depth=1", error(500, 13, 0, "bridge: Invalid HTTP URL query filter; ")},
        {kComponentPath + "/bridge-port", componentMember("bridge-port", R"(["eth0/1","ge0/2","lag0/1","xe0/1"])")},
        {kComponentPath + "/id", componentDoc(R"({"id":1})")},
        {kComponentPath + "/foo", componentDoc("{}")},
        {kComponentPath + "?fields=type;id", componentDoc(R"({"type":"s-vlan-component","id":1})")},
    };
    // Each path is printed with a failed comparison, so it is clear which case broke.
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;
}

// Leaves only the two gpon interfaces on the node. The lock block ends before the request, as in
// every test here that changes state.
TEST_F(Dot1qBridgeTest, BridgePortsAreEthernetAndGroupInterfaces) {
    {
        auto lock = sim().lock();
        std::vector<nodesim::Interface> keep;
        for (const char* n : {"gpon0/1", "gpon0/1/1"}) keep.push_back(*sim().node().interfaceByName(n));
        sim().node().interfaces = keep;
    }
    // With no other interface left, the port list is empty and not missing.
    EXPECT_EQ(get(kComponentPath + "/bridge-port"), componentMember("bridge-port", "[]"));
}

TEST_F(Dot1qBridgeTest, WritesAboveTheVlanList) {
    // Writes at the bridges, bridge and component levels are all refused in capabilities' name,
    // because it is the last child visited.
    const Reply notServed = error(501, 12, 0, "capabilities: HTTP method not supported; ");
    const struct {
        const char* method;
        std::string path;
        Reply reply;
    } cases[] = {
        // The capabilities are the last child visited.
        {"POST", "bridges", notServed},
        {"DELETE", "bridges/bridge=Bridge", notServed},
        {"PATCH", kComponentPath, notServed},
        {"POST", kComponentPath + "/capabilities", notServed},
        {"DELETE", kComponentPath + "/capabilities/local-vlan-capable", notServed},
        {"POST", kVlanPath, error(501, 12, 0, "bridge_vlan: HTTP method not supported; ")},
        {"DELETE", kVlanPath + "/max-vids", error(501, 12, 0, "bridge_vlan: HTTP method not supported; ")},
        {"PATCH", kVlanPath + "/vlan=10", error(501, 12, 0, "vlan: HTTP method not supported; ")},
        {"POST", kVlanPath + "/vid-to-fid=10", error(501, 12, 0, "vid_to_fid: HTTP method not supported; ")},
        {"DELETE", kVlanPath + "/fid-to-vid-allocation",
         error(501, 12, 0, "fid_to_vid_allocation: HTTP method not supported; ")},
        // The entries' own leaves have nothing to write.
        {"POST", "bridges/bridge=Bridge/name", kEmpty},
        {"DELETE", kComponentPath + "/id", kEmpty},
        {"PATCH", "bridges/bridge=Bridge/name", error(501, 12, 0, "bridge: HTTP method not supported; ")},
        // A query selects among the entry's leaves and visits no child.
        {"POST", "bridges?fields=name", kEmpty},
    };
    // Every case sends "{}" as its body. A refusal or quiet success must not depend on the body
    // being absent.
    for (const auto& c : cases) EXPECT_EQ(request(c.method, c.path, "{}"), c.reply) << c.method << " " << c.path;
    // None of the writes reached the VLAN table.
    EXPECT_EQ(vlanNames(), kSeededVlans);
    // No recorded call went to the bridge daemon at all, so these writes were answered before any
    // daemon call.
    for (const Call& c : calls()) EXPECT_NE(c.program, static_cast<unsigned long>(BRIDGE_PROG)) << c;
}

// ---- capabilities and the bridge-vlan container ---------------------------------------

TEST_F(Dot1qBridgeTest, ContainersAndTheirLeaves) {
    // capabilities takes neither a key nor a query filter other than fields: "=x" is dropped and
    // depth is refused. bridge-vlan answers the same way for its own leaf max-vids.
    const Reply capable = componentMember("capabilities", R"({"local-vlan-capable":1})");
    const Reply maxVids = vlanDoc(R"({"max-vids":4095})");
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {kComponentPath + "/capabilities", capable},
        {kComponentPath + "/capabilities/local-vlan-capable", capable},
        {kComponentPath + "/capabilities?fields=local-vlan-capable", capable},
        {kComponentPath + "/capabilities?fields", capable},
        // A child takes no key: everything from the "=" on is dropped.
        {kComponentPath + "/capabilities=x/foo", capable},
        {kComponentPath + "/capabilities/foo", componentMember("capabilities", "{}")},
        {kComponentPath + "/capabilities?depth=1", error(500, 13, 0, "capabilities: Invalid HTTP URL query filter; ")},
        {kVlanPath, vlanDoc(kBridgeVlan)},
        {kVlanPath + "/max-vids", maxVids},
        {kVlanPath + "?fields=max-vids", maxVids},
        // With a query only the container is read: no list or view is visited.
        {kVlanPath + "?fields=vlan", vlanDoc("{}")},
        {kVlanPath + "/foo", vlanDoc("{}")},
        {kVlanPath + "?x", error(500, 13, 0, "bridge_vlan: Invalid HTTP URL query filter; ")},
    };
    // Each path is printed with a failed comparison.
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;
}

// ---- the VLAN list --------------------------------------------------------------------

TEST_F(Dot1qBridgeTest, VlanReads) {
    // A key of 0 means the whole list. A key one past the 32-bit range is refused at the vlan
    // level. Keys with trailing text, like "10x" and "ten", are refused by a different level, so
    // their error text carries another name.
    const std::string list = kVlanPath + "/vlan";
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {list, vlanList(kVlans)},
        {list + "=0", vlanList(kVlans)},
        {list + "=10", vlanList(kVlan10)},
        {list + "=100/untagged-ports", vlanList(R"({"untagged-ports":[]})")},
        {list + "/name", vlanList(R"({"name":"voice"},{"name":""},{"name":"data"})")},
        {list + "?fields", vlanList(kVlans)},
        {list + "=10?fields=name;vid", vlanList(R"({"name":"voice","vid":10})")},
        {list + "=20?;;", vlanList("{}")},
        {list + "=11", error(404, 6400, 0, "vlan: Error: VLAN doesn't exist.; ")},
        {list + "=10?x", error(500, 13, 0, "vlan: Invalid HTTP URL query filter; ")},
        {list + "=4294967296", error(500, 17, 0, "vlan: Invalid HTTP URL parameter; ")},
        {list + "=10x", error(500, 17, 0, "bridge_vlan_: Invalid HTTP URL parameter; ")},
        {list + "=ten", error(500, 17, 0, "bridge_vlan_: Invalid HTTP URL parameter; ")},
    };
    // Each path is printed with a failed comparison.
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;

    // One VLAN: its query by id, then each interface of the node asked about it.
    sim().clearCalls();
    // The read of one VLAN is checked only for its status here. The point is the call sequence
    // that follows.
    EXPECT_EQ(get(list + "=10").status, 200);
    // One query by id, then the 13 calls of portQueries(10): every interface is asked about VLAN
    // 10, members or not.
    EXPECT_EQ(calls(), Calls{vlanById(10)} + portQueries(10));
    // The walk asks by position until the daemon has no VLAN there.
    sim().clearCalls();
    // Only vid is selected, yet the next line expects the port queries of every VLAN. Field
    // selection does not shorten the daemon reads.
    EXPECT_EQ(get(list + "/vid").status, 200);
    // Each VLAN's ports are asked about before the next position is read. Position 3 finds no VLAN
    // and ends the walk.
    EXPECT_EQ(calls(), Calls{vlanAt(0)} + portQueries(10) + Calls{vlanAt(1)} + portQueries(20) + Calls{vlanAt(2)} +
                           portQueries(100) + Calls{vlanAt(3)});
}

// With the table emptied, the list is empty, and the fid-to-vid view still shows fid 1, fixed,
// with no vids.
TEST_F(Dot1qBridgeTest, EmptyTable) {
    {
        auto lock = sim().lock();
        // The seed is restored by the next SetUp, so clearing here affects only this test.
        sim().state<nodesim::Bridge>().vlans.clear();
    }
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {kVlanPath + "/vlan", vlanList("")},
        // No VLAN is read, so no query is refused.
        {kVlanPath + "/vlan?x", vlanList("")},
        {kVlanPath + "/fid-to-vid-allocation",
         vlanDoc(R"({"fid-to-vid-allocation":{"fid":1,"allocation-type":"fixed","vid":[]}})")},
        {kVlanPath + "/vid-to-fid?x", vlanDoc(R"({"vid-to-fid":[]})")},
    };
    // Each path is printed with a failed comparison.
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;
}

// The error names whichever node made the failed read. A read of "bridges" carries the vlan node's
// error up unchanged. For the allocation views, the second reply is the walk's vlanAt(1).
TEST_F(Dot1qBridgeTest, FailedReadsAnswerNoDocument) {
    // The second VLAN query of a walk is refused: the whole GET fails, whatever read it.
    const Reply refused = error(500, 160, BRIDGE_ERROR, "vlan: Error: Getting value.; ");
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {kVlanPath + "/vlan", refused},
        {kVlanPath, refused},
        {"bridges", refused},
        {kVlanPath + "/fid-to-vid-allocation",
         error(500, 160, BRIDGE_ERROR, "fid_to_vid_allocation: Error: Getting value.; ")},
        {kVlanPath + "/vid-to-fid", error(500, 160, BRIDGE_ERROR, "vid_to_fid: Error: Getting value.; ")},
    };
    for (const auto& c : cases) {
        // clearFaults drops the previous case's hook together with its counter. A new hook then
        // counts from zero, so the second reply of each GET is the one refused.
        sim().clearFaults();
        // Replacing the result keeps the reply's other contents. The module sees a daemon refusal
        // at the second VLAN info reply.
        onNthReply<rpcVlanInfo>(BRIDGE_PROG, RPC_GET_VLAN_INFO, 2, [](rpcVlanInfo& r) { r.result = BRIDGE_ERROR; });
        EXPECT_EQ(get(c.path), c.reply) << c.path;
    }
    // By id, a result other than "no such VLAN" is no missing VLAN either.
    sim().clearFaults();
    // Here every VLAN info reply is refused. Both reads by id answer the "Getting value" error,
    // not a 404.
    sim().onReply<rpcVlanInfo>(BRIDGE_PROG, RPC_GET_VLAN_INFO, [](rpcVlanInfo& r) { r.result = BRIDGE_ERROR; });
    EXPECT_EQ(get(kVlanPath + "/vlan=10"), refused);
    EXPECT_EQ(get(kVlanPath + "/vid-to-fid=10"), error(500, 160, BRIDGE_ERROR, "vid_to_fid: Error: Getting value.; "));
}

// A POST first checks by id that the VLAN is absent, then creates it, then names it. The unknown
// body member "other" is ignored.
TEST_F(Dot1qBridgeTest, PostCreatesAndNames) {
    const std::string list = kVlanPath + "/vlan";
    EXPECT_EQ(post(list + "=30", R"({"name":"video","other":1})"), kEmpty);
    EXPECT_EQ(calls(), (Calls{vlanById(30), create(30), name(30, "video")}));

    // No body, or no name: nothing to name. A body "vid" may repeat the key, or be 0.
    sim().clearCalls();
    // An empty body creates the VLAN without a naming call.
    EXPECT_EQ(post(list + "=31", ""), kEmpty);
    // A "vid" equal to the key is accepted.
    EXPECT_EQ(post(list + "=32", R"({"vid":32})"), kEmpty);
    // A "vid" of 0 is accepted too, and the name is still sent.
    EXPECT_EQ(post(list + "=33", R"({"vid":0,"name":"x"})"), kEmpty);
    EXPECT_EQ(calls(), (Calls{vlanById(31), create(31), vlanById(32), create(32), vlanById(33), create(33),
                              name(33, "x")}));
    // A new VLAN has no ports, so both port arrays are empty.
    EXPECT_EQ(get(list + "=30"), vlanList(R"({"vid":30,"name":"video","egress-ports":[],"untagged-ports":[]})"));
    // The new VLANs appear in id order between the seeded ones.
    EXPECT_EQ(vlanNames(), (std::vector<std::string>{"10:voice", "20:", "30:video", "31:", "32:", "33:x", "100:data"}));
}

// Each case lists the calls it must leave, so a refusal is also checked for how far it got before
// stopping.
TEST_F(Dot1qBridgeTest, PostRefusals) {
    const std::string list = kVlanPath + "/vlan";
    // Body refusals all come after the existence query. Each of those cases therefore records
    // exactly the query by id for VLAN 40.
    const Calls asked{vlanById(40)};
    // 32 characters are refused as too long. The names that succeed in these tests are at most 5
    // characters.
    const std::string longName(32, 'n');
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {list, "{}", error(404, 6400, 0, "vlan: Error: VLAN doesn't exist.; "), {}},
        {list + "=10", R"({"name":"x"})", error(400, 6402, 0, "vlan: Error: VLAN already exists.; "),
         Calls{vlanById(10)} + portQueries(10)},
        // The body names another VLAN than the URL.
        {list + "=40", R"({"vid":41})", error(409, 43, 0, "vlan: Different profile name 'vid'; "), asked},
        {list + "=40", R"({"name":")" + longName + R"("})",
         error(400, 6403, 0, "vlan: Error: VLAN name too long. 'name'; "), asked},
        {list + "=40", R"({"vid":"40"})",
         error(500, 24, 0, "vlan: LOGGING - JSON parsing: invalid data type (long) in 'vid'; "), asked},
        {list + "=40", R"({"name":5})",
         error(500, 22, 0, "vlan: LOGGING - JSON parsing: invalid data type (String) in 'name'; "), asked},
        {list + "=40", R"({"vid":4294967296})",
         error(500, 32, 0, "vlan: LOGGING - JSON parsing: value is out of range! 'vid'; "), asked},
        {list + "=40", R"({"vid":-1})",
         error(500, 32, 0, "vlan: LOGGING - JSON parsing: value is out of range! 'vid'; "), asked},
        {list + "=40", R"(["x"])", error(500, 21, 0, "vlan: JSON - parsing error; "), asked},
        {list + "=40", "{", error(500, 21, 0, "vlan: JSON - parsing error; "), asked},
        {list + "=40x", "{}", error(500, 17, 0, "bridge_vlan_: Invalid HTTP URL parameter; "), {}},
        {list + "=4294967296", "{}", error(500, 17, 0, "vlan: Invalid HTTP URL parameter; "), {}},
        // The daemon refuses VLAN ids outside 1 to 4094.
        {list + "=5000", "", error(400, 6402, BRIDGE_ERROR, "vlan: Error: VLAN already exists.; "),
         Calls{vlanById(5000), create(5000)}},
    };
    // clearCalls before each case lets the calls column be compared exactly.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(post(c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // No case created or renamed a VLAN. Even the daemon's refusal of VLAN 5000 leaves the table
    // as seeded.
    EXPECT_EQ(vlanNames(), kSeededVlans);
}

TEST_F(Dot1qBridgeTest, PostAnswersFailuresOfTheExistenceTest) {
    // Only "no such VLAN" leads to a creation.
    sim().onReply<rpcVlanInfo>(BRIDGE_PROG, RPC_GET_VLAN_INFO, [](rpcVlanInfo& r) { r.result = BRIDGE_ERROR; });
    // Any result other than "no such VLAN" stops the POST with the daemon's code.
    EXPECT_EQ(post(kVlanPath + "/vlan=40", "{}"), error(500, 160, BRIDGE_ERROR, "vlan: Error: Getting value.; "));
    // The create call is never sent.
    EXPECT_EQ(calls(), Calls{vlanById(40)});
    EXPECT_EQ(vlanNames(), kSeededVlans);
}

TEST_F(Dot1qBridgeTest, RefusedNamingRemovesTheNewVlan) {
    // The naming result is the code itself, so the hook assigns it directly.
    sim().onReply<rpcVxbridgeResult>(BRIDGE_PROG, RPC_VLAN_SET_NAME, [](rpcVxbridgeResult& r) { r = BRIDGE_ERROR; });
    // The refused naming is answered with 404 and the daemon's code.
    EXPECT_EQ(post(kVlanPath + "/vlan=40", R"({"name":"x"})"),
              error(404, 6400, BRIDGE_ERROR, "vlan: Error: VLAN doesn't exist.; "));
    // After the naming fails, the new VLAN is removed again, so no half-made VLAN remains.
    EXPECT_EQ(calls(), (Calls{vlanById(40), create(40), name(40, "x"), remove(40)}));
    EXPECT_EQ(vlanNames(), kSeededVlans);
}

TEST_F(Dot1qBridgeTest, Delete) {
    const std::string list = kVlanPath + "/vlan";
    // A DELETE makes no existence query. It sends only the remove call.
    EXPECT_EQ(request("DELETE", list + "=10"), kEmpty);
    EXPECT_EQ(calls(), Calls{remove(10)});
    // VLAN 10 is gone from the daemon's table.
    EXPECT_EQ(vlanNames(), (std::vector<std::string>{"20:", "100:data"}));

    const struct {
        std::string path;
        std::string body;
        Reply reply;
    } cases[] = {
        {list, "", error(400, 341, 0, "vlan: Value is missing. 'vid'; ")},
        {list + "=4294967296", "", error(400, 340, 0, "vlan: Invalid value. 'vid'; ")},
        {list + "=20x", "", error(500, 17, 0, "bridge_vlan_: Invalid HTTP URL parameter; ")},
        // The daemon has no VLAN 10 any more.
        {list + "=10", "", error(404, 6400, BRIDGE_NO_ENTRY, "vlan: Error: VLAN doesn't exist.; ")},
        // A body names no VLAN but the URL's, and none where the URL names none.
        {list, R"({"vid":20})", error(500, 21, 0, "vlan: JSON - parsing error 'vlan'; ")},
        {list + "=20", R"({"vid":100})", error(409, 43, 0, "vlan: Different profile name 'vid'; ")},
        {list + "=20", R"({"vid":"20"})", error(500, 24, 0, "vlan: LOGGING - JSON parsing: invalid data type (long) in 'vid'; ")},
        // Bodies are read flat: the VLAN wrapped under its node's name is refused, its own key too.
        {list + "=20", R"({"vlan":{"vid":20}})", error(500, 21, 0, "vlan: JSON - parsing error 'vlan'; ")},
        {list + "=20", R"({"vlan":[{"vid":20}]})", error(500, 21, 0, "vlan: JSON - parsing error 'vlan'; ")},
    };
    // Only the "=10" case reaches the daemon. The calls check after the loop shows that the other
    // cases were refused earlier.
    sim().clearCalls();
    // Each case is printed with its body when it fails.
    for (const auto& c : cases) EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path << " " << c.body;
    EXPECT_EQ(calls(), Calls{remove(10)});
    EXPECT_EQ(vlanNames(), (std::vector<std::string>{"20:", "100:data"}));
    // A body "vid" of 0 stands for the URL's VLAN. Its "name" is ignored, and VLAN 20 is removed.
    EXPECT_EQ(request("DELETE", list + "=20", R"({"vid":0,"name":"x"})"), kEmpty);
    EXPECT_EQ(vlanNames(), (std::vector<std::string>{"100:data"}));
}

// ---- VID and FID allocation -----------------------------------------------------------

TEST_F(Dot1qBridgeTest, AllocationViews) {
    // Each view path is appended to this prefix in the loop.
    const std::string vlans = kVlanPath + "/";
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {"vid-to-fid-allocation", vlanDoc(R"({"vid-to-fid-allocation":)" + kVidToFidAllocation + "}")},
        // The key is shown whether or not such a VLAN exists.
        {"vid-to-fid-allocation=11",
         vlanDoc(R"({"vid-to-fid-allocation":{"vids":"11","fid":1,"allocation-type":"fixed"}})")},
        {"vid-to-fid-allocation=10/fid", vlanDoc(R"({"vid-to-fid-allocation":{"fid":1}})")},
        {"vid-to-fid-allocation?fields=allocation-type;vids",
         vlanDoc(R"({"vid-to-fid-allocation":{"allocation-type":"fixed","vids":"1-4094"}})")},
        {"vid-to-fid-allocation?depth", error(500, 13, 0, "vid_to_fid_allocation: Invalid HTTP URL query filter; ")},
        {"fid-to-vid-allocation", vlanDoc(R"({"fid-to-vid-allocation":)" + kFidToVidAllocation + "}")},
        {"fid-to-vid-allocation=1/vid", vlanDoc(R"({"fid-to-vid-allocation":{"vid":[10,20,100]}})")},
        {"fid-to-vid-allocation=2", vlanDoc(R"({"fid-to-vid-allocation":{}})")},
        {"fid-to-vid-allocation=4294967296",
         error(500, 17, 0, "fid_to_vid_allocation: Invalid HTTP URL parameter; ")},
        {"vid-to-fid", vlanDoc(R"({"vid-to-fid":)" + kVidToFid + "}")},
        {"vid-to-fid=0", vlanDoc(R"({"vid-to-fid":)" + kVidToFid + "}")},
        {"vid-to-fid=20", vlanDoc(R"({"vid-to-fid":[{"vid":20,"fid":1}]})")},
        {"vid-to-fid/vid", vlanDoc(R"({"vid-to-fid":[{"vid":10},{"vid":20},{"vid":100}]})")},
        {"vid-to-fid?fields=fid", vlanDoc(R"({"vid-to-fid":[{"fid":1},{"fid":1},{"fid":1}]})")},
        {"vid-to-fid=11", error(404, 6400, 0, "vid_to_fid: Error: VLAN doesn't exist.; ")},
        {"vid-to-fid=10?x", error(500, 13, 0, "vid_to_fid: Invalid HTTP URL query filter; ")},
    };
    // Each path is printed with a failed comparison.
    for (const auto& c : cases) EXPECT_EQ(get(vlans + c.path), c.reply) << c.path;

    // The views ask only for the VLAN ids.
    sim().clearCalls();
    // The read is checked only for its status here. The call sequence follows.
    EXPECT_EQ(get(vlans + "fid-to-vid-allocation").status, 200);
    // Unlike the VLAN list, the fid-to-vid view walks positions 0 to 3 without any port query.
    EXPECT_EQ(calls(), (Calls{vlanAt(0), vlanAt(1), vlanAt(2), vlanAt(3)}));
    sim().clearCalls();
    EXPECT_EQ(get(vlans + "vid-to-fid=20").status, 200);
    // A keyed vid-to-fid read is a single query by id.
    EXPECT_EQ(calls(), Calls{vlanById(20)});
}

// ---- the filtering database ----------------------------------------------------------

const std::string kFdbPath = kComponentPath + "/filtering-database";
// The registration list path; the cases below append keys and members to it.
const std::string kRegistrationPath = kFdbPath + "/vlan-registration-entry";
// The filtering-entry list path; the cases below append keys and members to it.
const std::string kFilteringPath = kFdbPath + "/filtering-entry";

// A component holding only the filtering-database container with value.
Reply fdbDoc(const std::string& value) { return componentMember("filtering-database", value); }
// The filtering database holding only its registration list.
Reply registrationList(const std::string& entries) {
    return fdbDoc(R"({"vlan-registration-entry":[)" + entries + "]}");
}
// The filtering database holding only its filtering-entry list.
Reply filteringList(const std::string& entries) { return fdbDoc(R"({"filtering-entry":[)" + entries + "]}"); }

// The count query has no arguments. FilteringDatabaseContainer expects it as the first call of a
// container read.
Call macCount() { return {BRIDGE_PROG, VXMAC_TABLE_GET_COUNT, ""}; }
// Reads the row at one position. Every row read sends an empty text after the position word.
Call macRow(uint32_t position) { return {BRIDGE_PROG, VXMAC_TABLE_GET_DATA, xdrWords({position}) + xdrText("")}; }
// The interface daemon's name-to-id lookup. Each MAC row names its interface by text.
Call idOf(const std::string& name) { return {INTERFACE_PROG, RPC_INTERFACE_ID_GET, xdrText(name)}; }
// The interface daemon's type query, keyed by interface id.
Call typeOf(uint32_t id) { return {INTERFACE_PROG, RPC_INTERFACE_TYPE_GET, xdrWords({id})}; }
// member 1 joins the port to the VLAN and 0 makes it leave. The registration POST and DELETE send
// exactly one of these per request.
Call participation(uint32_t vid, uint32_t port, uint32_t member) {
    return {BRIDGE_PROG, RPC_VLAN_PARTICIPATION, xdrWords({vid, port, member})};
}
// The interface goes first, the VLAN second.
Call tagging(uint32_t port, uint32_t vid) { return {BRIDGE_PROG, RPC_SET_TAGGING, xdrWords({port, vid, 1})}; }

// A row read: its interface's type (name to id, then type), and for a row kept its id once more.
Calls rowRead(uint32_t position, const std::string& interface, uint32_t id, bool kept) {
    // For example, rowRead(1, "eth0/1", 15, false) gives three calls: the row, the name lookup and
    // the type query. A kept row adds a fourth, a second lookup of the same name.
    Calls out{macRow(position), idOf(interface), typeOf(id)};
    if (kept) out.push_back(idOf(interface));
    return out;
}

// Container reads print the counters, and a fields query limits the reply to the container's
// leaves.
TEST_F(Dot1qBridgeTest, FilteringDatabaseContainer) {
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {kFdbPath, fdbDoc(kFilteringDatabase)},
        {kFdbPath + "/size", fdbDoc(R"({"size":8192})")},
        // A member name selects every member it contains.
        {kFdbPath + "/dynamic-entries-size", fdbDoc(R"({"size":8192,"dynamic-entries":5})")},
        {kFdbPath + "/foo", fdbDoc("{}")},
        {kFdbPath + "?fields=size", fdbDoc(R"({"size":8192})")},
        {kFdbPath + "?fields=dynamic-entries;size", fdbDoc(R"({"dynamic-entries":5,"size":8192})")},
        // With a query only the container is read.
        {kFdbPath + "?fields=vlan-registration-entry", fdbDoc("{}")},
        {kFdbPath + "?x", error(500, 13, 0, "filtering-database: Invalid HTTP URL query filter; ")},
    };
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;

    // The lists follow the counters, each read once.
    sim().clearCalls();
    // The read is checked only for its status here. The call counts follow.
    EXPECT_EQ(get(kFdbPath).status, 200);
    const Calls all = calls();
    // ASSERT, so that front() is never taken on an empty list.
    ASSERT_FALSE(all.empty());
    // The counters come from the first call, before either list is read.
    EXPECT_EQ(all.front(), macCount());
    // The single count call serves both counters.
    EXPECT_EQ(std::count(all.begin(), all.end(), macCount()), 1);
    // The filtering-entry list starts its row walk once, even though the container holds two
    // lists.
    EXPECT_EQ(std::count(all.begin(), all.end(), macRow(0)), 1);

    // Counters are shown unsigned.
    {
        auto lock = sim().lock();
        // 3000000000 exceeds the signed 32-bit range, and 4294967295 is the largest unsigned
        // value. Both must print as unsigned decimals.
        sim().state<nodesim::Bridge>().macCounts[0] = 3000000000u;
        sim().state<nodesim::Bridge>().macCounts[3] = 4294967295u;
    }
    // An empty fields query selects the two counter leaves and skips both lists.
    EXPECT_EQ(get(kFdbPath + "?fields"), fdbDoc(R"({"size":4294967295,"dynamic-entries":3000000000})"));
}

// Both counters come from one count call. When that call is refused, even a read of size alone
// fails, and the error names 'dynamic-entries'.
TEST_F(Dot1qBridgeTest, FilteringDatabaseCountRefused) {
    // A failed count read fails the container, and with it a read of the whole database.
    sim().onReply<rpcMacCount>(BRIDGE_PROG, VXMAC_TABLE_GET_COUNT, [](rpcMacCount& r) { r.result = BRIDGE_ERROR; });
    // The expected reply carries the daemon's code.
    const Reply refused = error(500, 160, BRIDGE_ERROR, "BLL vxBridge: Error: Getting value. 'dynamic-entries'; ");
    // The failure reaches the whole component read as well.
    for (const std::string& path : {kFdbPath + "/size", kFdbPath, kFdbPath + "?fields=size", kComponentPath})
        EXPECT_EQ(get(path), refused) << path;
    // The lists do not read the counters.
    EXPECT_EQ(get(kRegistrationPath + "=1,20"), registrationList(kRegistration20));
}

// POST and DELETE anywhere in the filtering database answer an empty success, and PATCH is
// refused. Either way, no call reaches the bridge daemon.
TEST_F(Dot1qBridgeTest, FilteringDatabaseWritesChangeNothing) {
    const Reply notServed = error(501, 12, 0, "filtering-database: HTTP method not supported; ");
    const struct {
        const char* method;
        std::string path;
        Reply reply;
    } cases[] = {
        {"POST", kFdbPath, kEmpty},
        {"DELETE", kFdbPath + "/size", kEmpty},
        {"PATCH", kFdbPath, notServed},
        {"POST", kFilteringPath, kEmpty},
        {"DELETE", kFilteringPath + "=1,10,00-0C-29-3E-7A-11", kEmpty},
        {"PATCH", kFilteringPath, error(501, 12, 0, "filtering-entry: HTTP method not supported; ")},
        {"PATCH", kRegistrationPath + "=1,10/port-map=5",
         error(501, 12, 0, "vlan-registration-entry: HTTP method not supported; ")},
    };
    // Every write sends "{}" as its body.
    for (const auto& c : cases) EXPECT_EQ(request(c.method, c.path, "{}"), c.reply) << c.method << " " << c.path;
    // No write reached the bridge daemon.
    for (const Call& c : calls()) EXPECT_NE(c.program, static_cast<unsigned long>(BRIDGE_PROG)) << c;
}

// notThere builds the 400 error naming the level that refused the path. The expected level differs
// with the kind of mistake: an escaped name is refused at "bridges", not at the component.
TEST_F(Dot1qBridgeTest, NamesThatAreNoChildOrLeafWriteNothing) {
    auto notThere = [](const char* node) {
        return error(400, 14, 0, std::string(node) + ": URL has invalid file path; ");
    };
    // The bridge prefix the cases below build on.
    const std::string bridge = "bridges/bridge=Bridge";
    // VLAN 72 is not in the seed. A POST reaching it would create a VLAN named "a" from the body,
    // which the check after each case would catch.
    const std::string vlan72 = "/bridge-vlan/vlan=72";
    const struct {
        const char* method;
        std::string path;
        Reply reply;
    } cases[] = {
        // Misspelled, repeated or escaped child names below the bridge and the component.
        {"POST", bridge + "/COMPONENT=Component" + vlan72, notThere("bridge")},
        {"POST", bridge + "/componentx=Component" + vlan72, notThere("bridge")},
        {"DELETE", bridge + "/componentx=Component" + vlan72, notThere("bridge")},
        {"PATCH", bridge + "/componentx=Component" + vlan72, notThere("bridge")},
        {"POST", bridge + "/bridge=Bridge/component=Component" + vlan72, notThere("bridge")},
        {"POST", kComponentPath + "/x/.." + vlan72, notThere("component")},
        {"POST", kComponentPath + "/bridge-vlanx/vlan=72", notThere("component")},
        {"DELETE", kComponentPath + "/bridge-vlan%78/vlan=10", notThere("bridges")},
        {"POST", kFdbPath + "/filtering-database/filtering-entry", notThere("filtering-database")},
        {"DELETE", kFdbPath + "/vlan-regist%72ation-entry=1,10/port-map=2", notThere("filtering-database")},
        // A leaf's name with more after it, and a name after an entry that is no leaf of it.
        {"POST", bridge + "/name/x", notThere("bridge")},
        {"DELETE", kComponentPath + "/id=1", notThere("bridges")},
        {"DELETE", kFilteringPath + "=1,10/x", notThere("filtering-entry")},
        {"POST", kVlanPath + "/vlan=72/x", notThere("vlan")},
        {"POST", kVlanPath + "/vlan=72/name/x", notThere("vlan")},
        // The nodes' own leaves keep their harmless successes.
        {"POST", bridge + "/name", kEmpty},
        {"DELETE", bridge + "/address/", kEmpty},
        {"POST", kComponentPath + "/bridge-port", kEmpty},
        {"DELETE", kFdbPath + "/dynamic-entries", kEmpty},
        {"DELETE", kFilteringPath + "=1,10/address", kEmpty},
    };
    // Each request carries a body with a name, so a write that got through would show up as a
    // renamed or new VLAN.
    for (const auto& c : cases) {
        EXPECT_EQ(request(c.method, c.path, R"({"name":"a"})"), c.reply) << c.method << " " << c.path;
        // The table is checked after every case, so the case that changed it is the one reported.
        EXPECT_EQ(vlanNames(), kSeededVlans) << c.method << " " << c.path;
    }
    // No case called the bridge daemon.
    for (const Call& c : calls()) EXPECT_NE(c.program, static_cast<unsigned long>(BRIDGE_PROG)) << c;
}

// ---- VLAN registration entries ---------------------------------------------------------

TEST_F(Dot1qBridgeTest, RegistrationReads) {
    // With one key number, that number is the database id. With two, the second is the vid, and 0
    // means the whole list. The database id is not compared: "=7,10" answers VLAN 10. Key text
    // that does not parse is refused by another level.
    const std::string list = kRegistrationPath;
    // The 404 a missing VLAN gets, with or without a fields query.
    const Reply missing = error(404, 6400, 0, "vlan-registration-entry: Error: VLAN doesn't exist.; ");
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {list, registrationList(kRegistrations)},
        // The single number is the database id.
        {list + "=1", registrationList(kRegistrations)},
        {list + "=1,10", registrationList(kRegistration10)},
        {list + "=7,10", registrationList(kRegistration10)},
        {list + "=1,0", registrationList(kRegistrations)},
        {list + "=1,20", registrationList(kRegistration20)},
        {list + "=1,100/port-map", registrationList(R"({"port-map":[{"port-ref":16}]})")},
        // GET does not use the port; member names are whole names.
        {list + "=1,10/port-map=16",
         registrationList(R"({"port-map":[{"port-ref":2},{"port-ref":5},{"port-ref":11},{"port-ref":15}]})")},
        {list + "/vids", registrationList(R"({"vids":10},{"vids":20},{"vids":100})")},
        {list + "=1,10/port", registrationList("{}")},
        {list + "?fields=vids;entry-type",
         registrationList(R"({"vids":10,"entry-type":"static"},{"vids":20,"entry-type":"static"},)"
                          R"({"vids":100,"entry-type":"static"})")},
        {list + "=1,10?fields=database-id", registrationList(R"({"database-id":1})")},
        {list + "=1,11", missing},
        {list + "=1,11?fields=vids", missing},
        {list + "?x", error(500, 13, 0, "vlan-registration-entry: Invalid HTTP URL query filter; ")},
        {list + "=1,4294967296", error(500, 17, 0, "vlan-registration-entry: Invalid HTTP URL parameter; ")},
        {list + "=1,10x", error(500, 17, 0, "vlan_registration_entry_: Invalid HTTP URL parameter; ")},
        {list + "=", error(500, 17, 0, "vlan_registration_entry_: Invalid HTTP URL parameter; ")},
    };
    // Each path is printed with a failed comparison.
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;

    // One VLAN: asked for by id, then each interface of the node, of every type.
    sim().clearCalls();
    // The read is checked only for its status here. The call sequence follows.
    EXPECT_EQ(get(list + "=1,10").status, 200);
    // A registration read makes the same calls as the VLAN read: one query by id, then every
    // interface.
    EXPECT_EQ(calls(), Calls{vlanById(10)} + portQueries(10));
    sim().clearCalls();
    EXPECT_EQ(get(list + "=1,11").status, 404);
    // For a missing VLAN, the read stops after the query by id, with no port queries.
    EXPECT_EQ(calls(), Calls{vlanById(11)});
    // The walk asks each position once, in the daemon's order.
    sim().clearCalls();
    EXPECT_EQ(get(list).status, 200);
    // The walk makes the same calls as the VLAN list walk.
    EXPECT_EQ(calls(), Calls{vlanAt(0)} + portQueries(10) + Calls{vlanAt(1)} + portQueries(20) + Calls{vlanAt(2)} +
                           portQueries(100) + Calls{vlanAt(3)});
}

// With an empty table, no VLAN is read at all, so even the query "?x" is not refused.
TEST_F(Dot1qBridgeTest, RegistrationWalkFailures) {
    {
        auto lock = sim().lock();
        sim().state<nodesim::Bridge>().vlans.clear();
    }
    // No VLAN is read, so no query is refused.
    EXPECT_EQ(get(kRegistrationPath), registrationList(""));
    EXPECT_EQ(get(kRegistrationPath + "?x"), registrationList(""));

    {
        auto lock = sim().lock();
        // Puts the three seeded VLANs back before the second part, which needs a walk with a
        // second VLAN info reply.
        sim().restore(stack->seed);
    }
    // The second reply is vlanAt(1), the walk's second position.
    onNthReply<rpcVlanInfo>(BRIDGE_PROG, RPC_GET_VLAN_INFO, 2, [](rpcVlanInfo& r) { r.result = BRIDGE_ERROR; });
    EXPECT_EQ(get(kRegistrationPath),
              error(500, 160, BRIDGE_ERROR, "vlan-registration-entry: Error: Getting value.; "));
    // By id, a result other than "no such VLAN" is no missing VLAN either.
    sim().clearFaults();
    // Every VLAN info reply is refused, so the keyed read fails too, with the daemon's code.
    sim().onReply<rpcVlanInfo>(BRIDGE_PROG, RPC_GET_VLAN_INFO, [](rpcVlanInfo& r) { r.result = BRIDGE_ERROR; });
    EXPECT_EQ(get(kRegistrationPath + "=1,10"),
              error(500, 160, BRIDGE_ERROR, "vlan-registration-entry: Error: Getting value.; "));
}

TEST_F(Dot1qBridgeTest, RegistrationPostJoinsATaggedPort) {
    // A POST needs no body. The vid and the port come from the URL keys.
    EXPECT_EQ(post(kRegistrationPath + "=1,20/port-map=5", ""), kEmpty);
    // Joining is a participation with member 1, followed by a tagging call that puts the port
    // first.
    EXPECT_EQ(calls(), (Calls{participation(20, 5, 1), tagging(5, 20)}));
    EXPECT_EQ(get(kRegistrationPath + "=1,20/port-map"), registrationList(R"({"port-map":[{"port-ref":5}]})"));
    // xe0/1 (id 5) now appears in VLAN 20's egress ports but not its untagged ports, so the join
    // made it tagged.
    EXPECT_EQ(get(kVlanPath + "/vlan=20"), vlanList(R"({"vid":20,"name":"","egress-ports":["xe0/1"],"untagged-ports":[]})"));
}

// A POST may name the port map entry's one leaf, its port, after the port: it joins as the
// port map entry's URL does, with or without a trailing "/". Any other name joins nothing.
TEST_F(Dot1qBridgeTest, RegistrationPostThroughThePortsLeafJoinsAsThePort) {
    // Every suffix is appended to this port entry URL.
    const std::string port = kRegistrationPath + "=1,20/port-map=5";
    const Calls joined{participation(20, 5, 1), tagging(5, 20)};
    for (const char* suffix : {"/port-ref", "/port-ref/"}) {
        // SetUp restores the seed and clears the call log, so each suffix starts from a VLAN 20
        // without ports.
        SetUp();
        EXPECT_EQ(post(port + suffix, ""), kEmpty) << suffix;
        EXPECT_EQ(calls(), joined) << suffix;
        EXPECT_EQ(get(kRegistrationPath + "=1,20/port-map"), registrationList(R"({"port-map":[{"port-ref":5}]})"))
            << suffix;
    }
    // One more reset before the refused suffixes, so their empty call log can be checked.
    SetUp();
    const Reply notThere = error(400, 14, 0, "vlan-registration-entry: URL has invalid file path; ");
    // Other members, a name below the leaf, or a second port are each refused before any call.
    for (const char* suffix : {"/x", "/vids", "/port-ref/x", "/port-map=6"})
        EXPECT_EQ(post(port + suffix, ""), notThere) << suffix;
    EXPECT_EQ(calls(), Calls{});
    // VLAN 20 still has no ports.
    EXPECT_EQ(get(kRegistrationPath + "=1,20"), registrationList(kRegistration20));
}

// A POST makes no existence query. The daemon's refusals of participation are answered with the
// "VLAN doesn't exist" text and the daemon's own code: BRIDGE_NO_ENTRY for the VLAN and
// BRIDGE_ERROR for the port.
TEST_F(Dot1qBridgeTest, RegistrationPostRefusals) {
    const std::string list = kRegistrationPath;
    // With one key number there is no vid, so this is answered without any call.
    const Reply noVlan = error(404, 6400, 0, "vlan-registration-entry: Error: VLAN doesn't exist.; ");
    // Any body is refused with this error, even an empty object.
    const Reply parse = error(500, 21, 0, "vlan-registration-entry: JSON - parsing error; ");
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        // Any body is refused, even an empty object.
        {list + "=1,20/port-map=5", "{}", parse, {}},
        {list + "=1,20/port-map=5", "{", parse, {}},
        {list + "=10", "", noVlan, {}},
        {list + "=1,20", "", error(400, 341, 0, "vlan-registration-entry: Value is missing. 'port-map'; "), {}},
        // "port" is no member of the entry: nothing is read for it.
        {list + "=1,20/port=5", "", error(400, 14, 0, "vlan-registration-entry: URL has invalid file path; "), {}},
        {list + "=1,4294967296/port-map=5", "",
         error(500, 17, 0, "vlan-registration-entry: Invalid HTTP URL parameter; "), {}},
        {list + "=1,20/port-map=4294967296", "",
         error(500, 17, 0, "vlan-registration-entry: Invalid HTTP URL parameter; "), {}},
        {list + "=1,20/port-map=5x", "", error(500, 17, 0, "vlan_registration_entry_: Invalid HTTP URL parameter; "),
         {}},
        // The daemon has no VLAN 11, and no interface 99.
        {list + "=1,11/port-map=5", "", error(404, 6400, BRIDGE_NO_ENTRY, "vlan-registration-entry: Error: VLAN doesn't exist.; "),
         Calls{participation(11, 5, 1)}},
        {list + "=1,20/port-map=99", "", error(404, 6400, BRIDGE_ERROR, "vlan-registration-entry: Error: VLAN doesn't exist.; "),
         Calls{participation(20, 99, 1)}},
    };
    // clearCalls before each case lets the calls column be compared exactly.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(post(c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // No case joined a port to VLAN 20.
    EXPECT_EQ(get(kRegistrationPath + "=1,20"), registrationList(kRegistration20));
}

TEST_F(Dot1qBridgeTest, RegistrationRefusedTaggingLeavesTheParticipation) {
    // Only the tagging result is refused; participation still succeeds.
    sim().onReply<rpcVxbridgeResult>(BRIDGE_PROG, RPC_SET_TAGGING, [](rpcVxbridgeResult& r) { r = BRIDGE_ERROR; });
    EXPECT_EQ(post(kRegistrationPath + "=1,20/port-map=2", ""),
              error(404, 6400, BRIDGE_ERROR, "vlan-registration-entry: Error: VLAN doesn't exist.; "));
    // Both calls were made, in order.
    EXPECT_EQ(calls(), (Calls{participation(20, 2, 1), tagging(2, 20)}));
    // The refused tagging is not undone: port 2 stays a member of VLAN 20. A refused naming on
    // VLAN POST, by contrast, removes the VLAN.
    EXPECT_EQ(get(kRegistrationPath + "=1,20/port-map"), registrationList(R"({"port-map":[{"port-ref":2}]})"));

    // A refused participation makes no tagging call.
    sim().clearFaults();
    sim().clearCalls();
    sim().onReply<rpcVxbridgeResult>(BRIDGE_PROG, RPC_VLAN_PARTICIPATION, [](rpcVxbridgeResult& r) { r = BRIDGE_ERROR; });
    EXPECT_EQ(post(kRegistrationPath + "=1,20/port-map=5", ""),
              error(404, 6400, BRIDGE_ERROR, "vlan-registration-entry: Error: VLAN doesn't exist.; "));
    // When participation is refused, no tagging call follows.
    EXPECT_EQ(calls(), Calls{participation(20, 5, 1)});
}

TEST_F(Dot1qBridgeTest, RegistrationDelete) {
    // The port leaves VLAN 10 and keeps its tag.
    EXPECT_EQ(request("DELETE", kRegistrationPath + "=1,10/port-map=5"), kEmpty);
    // Leaving sends participation with member 0 and no tagging call.
    EXPECT_EQ(calls(), Calls{participation(10, 5, 0)});
    {
        auto lock = sim().lock();
        // The VLAN is looked up directly in the daemon's state. at throws if port 5 is not in VLAN
        // 10's table.
        const nodesim::VlanPort port = sim().state<nodesim::Bridge>().vlans.find({10})->ports.at(5);
        // Port 5 is no longer a member.
        EXPECT_FALSE(port.member);
        // Port 5 still has its tag.
        EXPECT_TRUE(port.tagged);
    }
    const std::string list = kRegistrationPath;
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {list, error(400, 341, 0, "vlan-registration-entry: Value is missing. 'vid'; ")},
        {list + "=10/port-map=5", error(400, 341, 0, "vlan-registration-entry: Value is missing. 'vid'; ")},
        {list + "=1,4294967296/port-map=5", error(400, 340, 0, "vlan-registration-entry: Invalid value. 'vid'; ")},
        {list + "=1,10", error(400, 341, 0, "vlan-registration-entry: Value is missing. 'port-map'; ")},
        {list + "=1,11/port-map=5",
         error(404, 6400, BRIDGE_NO_ENTRY, "vlan-registration-entry: Error: VLAN doesn't exist.; ")},
    };
    // Only the VLAN 11 case reaches the daemon.
    sim().clearCalls();
    // Each failing path is printed.
    for (const auto& c : cases) EXPECT_EQ(request("DELETE", c.path), c.reply) << c.path;
    // The daemon refuses the VLAN 11 leave. Every other case was refused before any call.
    EXPECT_EQ(calls(), Calls{participation(11, 5, 0)});
    // Only port 5 left VLAN 10. Ports 2, 11 and 15 remain.
    EXPECT_EQ(get(list + "=1,10/port-map"),
              registrationList(R"({"port-map":[{"port-ref":2},{"port-ref":11},{"port-ref":15}]})"));
}

// A DELETE body may repeat the participation as the GET shows it ("vids", "port-ref", flat or
// in "port-map"); another VLAN or port, a member of another type or a map of another shape is
// refused before any call. Without a port in the URL a body would have named it.
TEST_F(Dot1qBridgeTest, RegistrationDeleteBodyMayOnlyRepeatTheUrls) {
    // The port entry URL every refused body targets.
    const std::string entry = kRegistrationPath + "=1,10/port-map=5";
    // The 409 for a body member that names another VLAN or port.
    const auto other = [](const char* member) {
        return error(409, 43, 0, std::string("vlan-registration-entry: Different profile name '") + member + "'; ");
    };
    // The parse error for a member of the wrong shape, named after that member.
    const auto parse = [](const char* member) {
        return error(500, 21, 0, std::string("vlan-registration-entry: JSON - parsing error '") + member + "'; ");
    };
    const struct {
        std::string path;
        std::string body;
        Reply reply;
    } refused[] = {
        {entry, R"({"port-ref":11})", other("port-ref")},
        {entry, R"({"vids":4000})", other("vids")},
        {entry, R"({"vids":10,"port-map":[{"port-ref":5},{"port-ref":2}]})", other("port-ref")},
        {entry, R"({"port-ref":"x"})",
         error(500, 25, 0, "vlan-registration-entry: LOGGING - JSON parsing: invalid data type (unsigned int) in 'port-ref'; ")},
        {entry, R"({"vids":-10})", error(500, 32, 0, "vlan-registration-entry: LOGGING - JSON parsing: value is out of range! 'vids'; ")},
        {entry, R"({"port-map":{"port-ref":5}})", parse("port-map")},
        {entry, R"({"port-map":[5]})", parse("port-map")},
        {entry, "[5]", error(500, 21, 0, "vlan-registration-entry: JSON - parsing error; ")},
        {kRegistrationPath + "=1,10", "{}", parse("vlan-registration-entry")},
        {kRegistrationPath + "=1,10/port-map", R"({"port-ref":5})", parse("port-map")},
    };
    // clearCalls before each case lets the empty call list be checked exactly.
    for (const auto& c : refused) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path << " " << c.body;
        // Every refused body stops before the daemon is asked.
        EXPECT_EQ(calls(), Calls{}) << c.path << " " << c.body;
    }
    // VLAN 10's registration is unchanged.
    EXPECT_EQ(get(kRegistrationPath + "=1,10"), registrationList(kRegistration10));
    // The database id is read and not used.
    const struct {
        uint32_t port;
        std::string body;
    } repeated[] = {
        {5, R"({"database-id":7,"vids":10,"port-ref":5})"},
        {2, R"({"vids":10,"port-map":[{"port-ref":2}]})"},
        {11, "{}"},
    };
    // Removes ports 5, 2 and 11 in turn, each with a body that only repeats the URL, or with "{}".
    for (const auto& c : repeated) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", kRegistrationPath + "=1,10/port-map=" + std::to_string(c.port), c.body), kEmpty)
            << c.body;
        // Each accepted DELETE makes exactly one leave call for its port.
        EXPECT_EQ(calls(), Calls{participation(10, c.port, 0)}) << c.body;
    }
    // After ports 5, 2 and 11 are removed, only port 15 remains.
    EXPECT_EQ(get(kRegistrationPath + "=1,10/port-map"), registrationList(R"({"port-map":[{"port-ref":15}]})"));
}

// A leaf of an entry is no entry: a DELETE naming one is refused before any daemon call. The
// single bridge and component and the filtering entries have nothing to remove: their leaves'
// DELETEs succeed, and do nothing either.
TEST_F(Dot1qBridgeTest, DeleteOfALeafDeletesNothing) {
    // A VLAN or registration leaf is refused with 501, and the leaf's name is appended. Empty
    // segments are refused at 400 before any level of the module names itself. A bad escape such
    // as "%ff" gets a 500.
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {kVlanPath + "/vlan=10/name", error(501, 12, 0, "vlan: HTTP method not supported 'name'; ")},
        {kVlanPath + "/vlan=10/untagged-ports", error(501, 12, 0, "vlan: HTTP method not supported 'untagged-ports'; ")},
        {kVlanPath + "/vlan/vid", error(501, 12, 0, "vlan: HTTP method not supported 'vid'; ")},
        {kRegistrationPath + "=1,10/vids",
         error(501, 12, 0, "vlan-registration-entry: HTTP method not supported 'vids'; ")},
        {"bridges/bridge=Bridge/address", kEmpty},
        {kComponentPath + "/bridge-port", kEmpty},
        {kFilteringPath + "=1,10,00-0C-29-3E-7A-11/port-map", kEmpty},
        // Below the entry as the URL writes it: an empty segment (the request core's 14), a
        // name no level takes, a bad escape, a leaf of a port of the map, a port named twice.
        {kVlanPath + "/vlan=10//name", error(400, 14, 0, "HX Main: URL has invalid file path; ")},
        {kVlanPath + "/vlan=10//", error(400, 14, 0, "HX Main: URL has invalid file path; ")},
        {kVlanPath + "/vlan=10//x=1", error(400, 14, 0, "HX Main: URL has invalid file path; ")},
        {kVlanPath + "/vlan=10/x=1", error(501, 12, 0, "vlan: HTTP method not supported 'x=1'; ")},
        {kVlanPath + "/vlan=10/_x", error(501, 12, 0, "vlan: HTTP method not supported '_x'; ")},
        {kVlanPath + "/vlan=10/%ff", error(500, 17, 0, "HX Main: Invalid HTTP URL parameter; ")},
        {kRegistrationPath + "=1,10/port-map=2/port-ref",
         error(501, 12, 0, "vlan-registration-entry: HTTP method not supported 'port-ref'; ")},
        {kRegistrationPath + "=1,10/port-map=2/x=1",
         error(501, 12, 0, "vlan-registration-entry: HTTP method not supported 'x=1'; ")},
        {kRegistrationPath + "=1,10/port-map=11//", error(400, 14, 0, "HX Main: URL has invalid file path; ")},
        {kRegistrationPath + "=1,10/port-map=2/port-map=11",
         error(501, 12, 0, "vlan-registration-entry: HTTP method not supported 'port-map=11'; ")},
        {kRegistrationPath + "=1,10/port-map=2/anything/port-map=9",
         error(501, 12, 0, "vlan-registration-entry: HTTP method not supported 'anything'; ")},
        {kRegistrationPath + "=1,10/port-map=15/%ff", error(500, 17, 0, "HX Main: Invalid HTTP URL parameter; ")},
        {"bridges/bridge=Bridge//address", error(400, 14, 0, "HX Main: URL has invalid file path; ")},
    };
    // Each failing path is printed.
    for (const auto& c : cases) EXPECT_EQ(request("DELETE", c.path), c.reply) << c.path;
    // None of the DELETEs reached a daemon.
    EXPECT_EQ(calls(), Calls{});
    // The VLAN table is unchanged.
    EXPECT_EQ(vlanNames(), kSeededVlans);
    EXPECT_EQ(get(kVlanPath + "/vlan=10"), vlanList(kVlan10));
    EXPECT_EQ(get(kRegistrationPath + "=1,10"), registrationList(kRegistration10));
    EXPECT_EQ(get("bridges/bridge=Bridge"), bridgeDoc(kBridge));
    // VLAN 10's filtering entries still read as seeded.
    EXPECT_EQ(get(kFilteringPath + "=1,10"), filteringList(kEntries10));
}

// ---- filtering entries -----------------------------------------------------------------

TEST_F(Dot1qBridgeTest, FilteringEntryReads) {
    // The database id is not compared. A lower-case address matches the upper-case row, and the
    // reply prints the row's text. Without a VLAN id, or with 0, the address is not used. A query
    // is refused only when there are entries to apply it to: "?x" on the whole list fails,
    // "=1,20?x" does not.
    const std::string list = kFilteringPath;
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {list, filteringList(kEntries)},
        {list + "=1,10", filteringList(kEntries10)},
        {list + "=7,10", filteringList(kEntries10)},
        {list + "=1,10,00-00-00-00-00-00", filteringList(kEntries10)},
        // The address is compared byte by byte and shown as the table has it.
        {list + "=1,10,00-0C-29-3E-7A-11", filteringList(kEntry10b)},
        {list + "=1,10,00-0c-29-3e-7a-11", filteringList(kEntry10b)},
        {list + "=1,1,00-1A-2B-3C-4D-5E", filteringList(kOwnEntry)},
        {list + "=1,20", filteringList("")},
        // Without a VLAN id the whole table.
        {list + "=1,00-0C-29-3E-7A-11", filteringList(kEntries)},
        {list + "=1,0,00-0C-29-3E-7A-11", filteringList(kEntries)},
        {list + "=1,10/address", filteringList(R"({"address":"00-0A-00-00-00-01"},{"address":"00-0C-29-3E-7A-11"})")},
        {list + "=1,100/port-map", filteringList(R"({"port-map":[{"port-ref":16}]},{"port-map":[{"port-ref":5}]})")},
        {list + "=1,10/foo", filteringList("{},{}")},
        {list + "=1,10?fields=status;vids",
         filteringList(R"({"status":"learned","vids":10},{"status":"learned","vids":10})")},
        {list + "=1,10?fields", filteringList(kEntries10)},
        {list + "=1,10?", filteringList("{},{}")},
        {list + "?x", error(500, 13, 0, "filtering-entry: Invalid HTTP URL query filter; ")},
        {list + "=1,20?x", filteringList("")},
        {list + "=1,4294967296", error(500, 17, 0, "filtering-entry: Invalid HTTP URL parameter; ")},
        {list + "=1,10,00-0C-29-3E-7A", error(500, 17, 0, "filtering_entry_: Invalid HTTP URL parameter; ")},
        {list + "=1,10x", error(500, 17, 0, "filtering_entry_: Invalid HTTP URL parameter; ")},
    };
    // Each path is printed with a failed comparison.
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;

    // Every row's interface type is read before the filters; a kept row's id once more.
    sim().clearCalls();
    // The read is checked only for its status here. The call sequence follows.
    EXPECT_EQ(get(list + "=1,10").status, 200);
    // Every row is read and typed, but only the three VLAN 10 rows, at positions 0, 2 and 3, are
    // looked up a second time. The walk ends by asking position 6, past the last row.
    EXPECT_EQ(calls(), rowRead(0, "ge0/2", 2, true) + rowRead(1, "eth0/1", 15, false) + rowRead(2, "xe0/1", 5, true) +
                           rowRead(3, "gpon0/1/1", 11, true) + rowRead(4, "lag0/1", 16, false) +
                           rowRead(5, "xe0/1", 5, false) + Calls{macRow(6)});
}

// An empty table answers an empty list, and the query "?x" is not refused there.
TEST_F(Dot1qBridgeTest, FilteringEntryTableEdges) {
    {
        auto lock = sim().lock();
        sim().state<nodesim::MacTable>().rows.clear();
    }
    EXPECT_EQ(get(kFilteringPath), filteringList(""));
    EXPECT_EQ(get(kFilteringPath + "?x"), filteringList(""));

    // A row whose interface the daemon does not know fails the read, inside the filter or not.
    const Reply unknown = error(400, 132, RPC_IFC_NOT_FOUND, "BLL interfaces: Error getting interface data. 'Interface'; ");
    for (unsigned vlan : {10u, 100u}) {
        {
            auto lock = sim().lock();
            // The second row names ge0/9, an interface the daemon does not know. Its VLAN is 10 in
            // the first round and 100 in the second.
            sim().state<nodesim::MacTable>().rows = {nodesim::MacRow{{0, 0, 0, 0, 0, 1}, "ge0/2", 10, true},
                                                     nodesim::MacRow{{0, 0, 0, 0, 0, 2}, "ge0/9", vlan, true}};
        }
        // Because the type lookup happens before the VLAN filter, the unknown interface fails the
        // read even when its row is outside VLAN 10.
        EXPECT_EQ(get(kFilteringPath + "=1,10"), unknown) << vlan;
        // The same failure fails the whole filtering database read.
        EXPECT_EQ(get(kFdbPath), unknown) << vlan;
    }

    // The read stops after 5000 rows and answers what it gathered.
    std::string expected;
    {
        // The lock covers the whole refill of 5001 rows.
        auto lock = sim().lock();
        auto& rows = sim().state<nodesim::MacTable>().rows;
        rows.clear();
        // Rows 0 to 5000 inclusive, one more than the read will return. For example, i = 300 sets
        // the last two bytes to 0x01 and 0x2C.
        for (unsigned i = 0; i <= 5000; ++i) {
            const std::array<unsigned char, 6> mac{0x02, 0, 0, 0, static_cast<unsigned char>(i >> 8),
                                                   static_cast<unsigned char>(i)};
            rows.push_back(nodesim::MacRow{mac, "ge0/2", 30, true});
        }
    }
    // The expected list holds only the first 5000 rows (i below 5000). Row 300 prints as
    // "02-00-00-00-01-2C".
    for (unsigned i = 0; i < 5000; ++i) {
        // 17 characters of address text plus the terminating NUL.
        char address[18];
        std::snprintf(address, sizeof address, "02-00-00-00-%02X-%02X", (i >> 8) & 0xFF, i & 0xFF);
        expected += std::string(i == 0 ? "" : ",") + R"({"address":")" + address + R"("})";
    }
    sim().clearCalls();
    // Only the address leaf is selected, so the expected text stays small.
    EXPECT_EQ(get(kFilteringPath + "=1,30/address"), filteringList(expected));
    const Calls all = calls();
    // The last row returned is at position 4999, and it is read once.
    EXPECT_EQ(std::count(all.begin(), all.end(), macRow(4999)), 1);
    // The row at position 5000 is never requested, so the read stops rather than reading and
    // dropping it.
    EXPECT_EQ(std::count(all.begin(), all.end(), macRow(5000)), 0);
}

// ---- the debug switch -----------------------------------------------------------------

TEST_F(Dot1qBridgeTest, DebugVerbsSwitchTheTraces) {
    // A VLAN that does not exist, so the GET fails. The traces are checked through its failure
    // site.
    const std::string missing = kVlanPath + "/vlan=11";
    // Clears old lines, so only this request's traces can match.
    stack->syslog.clear();
    EXPECT_EQ(get(missing).status, 404);
    // With debug off, the failing read writes no slot trace within the wait of 300 that waitFor is
    // given.
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());
    // debugGet reports the switch's state inside an error reply with code 10.
    EXPECT_EQ(get("bridges/debugGet"), error(500, 10, 0, "bridges: Invalid HTTP request; Debug disabled"));

    // A read-only user may not switch it.
    EXPECT_EQ(request("GET", "bridges/debugEnable", "", route().as(kMonitor)).status, 403);
    // The refused monitor request left debug off.
    EXPECT_EQ(get("bridges/debugGet"), error(500, 10, 0, "bridges: Invalid HTTP request; Debug disabled"));

    // Any method switches it, answering code 10 with its info.
    EXPECT_EQ(request("POST", "bridges/debugEnable"), error(500, 10, 0, "bridges: Invalid HTTP request; Debug enable"));
    EXPECT_FALSE(stack->syslog.waitFor("bridgeDebugSet:").empty());
    // The syslog line reports the switch from 0 to 1.
    EXPECT_FALSE(stack->syslog.waitFor("debug=from 0 to 1").empty());
    EXPECT_EQ(get("bridges/debugGet"), error(500, 10, 0, "bridges: Invalid HTTP request; Debug enabled"));

    // Each level traces its slots, and the failure its site.
    stack->syslog.clear();
    // The same failing GET now traces every level it passes.
    EXPECT_EQ(get(missing).status, 404);
    const struct {
        const char* function;
        const char* slots;
    } levels[] = {
        {"ieee802_dot1q_bridge_", "elem1='bridges', elem2='bridge=Bridge/component=Component/bridge-vlan/vlan=11'"},
        {"bridges_", "elem1='bridge', elem2='Bridge', elem3='component=Component/bridge-vlan/vlan=11'"},
        {"bridges_bridge", "elem1='component', elem2='Component', elem3='bridge-vlan/vlan=11'"},
        {"bridges_component", "elem1='bridge-vlan', elem2='vlan=11', elem3=''"},
        {"bridgeVlan_", "elem1='vlan', elem2='11', elem3='', elem4='' "},
    };
    for (const auto& l : levels) {
        // The leading space and trailing colon match the function name as a whole word, so
        // "bridges_" does not also match "ieee802_dot1q_bridge_".
        const auto lines = stack->syslog.waitFor(std::string(" ") + l.function + ":");
        // Each level traces exactly once per request.
        ASSERT_EQ(lines.size(), 1u) << l.function;
        EXPECT_EQ(lines[0].level, 3);
        // Each level's line shows how it split the rest of the path into slots.
        EXPECT_NE(lines[0].text.find(l.slots), std::string::npos) << lines[0].text;
    }
    const auto failure = stack->syslog.waitFor(" _getData:");
    ASSERT_EQ(failure.size(), 1u);
    // The failure line ends with the site's number and a space, optionally followed by a newline.
    EXPECT_TRUE(std::regex_search(failure[0].text, std::regex(" _getData:[0-9]+ \n?$"))) << failure[0].text;

    // The filtering database's levels trace their four slots.
    stack->syslog.clear();
    // A filtering-entry read, to trace the filtering database's levels.
    EXPECT_EQ(get(kComponentPath + "/filtering-database/filtering-entry=1,10,00-0C-29-3E-7A-11/address").status, 200);
    // A registration read with a port, to trace that level's four slots.
    EXPECT_EQ(get(kComponentPath + "/filtering-database/vlan-registration-entry=1,20/port-map=5").status, 200);
    const struct {
        const char* function;
        const char* slots;
    } fdbLevels[] = {
        {"filteringDatabase_", "elem1='filtering-entry', elem2='=1,10,00-0C-29-3E-7A-11/address', elem3='', elem4='' "},
        {"filteringEntry_", "elem1='1', elem2='10', elem3='00-0C-29-3E-7A-11', elem4='/address' "},
        {"vlanRegistrationEntry_", "elem1='1', elem2='20', elem3='port-map', elem4='5' "},
    };
    for (const auto& l : fdbLevels) {
        const auto lines = stack->syslog.waitFor(std::string(" ") + l.function + ":");
        // ASSERT, so that front() is never taken on an empty result.
        ASSERT_FALSE(lines.empty()) << l.function;
        EXPECT_NE(lines.front().text.find(l.slots), std::string::npos) << lines.front().text;
    }

    EXPECT_EQ(request("DELETE", "bridges/debugDisable"),
              error(500, 10, 0, "bridges: Invalid HTTP request; Debug disable"));
    // The syslog line reports the switch from 1 back to 0.
    EXPECT_FALSE(stack->syslog.waitFor("debug=from 1 to 0").empty());
    stack->syslog.clear();
    EXPECT_EQ(get(missing).status, 404);
    // With debug off again, the failing read traces nothing.
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());
}

// ---- daemons that do not answer --------------------------------------------------------

// The daemons stopped one at a time, each started again before the next.
class DaemonDownTest : public Dot1qBridgeTest {};

// In each block, the replies are gathered while one daemon is stopped and compared only after it
// is started again. Every later block, and the next test, therefore runs with all daemons
// answering.
TEST_F(DaemonDownTest, NoReplyIsNoData) {
    // The port list that cannot be read fails the component, and with it a read of the bridge.
    sim().stopProgram(INTERFACE_PROG);
    const Reply ports = get(kComponentPath + "/bridge-port");
    const Reply bridge = get("bridges");
    sim().startProgram(INTERFACE_PROG);
    // A missing interface list fails the component and the whole bridge with the same error.
    const Reply noPorts = error(500, 30, 0, "BLL interfaces: RPC call not successful 'Next interface'; ");
    EXPECT_EQ(ports, noPorts);
    EXPECT_EQ(bridge, noPorts);

    // The device MAC address that cannot be read fails the bridge, not the component.
    sim().stopProgram(NETWORK_PROG);
    // With the network daemon stopped, the bridge's address cannot be read.
    const Reply whole = get("bridges");
    const Reply address = get("bridges/bridge=Bridge/address");
    const Reply component = get(kComponentPath + "/id");
    sim().startProgram(NETWORK_PROG);
    // A missing reply is answered as an invalid MAC address, not as a failed call.
    const Reply invalid = error(400, 6404, 0, "BLL Network: Error: Invalid MAC address. 'Network'; ");
    EXPECT_EQ(whole, invalid);
    EXPECT_EQ(address, invalid);
    // The component's own leaves do not need the address.
    EXPECT_EQ(component, componentDoc(R"({"id":1})"));

    // Each class that asks the bridge daemon answers for itself.
    sim().stopProgram(BRIDGE_PROG);
    const Reply vlan = get(kVlanPath + "/vlan=10");
    const Reply fidToVid = get(kVlanPath + "/fid-to-vid-allocation");
    const Reply vidToFid = get(kVlanPath + "/vid-to-fid");
    // The POST fails at its existence query.
    const Reply created = post(kVlanPath + "/vlan=40", "{}");
    const Reply size = get(kComponentPath + "/filtering-database/size");
    const Reply registrations = get(kComponentPath + "/filtering-database/vlan-registration-entry");
    const Reply joined = post(kComponentPath + "/filtering-database/vlan-registration-entry=1,20/port-map=5", "");
    const Reply entries = get(kComponentPath + "/filtering-database/filtering-entry");
    sim().startProgram(BRIDGE_PROG);
    EXPECT_EQ(vlan, error(500, 30, 0, "vlan: RPC call not successful; "));
    EXPECT_EQ(fidToVid, error(500, 30, 0, "fid_to_vid_allocation: RPC call not successful; "));
    EXPECT_EQ(vidToFid, error(500, 30, 0, "vid_to_fid: RPC call not successful; "));
    // A failed existence test creates nothing.
    EXPECT_EQ(created, error(500, 30, 0, "vlan: RPC call not successful; "));
    // The table is checked after the daemon restarts, confirming nothing was created.
    EXPECT_EQ(vlanNames(), kSeededVlans);
    // Like a refused count, a missing count reply names 'dynamic-entries' even for a read of size.
    EXPECT_EQ(size, error(500, 30, 0, "BLL vxBridge: RPC call not successful 'dynamic-entries'; "));
    EXPECT_EQ(registrations, error(500, 30, 0, "vlan-registration-entry: RPC call not successful; "));
    // A join with the daemon down fails with the registration node's name.
    EXPECT_EQ(joined, error(500, 30, 0, "vlan-registration-entry: RPC call not successful; "));
    // The table read carries the name and detail of the service asked before it.
    EXPECT_EQ(entries, error(500, 30, 0, "BLL Network: RPC call not successful 'Network'; "));
}

}  // namespace
