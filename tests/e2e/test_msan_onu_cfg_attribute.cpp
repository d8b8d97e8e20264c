// VELMARON-MSAN-MIB ONU configuration attribute table end to end: the ONUs' attribute lists of
// the stand-in ONU manager as GET shows them, and the calls each POST and DELETE makes, in their
// order and with their arguments.
#include <syslog.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "interface.h"
#include "onu.h"
#include "progs/onu_state.h"
#include "reply.h"
#include "restconf_client.h"

namespace {

using e2e::error;
using e2e::kDone;
using Calls = std::vector<std::string>;
using Attributes = std::vector<std::pair<std::string, std::string>>;

// Table path for reads, POSTs and DELETEs. URL keys are the percent-encoded interface name, so
// "gpon0/1/1" becomes "gpon0%2F1%2F1", optionally followed by ",id" to name one attribute.
const std::string kTable = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuCfgAttributeTable";
// Entry path with no key. Reads through it walk every ONU, and POSTs through it take the ONU from
// each element's IfName.
const std::string kEntry = kTable + "/msanOnuCfgAttributeEntry";
// Interface ids 11, 12 and 13 of the default node. ONUs 11 and 13 have configuration data, 13
// one attribute ("vlan" = "300"); 12 has none, so its read answers 13.
const std::string kOnu11 = kEntry + "=gpon0%2F1%2F1";
// ONU 12 has no configuration data unless a test seeds it with seedList().
const std::string kOnu12 = kEntry + "=gpon0%2F1%2F2";
const std::string kOnu13 = kEntry + "=gpon0%2F2%2F1";
// The tests compare calls() against this empty list to assert that a request reached neither the
// ONU manager nor the interface daemon.
const Calls kNoCalls;

// Wraps the record strings into the expected table reply. An empty vector gives the table with no
// entries, which is what a read answers when nothing matches.
Reply attributes(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanOnuCfgAttributeTable", "msanOnuCfgAttributeEntry", entries);
}
// Builds one expected record with members in the order IfName, Id, Name, Value. The id is written
// as a bare number, and no text is escaped, so arguments must not contain quotes. For example,
// entry("gpon0/2/1", 1, "vlan", "300") gives the record of kVlan13.
std::string entry(const std::string& ifName, int id, const std::string& name, const std::string& value) {
    return R"({"msanOnuCfgAttributeIfName":")" + ifName + R"(","msanOnuCfgAttributeId":)" + std::to_string(id) +
           R"(,"msanOnuCfgAttributeName":")" + name + R"(","msanOnuCfgAttributeValue":")" + value + R"("})";
}
// The HTTP status comes from the table below, looked up by code. The message is "ONU Cfg
// Attribute: " plus the text, plus the detail in quotes if one is given, then "; " and the info.
// For example, failure(163, 0, "Error: Invalid value.", "x") yields status 400 and "ONU Cfg
// Attribute: Error: Invalid value. 'x'; ". The "; " is present even when info is empty.
Reply failure(int code, int backend, const std::string& text, const std::string& detail = "",
              const std::string& info = "") {
    // map::at throws std::out_of_range for a code missing from this table, so any new code a test
    // uses must be added here first.
    static const std::map<int, int> statuses = {{12, 501}, {13, 500}, {17, 500}, {21, 500}, {22, 500}, {23, 500}, {27, 500}, {30, 500},
                                                {32, 500}, {43, 409}, {131, 400}, {160, 500}, {161, 400},
                                                {162, 400}, {163, 400}, {341, 400}};
    // Code and backend status are passed through unchanged; only the HTTP status comes from the
    // table.
    return error(statuses.at(code), code, backend,
                 "ONU Cfg Attribute: " + text + (detail.empty() ? "" : " '" + detail + "'") + "; " + info);
}
// Shorthand for the invalid-value refusal naming the offending member, with backend status 0.
Reply invalid(const std::string& member) { return failure(163, 0, "Error: Invalid value.", member); }

// The calls of the ONU manager and the interface daemon, in order, with their arguments.
std::string describe(const nodesim::CallRecord& c) {
    // Decodes the recorded argument as a single XDR unsigned int and dereferences the result. The
    // switch below uses it only for the three procedures that take just an ONU number.
    auto number = [&] { return std::to_string(*c.decode<u_int>((xdrproc_t)xdr_u_int)); };
    // Procedures are shown by number, so the expected strings in readOnu, clear and append must
    // use the numbers this prints.
    const std::string p = std::to_string(c.procedure);
    // For the interface daemon, the id lookup shows the name it was asked to resolve, such as
    // "ifc-id(gpon0/1/1)". Any other interface procedure shows as "ifc N".
    if (c.program == INTERFACE_PROG)
        return c.procedure == RPC_INTERFACE_ID_GET ? "ifc-id(" + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)) + ")"
                                                   : "ifc " + p;
    switch (c.procedure) {
    // An attribute set shows as "N(onu,name=value)", the form that append() builds.
    case RPC_ONUEQUIP_ONU_CONFIG_ATTRIBUTE_SET: {
        auto a = c.decode<rpc_onuequip_onu_config_attribute_set_1_argument>(
            (xdrproc_t)xdr_rpc_onuequip_onu_config_attribute_set_1_argument);
        return p + "(" + std::to_string(a->arg1) + "," + a->arg2.name + "=" + a->arg2.value + ")";
    }
    // These three procedures show as "N(onu)".
    case RPC_ONUEQUIP_ONU_CONFIG_GET:
    case RPC_ONUEQUIP_ONU_CONFIG_GET_NEXT:
    case RPC_ONUEQUIP_ONU_CONFIG_ATTRIBUTE_CLEAR:
        return p + "(" + number() + ")";
    // Any other ONU manager procedure gets a distinct "onu N" form, so an unexpected call makes
    // the comparison fail visibly.
    default:
        return "onu " + p;
    }
}

// One ONU's list as read, or cleared; one attribute appended.
Calls readOnu(const std::string& name, unsigned id) { return {"ifc-id(" + name + ")", "104(" + std::to_string(id) + ")"}; }
// Same lookup, followed by the call that empties the ONU's list.
Calls clear(const std::string& name, unsigned id) { return {"ifc-id(" + name + ")", "112(" + std::to_string(id) + ")"}; }
// `attribute` is "name=value", matching describe()'s output for an attribute set.
Calls append(const std::string& name, unsigned id, const std::string& attribute) {
    return {"ifc-id(" + name + ")", "110(" + std::to_string(id) + "," + attribute + ")"};
}
// Takes the left operand by value and appends to that copy, so expected call sequences can be
// chained with + without changing either input.
Calls operator+(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Fixture: each test starts from the state snapshotted once for the suite, and assertions go
// through calls(), stored() and the replies.
class OnuCfgAttribute : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // Snapshots the state after the base suite's setup, under sim()'s lock. Each SetUp restores
    // this snapshot, undoing seedList(), refuse() and changes to the ONU vector.
    static void SetUpTestSuite() {
        e2e::Suite<e2e::Stack>::SetUpTestSuite();
        auto lock = sim().lock();
        seed = sim().snapshot();
    }
    // The lock is held only for the restore. Its scope ends before the clears that follow.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().restore(seed);
        }
        // Drops fault hooks such as those from refuseNth() and onReply(), as well as recorded
        // calls and captured syslog lines, so nothing from one test leaks into the next.
        sim().clearFaults();
        sim().clearCalls();
        stack->syslog.clear();
    }


    // Reads and clears the record together, so each result holds only the calls since the previous
    // calls(). Tests call it alone to discard calls they don't check.
    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls())
            if (c.program == ONU_PROG || c.program == INTERFACE_PROG) out.push_back(describe(c));
        sim().clearCalls();
        return out;
    }
    // The ONU's list in the ONU manager, given configuration data.
    static void seedList(unsigned id, const Attributes& list) {
        auto lock = sim().lock();
        nodesim::Onu& onu = *sim().state<nodesim::OnuManager>().onus.find(id);
        onu.configData = true;
        // Replaces the list rather than adding to it; ids are then 1, 2, … in list order.
        onu.attributes.clear();
        for (const auto& a : list) onu.attributes.push_back({a.first, a.second});
    }
    // Reads the state directly under the lock rather than through an RPC, so it adds nothing to
    // calls().
    static Attributes stored(unsigned id) {
        auto lock = sim().lock();
        Attributes out;
        for (const auto& a : sim().state<nodesim::OnuManager>().onus.find(id)->attributes) out.emplace_back(a.name, a.value);
        return out;
    }
    // Every later call of the procedure answers `status` with a fixed text. The refusal lives in
    // the OnuManager state, so the next SetUp's restore removes it.
    static void refuse(unsigned long procedure, int status) {
        auto lock = sim().lock();
        sim().state<nodesim::OnuManager>().refusals[procedure] = {status, "refused by the ONU manager"};
    }
    // The n-th reply (from 1) of an ONU manager procedure answers `status` (what the procedure
    // did stays done).
    static void refuseNth(unsigned long procedure, int n, int status) {
        // The counter is held in a shared_ptr so every copy of the hook shares one count.
        auto count = std::make_shared<int>(0);
        sim().onReply<rpcOnuEquipmentResult>(ONU_PROG, procedure, [count, n, status](rpcOnuEquipmentResult& r) {
            if (++*count != n) return;
            r.code = static_cast<rpcOnuEquipmentRes>(status);
            nodesim::putText(r.message, "refused by the ONU manager");
        });
    }

    // Inline static storage, filled once by SetUpTestSuite and read by every SetUp.
    static inline nodesim::Snapshot seed;
};

// ONU 13's only attribute in the seeded state, numbered 1.
const std::string kVlan13 = entry("gpon0/2/1", 1, "vlan", "300");
// Three attributes so that deleting the middle one leaves one on each side.
const Attributes kThree = {{"profile", "gold"}, {"vlan", "100"}, {"mtu", "1500"}};

// ---- reading ----------------------------------------------------------------------------

TEST_F(OnuCfgAttribute, EveryOnuOneOnuAndOneAttribute) {
    // The walk over all ONUs starts from 0 and calls the get-next procedure with each ONU it is
    // given back. It needs no interface name lookups.
    EXPECT_EQ(get(kTable), attributes({kVlan13}));
    // The walk passes over ONU 12, which has no configuration data.
    EXPECT_EQ(calls(), (Calls{"105(0)", "105(11)", "105(13)"}));

    // ONU 11 now has data, so the walk returns its three records before ONU 13's.
    seedList(11, kThree);
    // Ids are positions in each ONU's list, restarting at 1 for ONU 13.
    const Reply all = attributes({entry("gpon0/1/1", 1, "profile", "gold"), entry("gpon0/1/1", 2, "vlan", "100"),
                                  entry("gpon0/1/1", 3, "mtu", "1500"), kVlan13});
    // No key, an empty one and keys the expression does not take read every ONU.
    for (const std::string& path : {kTable, kEntry, kEntry + "=", kEntry + "=GPON0%2F1%2F1", kEntry + "=gpon0%2F1",
                                    kEntry + "=gpon0/1/1"}) {
        // These keys are not valid ONU names, so the request falls back to a walk over every ONU
        // instead of failing.
        EXPECT_EQ(get(path), all) << path;
        EXPECT_EQ(calls(), (Calls{"105(0)", "105(11)", "105(13)"})) << path;
    }

    // A key with no id returns the ONU's whole list after a single read.
    EXPECT_EQ(get(kOnu11), attributes({entry("gpon0/1/1", 1, "profile", "gold"), entry("gpon0/1/1", 2, "vlan", "100"),
                                       entry("gpon0/1/1", 3, "mtu", "1500")}));
    EXPECT_EQ(calls(), readOnu("gpon0/1/1", 11));
    // An id of 0, including the written form "00", means the whole list, just like no id.
    for (const char* id : {"0", "00"}) EXPECT_EQ(get(kOnu11 + "," + id), get(kOnu11)) << id;
    EXPECT_EQ(get(kOnu11 + ",2"), attributes({entry("gpon0/1/1", 2, "vlan", "100")}));
    // Five requests: the two whole-list reads in the loop, the two that compare with them, and the
    // one for id 2. Each reads the ONU's full list, even when only one attribute is asked for.
    EXPECT_EQ(calls(), (readOnu("gpon0/1/1", 11) + readOnu("gpon0/1/1", 11) + readOnu("gpon0/1/1", 11) +
                        readOnu("gpon0/1/1", 11) + readOnu("gpon0/1/1", 11)));
    // Past the list: nothing, and no failure.
    EXPECT_EQ(get(kOnu11 + ",4"), attributes({}));
    // ONU 13 has one attribute, so id 2 is past the end.
    EXPECT_EQ(get(kOnu13 + ",2"), attributes({}));
    // An id that does not fit 32 bits.
    EXPECT_EQ(get(kOnu11 + ",4294967296"),
              error(500, 17, 0, "msanOnuCfgAttributeTable: Invalid HTTP URL parameter; "));
}

// With no configuration data, the whole-list read is empty, but asking for a single attribute
// fails.
TEST_F(OnuCfgAttribute, OnuWithoutConfigurationData) {
    // Status 13: an ONU without attributes, but no attribute of it can be read.
    EXPECT_EQ(get(kOnu12), attributes({}));
    EXPECT_EQ(calls(), readOnu("gpon0/1/2", 12));
    // The backend status in the reply is the ONU manager's own code.
    EXPECT_EQ(get(kOnu12 + ",1"),
              failure(160, ONU_EQ_NO_CONFIG_DATA, "Error: Getting value.", "", "No configuration data"));
    EXPECT_EQ(calls(), readOnu("gpon0/1/2", 12));
}

// With the ONU vector emptied, the very first get-next step has nothing to return.
TEST_F(OnuCfgAttribute, NodeWithoutOnus) {
    {
        auto lock = sim().lock();
        // Assigned under the lock, as every direct state change in this file is.
        sim().state<nodesim::OnuManager>().onus = std::vector<nodesim::Onu>{};
    }
    EXPECT_EQ(get(kTable), attributes({}));
    // One call: the walk ends at the first answer that gives no ONU.
    EXPECT_EQ(calls(), Calls{"105(0)"});
    // The first step's "no configuration data" says the same; another refusal is a failed read.
    refuse(RPC_ONUEQUIP_ONU_CONFIG_GET_NEXT, ONU_EQ_NO_CONFIG_DATA);
    // A "no configuration data" refusal on the first step reads as an empty table, not as a
    // failure.
    EXPECT_EQ(get(kTable), attributes({}));
    refuse(RPC_ONUEQUIP_ONU_CONFIG_GET_NEXT, ONU_EQ_ERROR);
    // Any other refusal on the first step fails the whole read.
    EXPECT_EQ(get(kTable), failure(160, ONU_EQ_ERROR, "Error: Getting value.", "", "refused by the ONU manager"));
    // Only the two requests made after the last calls() show up here.
    EXPECT_EQ(calls(), (Calls{"105(0)", "105(0)"}));
}

// After the first step, an error code stops the walk without failing the request, and the records
// already gathered are kept.
TEST_F(OnuCfgAttribute, AnyStatusAfterTheFirstEndsTheWalk) {
    seedList(11, {{"profile", "gold"}});
    sim().onReply<rpcOnuEquipmentResultOnuConfigData>(ONU_PROG, RPC_ONUEQUIP_ONU_CONFIG_GET_NEXT,
                                                      [](rpcOnuEquipmentResultOnuConfigData& r) {
                                                          // Only the reply that carries ONU 13 is turned into
                                                          // an error.
                                                          if (r.onu == 13) r.result.code = ONU_EQ_ERROR;
                                                      });
    EXPECT_EQ(get(kTable), attributes({entry("gpon0/1/1", 1, "profile", "gold")}));
    // No call follows the errored answer for ONU 13.
    EXPECT_EQ(calls(), (Calls{"105(0)", "105(11)"}));
}

// Member paths and the fields query trim each record. Neither adds any RPC beyond the reads.
TEST_F(OnuCfgAttribute, MembersByPathAndQuery) {
    seedList(11, {{"profile", "gold"}, {"vlan", "100"}});
    // A member path gives each record only that member.
    EXPECT_EQ(get(kOnu11 + "/msanOnuCfgAttributeValue"),
              attributes({R"({"msanOnuCfgAttributeValue":"gold"})", R"({"msanOnuCfgAttributeValue":"100"})"}));
    // With an id, only that attribute is shown, and only its chosen member.
    EXPECT_EQ(get(kOnu11 + ",2/msanOnuCfgAttributeId"), attributes({R"({"msanOnuCfgAttributeId":2})"}));
    // An unknown member gives empty objects, one per record, rather than an error.
    EXPECT_EQ(get(kOnu11 + "/msanOnuCfgAttributeNoSuchMember"), attributes({"{}", "{}"}));
    // Through the unkeyed entry, the member path applies to every ONU's records.
    EXPECT_EQ(get(kEntry + "/msanOnuCfgAttributeIfName"),
              attributes({R"({"msanOnuCfgAttributeIfName":"gpon0/1/1"})", R"({"msanOnuCfgAttributeIfName":"gpon0/1/1"})",
                          R"({"msanOnuCfgAttributeIfName":"gpon0/2/1"})"}));

    // "fields" alone is the whole record; the members follow the query's order; the path's
    // member plays no part.
    EXPECT_EQ(get(kOnu13 + "?fields"), attributes({kVlan13}));
    // Through the table path, fields applies to every ONU's records too.
    EXPECT_EQ(get(kTable + "?fields=msanOnuCfgAttributeName"),
              attributes({R"({"msanOnuCfgAttributeName":"profile"})", R"({"msanOnuCfgAttributeName":"vlan"})",
                          R"({"msanOnuCfgAttributeName":"vlan"})"}));
    // Members come out in the order the query lists them. The path's member is ignored once fields
    // is given.
    EXPECT_EQ(get(kOnu11 + ",2/msanOnuCfgAttributeName?fields=msanOnuCfgAttributeValue;msanOnuCfgAttributeId"),
              attributes({R"({"msanOnuCfgAttributeValue":"100","msanOnuCfgAttributeId":2})"}));

    // A first token other than "fields" fails only where a record is shown.
    const Reply refused = failure(13, 0, "Invalid HTTP URL query filter");
    // A query without the "fields" token is refused when a record would be shown.
    EXPECT_EQ(get(kOnu11 + "?depth=1"), refused);
    EXPECT_EQ(get(kTable + "?msanOnuCfgAttributeName"), refused);
    // With no record to show, the same query passes: ONU 12 has none, and id 3 of a two-item list
    // is past the end.
    EXPECT_EQ(get(kOnu12 + "?depth=1"), attributes({}));
    EXPECT_EQ(get(kOnu11 + ",3?depth=1"), attributes({}));
}

// Failed reads of an unknown interface, a refused get, and stopped daemons.
TEST_F(OnuCfgAttribute, ReadsThatFail) {
    // An unknown interface name fails at the lookup.
    EXPECT_EQ(get(kEntry + "=gpon0%2F9%2F9"),
              failure(131, RPC_IFC_NOT_FOUND, "Interface: Invalid interface", "msanOnuCfgAttributeIfName"));
    // The failed lookup stops the request before any ONU manager call.
    EXPECT_EQ(calls(), Calls{"ifc-id(gpon0/9/9)"});
    // The refused get affects both whole-list and single-attribute reads.
    refuse(RPC_ONUEQUIP_ONU_CONFIG_GET, ONU_EQ_ERROR);
    for (const std::string& path : {kOnu11, kOnu13 + ",1"})
        EXPECT_EQ(get(path), failure(160, ONU_EQ_ERROR, "Error: Getting value.", "", "refused by the ONU manager"))
            << path;

    // With the ONU manager stopped, walks and single reads all fail alike, with no detail.
    sim().stopProgram(ONU_PROG);
    for (const std::string& path : {kTable, kOnu11, kOnu11 + ",1"})
        EXPECT_EQ(get(path), failure(30, 0, "RPC call not successful")) << path;
    // Programs are restarted within the test, since SetUp does not start them.
    sim().startProgram(ONU_PROG);
    sim().stopProgram(INTERFACE_PROG);
    // With the interface daemon stopped, the name lookup fails first, so the detail names the
    // IfName member.
    EXPECT_EQ(get(kOnu11), failure(30, 0, "RPC call not successful", "msanOnuCfgAttributeIfName"));
    sim().startProgram(INTERFACE_PROG);
}

// A get-next that keeps returning the same ONU must not loop forever.
TEST_F(OnuCfgAttribute, WalkIsBounded) {
    // A daemon that answers the same ONU for ever.
    sim().onReply<rpcOnuEquipmentResultOnuConfigData>(ONU_PROG, RPC_ONUEQUIP_ONU_CONFIG_GET_NEXT,
                                                      [](rpcOnuEquipmentResultOnuConfigData& r) {
                                                          // Rewriting the code makes every reply a success,
                                                          // which keeps the walk going.
                                                          r.result.code = ONU_EQ_OK;
                                                          r.onu = 13;
                                                      });
    // When the walk's step limit is reached, the read fails with backend status 0.
    EXPECT_EQ(get(kTable), failure(160, 0, "Error: Getting value."));
    // Each step is one recorded call, so this count pins the step limit. A change to the limit
    // must be reflected here.
    EXPECT_EQ(calls().size(), 5001u);
}

// ---- POST -------------------------------------------------------------------------------

TEST_F(OnuCfgAttribute, ObjectPostAppendsToTheUrlsOnu) {
    // An empty body succeeds without any call.
    EXPECT_EQ(post(kOnu13, ""), kDone);
    EXPECT_EQ(calls(), kNoCalls);

    // Appended after what the ONU has; the body's id plays no part.
    EXPECT_EQ(post(kOnu13, R"({"msanOnuCfgAttributeName":"mtu","msanOnuCfgAttributeValue":"1500"})"), kDone);
    // The ",0" key, the body's id 7 and an IfName matching the URL are all accepted, and the
    // attribute is simply appended.
    EXPECT_EQ(post(kOnu13 + ",0", R"({"msanOnuCfgAttributeName":"qos","msanOnuCfgAttributeValue":"gold",)"
                                  R"("msanOnuCfgAttributeId":7,"msanOnuCfgAttributeIfName":"gpon0/2/1"})"),
              kDone);
    // Each append first resolves the URL's name, then sets the attribute on the resolved ONU.
    EXPECT_EQ(calls(), append("gpon0/2/1", 13, "mtu=1500") + append("gpon0/2/1", 13, "qos=gold"));
    // Appended after the existing vlan, in request order.
    EXPECT_EQ(stored(13), (Attributes{{"vlan", "300"}, {"mtu", "1500"}, {"qos", "gold"}}));
    // The second POST's attribute is now id 3, whatever id its body gave.
    EXPECT_EQ(get(kOnu13 + ",3"), attributes({entry("gpon0/2/1", 3, "qos", "gold")}));
    // Discards the calls from the get above.
    calls();

    // Refused before any call.
    const struct {
        std::string path, body;
        Reply reply;
    } refusals[] = {
        {kOnu13 + ",2", R"({"msanOnuCfgAttributeName":"a","msanOnuCfgAttributeValue":"b"})", invalid("msanOnuCfgAttributeId")},
        {kOnu13, R"({"msanOnuCfgAttributeValue":"b"})", invalid("msanOnuCfgAttributeName")},
        {kOnu13, R"({"msanOnuCfgAttributeName":"","msanOnuCfgAttributeValue":"b"})", invalid("msanOnuCfgAttributeName")},
        {kOnu13, R"({"msanOnuCfgAttributeName":"a"})", invalid("msanOnuCfgAttributeValue")},
        {kOnu13, R"({"msanOnuCfgAttributeName":"a","msanOnuCfgAttributeValue":""})", invalid("msanOnuCfgAttributeValue")},
        // A body naming another ONU than the URL.
        {kOnu13, R"({"msanOnuCfgAttributeIfName":"gpon0/1/1","msanOnuCfgAttributeName":"a","msanOnuCfgAttributeValue":"b"})",
         failure(43, 0, "Different profile name", "msanOnuCfgAttributeIfName")},
        // Keys a write cannot take.
        {kOnu13 + "x", R"({"msanOnuCfgAttributeName":"a","msanOnuCfgAttributeValue":"b"})",
         error(500, 17, 0, "msanOnuCfgAttributeTable: Invalid HTTP URL parameter; ")},
        {kOnu13 + ",4294967296", R"({"msanOnuCfgAttributeName":"a","msanOnuCfgAttributeValue":"b"})",
         error(500, 17, 0, "msanOnuCfgAttributeTable: Invalid HTTP URL parameter; ")},
        {kEntry + "=GPON0%2F2%2F1", R"({"msanOnuCfgAttributeName":"a","msanOnuCfgAttributeValue":"b"})",
         failure(131, 0, "Interface: Invalid interface", "msanOnuCfgAttributeIfName")},
    };
    // Every refusal happens before any RPC, so no case may record a call.
    for (const auto& c : refusals) {
        EXPECT_EQ(post(c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), kNoCalls) << c.body;
    }
    // The list is unchanged by the refused requests.
    EXPECT_EQ(stored(13), (Attributes{{"vlan", "300"}, {"mtu", "1500"}, {"qos", "gold"}}));

    // Without a key the object names no ONU.
    EXPECT_EQ(post(kEntry, R"({"msanOnuCfgAttributeName":"a","msanOnuCfgAttributeValue":"b"})"),
              failure(131, RPC_IFC_NOT_FOUND, "Interface: Invalid interface", "msanOnuCfgAttributeIfName"));
    // With no key and no IfName in the body, the lookup is made with an empty name, which the
    // interface daemon does not know.
    EXPECT_EQ(calls(), Calls{"ifc-id()"});
}

// Array POSTs: elements are grouped by ONU and sorted by id, and ids must be 1, 2, … within each
// ONU of the body.
TEST_F(OnuCfgAttribute, ArrayPostInIdOrderPerOnu) {
    // The id is passed as raw JSON text so cases can use "1.5", "-1" or a quoted "1". The value is
    // "v-" plus the name.
    auto item = [](const std::string& onu, const std::string& id, const std::string& name) {
        return R"({"msanOnuCfgAttributeIfName":")" + onu + R"(","msanOnuCfgAttributeId":)" + id +
               R"(,"msanOnuCfgAttributeName":")" + name + R"(","msanOnuCfgAttributeValue":"v-)" + name + R"("})";
    };
    // Joins the items with commas into an msanOnuCfgAttributeEntry array. An empty vector gives an
    // empty array.
    auto body = [](const std::vector<std::string>& items) {
        std::string list;
        for (const auto& i : items) list += (list.empty() ? "" : ",") + i;
        return R"({"msanOnuCfgAttributeEntry":[)" + list + "]}";
    };

    // Ids 2 then 1: 1 is appended first.
    EXPECT_EQ(post(kOnu11, body({item("gpon0/1/1", "2", "second"), item("gpon0/1/1", "1", "first")})), kDone);
    // Appended in id order, not body order.
    EXPECT_EQ(calls(), append("gpon0/1/1", 11, "first=v-first") + append("gpon0/1/1", 11, "second=v-second"));
    // Two ONUs, without a key: the ONU whose name sorts first goes first; each ONU's ids start
    // at 1 and follow what it has.
    EXPECT_EQ(post(kEntry, body({item("gpon0/2/1", "1", "c"), item("gpon0/1/2", "2", "b"), item("gpon0/1/2", "1", "a")})),
              kDone);
    // "gpon0/1/2" sorts before "gpon0/2/1", so ONU 12 goes first. Ids 1 and 2 are its own
    // sequence.
    EXPECT_EQ(calls(), append("gpon0/1/2", 12, "a=v-a") + append("gpon0/1/2", 12, "b=v-b") +
                           append("gpon0/2/1", 13, "c=v-c"));
    EXPECT_EQ(stored(11), (Attributes{{"first", "v-first"}, {"second", "v-second"}}));
    EXPECT_EQ(stored(12), (Attributes{{"a", "v-a"}, {"b", "v-b"}}));
    // c's body id 1 counts within this body only, so it is appended after ONU 13's existing vlan.
    EXPECT_EQ(stored(13), (Attributes{{"vlan", "300"}, {"c", "v-c"}}));
    // An empty array succeeds without a call.
    EXPECT_EQ(post(kTable, body({})), kDone);
    EXPECT_EQ(calls(), kNoCalls);

    // Refused before any call; nothing is appended.
    const std::string longName(257, 'n'), longValue(65, 'v');
    // Sequence cases cover a gap (1 then 3), a duplicate, a start at 2, a start at 0, and a
    // sequence continued across ONUs. In that last case, ONU 13's only element has id 2, which is
    // refused because each ONU's ids restart at 1.
    const struct {
        std::string path, body;
        Reply reply;
    } refusals[] = {
        {kOnu11, body({item("gpon0/1/1", "1", "a"), item("gpon0/1/1", "3", "c")}), invalid("msanOnuCfgAttributeId")},
        {kOnu11, body({item("gpon0/1/1", "1", "a"), item("gpon0/1/1", "1", "b")}), invalid("msanOnuCfgAttributeId")},
        {kOnu11, body({item("gpon0/1/1", "2", "a")}), invalid("msanOnuCfgAttributeId")},
        {kEntry, body({item("gpon0/1/1", "1", "a"), item("gpon0/2/1", "2", "b")}), invalid("msanOnuCfgAttributeId")},
        {kOnu11, body({item("gpon0/1/1", "0", "a")}), invalid("msanOnuCfgAttributeId")},
        {kOnu11, body({item("", "1", "a")}), invalid("msanOnuCfgAttributeIfName")},
        {kOnu11, body({R"({"msanOnuCfgAttributeId":1,"msanOnuCfgAttributeName":"a","msanOnuCfgAttributeValue":"b"})"}),
         invalid("msanOnuCfgAttributeIfName")},
        {kOnu11, body({R"({"msanOnuCfgAttributeIfName":"gpon0/1/1","msanOnuCfgAttributeName":"a","msanOnuCfgAttributeValue":"b"})"}),
         invalid("msanOnuCfgAttributeId")},
        {kOnu11, body({item("gpon0/1/1", "1", "")}), invalid("msanOnuCfgAttributeName")},
        {kOnu11, body({R"({"msanOnuCfgAttributeIfName":"gpon0/1/1","msanOnuCfgAttributeId":1,"msanOnuCfgAttributeName":"a"})"}),
         invalid("msanOnuCfgAttributeValue")},
        // An id in the URL, and an element for another ONU than the URL's.
        {kOnu11 + ",1", body({item("gpon0/1/1", "1", "a")}), invalid("msanOnuCfgAttributeId")},
        {kOnu11, body({item("gpon0/1/1", "1", "a"), item("gpon0/2/1", "1", "b")}),
         failure(43, 0, "Different profile name", "msanOnuCfgAttributeIfName")},
        // Texts longer than the daemon's fields, never cut.
        {kOnu11, body({item("gpon0/1/1", "1", longName)}),
         failure(27, 0, "LOGGING - JSON parsing: string too long", "msanOnuCfgAttributeName")},
        {kOnu11, R"({"msanOnuCfgAttributeName":"a","msanOnuCfgAttributeValue":")" + longValue + R"("})",
         failure(27, 0, "LOGGING - JSON parsing: string too long", "msanOnuCfgAttributeValue")},
        // Types.
        {kOnu11, body({R"({"msanOnuCfgAttributeIfName":"gpon0/1/1","msanOnuCfgAttributeId":"1"})"}),
         failure(23, 0, "LOGGING - JSON parsing: invalid data type (int) in", "msanOnuCfgAttributeId")},
        {kOnu11, body({item("gpon0/1/1", "1.5", "a")}),
         failure(23, 0, "LOGGING - JSON parsing: invalid data type (int) in", "msanOnuCfgAttributeId")},
        {kOnu11, body({item("gpon0/1/1", "-1", "a")}), failure(32, 0, "LOGGING - JSON parsing: value is out of range!", "msanOnuCfgAttributeId")},
        {kOnu11, body({R"({"msanOnuCfgAttributeIfName":7})"}),
         failure(22, 0, "LOGGING - JSON parsing: invalid data type (String) in", "msanOnuCfgAttributeIfName")},
        {kOnu11, R"({"msanOnuCfgAttributeValue":["x"]})",
         failure(22, 0, "LOGGING - JSON parsing: invalid data type (String) in", "msanOnuCfgAttributeValue")},
        {kOnu11, body({item("gpon0/1/1", "1", "a"), "7"}),
         failure(21, 0, "JSON - parsing error", "msanOnuCfgAttributeEntry")},
        {kOnu11, R"({"msanOnuCfgAttributeEntry":{}})", failure(21, 0, "JSON - parsing error", "msanOnuCfgAttributeEntry")},
        {kOnu11, "[" + item("gpon0/1/1", "1", "a") + "]", failure(21, 0, "JSON - parsing error")},
        {kOnu11, "\"text\"", failure(21, 0, "JSON - parsing error")},
        {kOnu11, "{", failure(21, 0, "JSON - parsing error")},
    };
    // Clears the record so the loop sees only calls made by each refused POST.
    calls();
    // Every case is refused during parsing or checking, so nothing is appended to any ONU.
    for (const auto& c : refusals) {
        EXPECT_EQ(post(c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), kNoCalls) << c.body;
    }
    // ONU 11 keeps exactly what the successful array POST gave it.
    EXPECT_EQ(stored(11), (Attributes{{"first", "v-first"}, {"second", "v-second"}}));
}

// A POST is not rolled back: appends made before a refusal stay.
TEST_F(OnuCfgAttribute, PostFailuresKeepWhatWasAppended) {
    const std::string two = R"({"msanOnuCfgAttributeEntry":[)"
                            R"({"msanOnuCfgAttributeIfName":"gpon0/1/1","msanOnuCfgAttributeId":1,"msanOnuCfgAttributeName":"a","msanOnuCfgAttributeValue":"1"},)"
                            R"({"msanOnuCfgAttributeIfName":"gpon0/1/1","msanOnuCfgAttributeId":2,"msanOnuCfgAttributeName":"b","msanOnuCfgAttributeValue":"2"}]})";
    // Only the second set's reply is rewritten. The set itself still takes effect in the state.
    refuseNth(RPC_ONUEQUIP_ONU_CONFIG_ATTRIBUTE_SET, 2, ONU_EQ_INVALID_VALUE);
    // The error carries the ONU manager's code as the backend status, and its text as the info.
    EXPECT_EQ(post(kOnu11, two), failure(161, ONU_EQ_INVALID_VALUE, "Error: Setting value.", "", "refused by the ONU manager"));
    // Both appends were made, and the first one is kept.
    EXPECT_EQ(calls(), append("gpon0/1/1", 11, "a=1") + append("gpon0/1/1", 11, "b=2"));
    // Removes the hook, so later sets in this test answer normally.
    sim().clearFaults();

    // An ONU the interface daemon does not know.
    EXPECT_EQ(post(kEntry + "=gpon0%2F9%2F9", R"({"msanOnuCfgAttributeName":"a","msanOnuCfgAttributeValue":"b"})"),
              failure(131, RPC_IFC_NOT_FOUND, "Interface: Invalid interface", "msanOnuCfgAttributeIfName"));
    // The lookup fails, and nothing is appended.
    EXPECT_EQ(calls(), Calls{"ifc-id(gpon0/9/9)"});
    sim().stopProgram(ONU_PROG);
    // With the ONU manager stopped, the append fails with no detail.
    EXPECT_EQ(post(kOnu11, R"({"msanOnuCfgAttributeName":"a","msanOnuCfgAttributeValue":"b"})"),
              failure(30, 0, "RPC call not successful"));
    sim().startProgram(ONU_PROG);
}

// ---- DELETE -----------------------------------------------------------------------------

TEST_F(OnuCfgAttribute, DeleteAllOrOne) {
    // No id or id 0 removes the whole list: one read, then one clear, with no appends.
    for (const std::string& path : {kOnu11, kOnu11 + ",0"}) {
        seedList(11, kThree);
        calls();
        EXPECT_EQ(del(path), kDone) << path;
        // The read comes first even when the whole list is deleted.
        EXPECT_EQ(calls(), readOnu("gpon0/1/1", 11) + clear("gpon0/1/1", 11)) << path;
        EXPECT_EQ(stored(11), Attributes{}) << path;
    }

    // The second of three: the others are appended again in their order and move up.
    seedList(11, kThree);
    calls();
    // There is no call that deletes a single attribute, so the list is read, cleared, and the
    // remaining attributes are appended again in their order.
    EXPECT_EQ(del(kOnu11 + ",2"), kDone);
    EXPECT_EQ(calls(), readOnu("gpon0/1/1", 11) + clear("gpon0/1/1", 11) + append("gpon0/1/1", 11, "profile=gold") +
                           append("gpon0/1/1", 11, "mtu=1500"));
    // Ids are positions, so mtu moves from 3 to 2.
    EXPECT_EQ(get(kOnu11), attributes({entry("gpon0/1/1", 1, "profile", "gold"), entry("gpon0/1/1", 2, "mtu", "1500")}));
}

// These refusals leave ONU 11's three attributes in place.
TEST_F(OnuCfgAttribute, DeleteRefusedBeforeTheClear) {
    seedList(11, kThree);
    // Used when the id is past the end of the read list, so its only call is the read.
    const Reply missing = failure(341, 0, "Value is missing.");
    // Each case pairs a path with its reply and the exact calls it may make.
    const struct {
        std::string path;
        Reply reply;
        Calls calls;
    } cases[] = {
        // One past the end, and the first of empty lists.
        {kOnu11 + ",4", missing, readOnu("gpon0/1/1", 11)},
        {kOnu13 + ",2", missing, readOnu("gpon0/2/1", 13)},
        {kOnu12 + ",1", missing, readOnu("gpon0/1/2", 12)},
        // A member of an attribute is no attribute.
        {kOnu11 + ",1/msanOnuCfgAttributeName", failure(12, 0, "HTTP method not supported", "msanOnuCfgAttributeName"),
         kNoCalls},
        {kOnu11 + ",2x", error(500, 17, 0, "msanOnuCfgAttributeTable: Invalid HTTP URL parameter; "), kNoCalls},
        {kEntry + "=gpon0%2F9%2F9",
         failure(131, RPC_IFC_NOT_FOUND, "Interface: Invalid interface", "msanOnuCfgAttributeIfName"),
         Calls{"ifc-id(gpon0/9/9)"}},
    };
    // Discards any earlier calls before the loop checks each case's own.
    calls();
    // An id past the end is found only after the read. A member path or a malformed id is refused
    // before any call.
    for (const auto& c : cases) {
        EXPECT_EQ(del(c.path), c.reply) << c.path;
        EXPECT_EQ(calls(), c.calls) << c.path;
    }
    // Where the URL names every attribute of an ONU, or of every ONU, a body would have named
    // the one to delete; where it names one, a body may only repeat it.
    const Reply bodyRefused = failure(21, 0, "JSON - parsing error", "msanOnuCfgAttributeEntry");
    // For deletes with a body: if the URL names a whole list, any body is refused. If it names one
    // attribute, the body may only repeat that attribute's IfName and id, either as an object or
    // as a single-element array.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
    } bodies[] = {
        {kOnu11, R"({"msanOnuCfgAttributeId":2})", bodyRefused},
        {kEntry, R"({"msanOnuCfgAttributeIfName":"gpon0/1/1","msanOnuCfgAttributeId":2})", bodyRefused},
        {kOnu11 + ",1", R"({"msanOnuCfgAttributeId":2})", failure(43, 0, "Different profile name", "msanOnuCfgAttributeId")},
        {kOnu11 + ",1", R"({"msanOnuCfgAttributeIfName":"gpon0/1/2"})",
         failure(43, 0, "Different profile name", "msanOnuCfgAttributeIfName")},
        {kOnu11 + ",1", R"({"msanOnuCfgAttributeId":"1"})",
         failure(23, 0, "LOGGING - JSON parsing: invalid data type (int) in", "msanOnuCfgAttributeId")},
        {kOnu11 + ",1", R"({"msanOnuCfgAttributeEntry":[{"msanOnuCfgAttributeId":1},{"msanOnuCfgAttributeId":2}]})",
         failure(43, 0, "Different profile name", "msanOnuCfgAttributeId")},
        {kOnu11 + ",1", R"({"msanOnuCfgAttributeEntry":[{"msanOnuCfgAttributeIfName":"gpon0/1/2"}]})",
         failure(43, 0, "Different profile name", "msanOnuCfgAttributeIfName")},
        {kOnu11 + ",1", R"({"msanOnuCfgAttributeEntry":{"msanOnuCfgAttributeId":1}})", bodyRefused},
    };
    // Sent with request() because del() takes no body. No case makes a call.
    for (const auto& c : bodies) {
        EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), kNoCalls) << c.path << " " << c.body;
    }
    // The read fails before the clear, so nothing changes.
    refuse(RPC_ONUEQUIP_ONU_CONFIG_GET, ONU_EQ_ERROR);
    EXPECT_EQ(del(kOnu11 + ",1"), failure(160, ONU_EQ_ERROR, "Error: Getting value.", "", "refused by the ONU manager"));
    EXPECT_EQ(calls(), readOnu("gpon0/1/1", 11));
    // All three attributes remain.
    EXPECT_EQ(stored(11), kThree);
}

// If an append fails while rebuilding after a delete, the original list is put back.
TEST_F(OnuCfgAttribute, DeleteRestoresTheListWhenAnAppendFails) {
    seedList(11, kThree);
    calls();
    // The second append again (the "mtu" attribute) is refused: the list is cleared once more
    // and appended as it was, the deleted attribute included.
    refuseNth(RPC_ONUEQUIP_ONU_CONFIG_ATTRIBUTE_SET, 2, ONU_EQ_INVALID_VALUE);
    // The failed delete answers the set's refusal code and text.
    EXPECT_EQ(del(kOnu11 + ",2"), failure(161, ONU_EQ_INVALID_VALUE, "Error: Setting value.", "", "refused by the ONU manager"));
    // The second set (re-appending mtu) is refused. The list is then cleared again and all three
    // are appended as before, including the deleted vlan. Those are the third to fifth sets, which
    // the hook leaves alone.
    EXPECT_EQ(calls(), readOnu("gpon0/1/1", 11) + clear("gpon0/1/1", 11) + append("gpon0/1/1", 11, "profile=gold") +
                           append("gpon0/1/1", 11, "mtu=1500") + clear("gpon0/1/1", 11) +
                           append("gpon0/1/1", 11, "profile=gold") + append("gpon0/1/1", 11, "vlan=100") +
                           append("gpon0/1/1", 11, "mtu=1500"));
    // The state ends with the original list.
    EXPECT_EQ(stored(11), kThree);
    // Removes the hook before the clear refusal is set up.
    sim().clearFaults();

    // A refused clear changes nothing.
    refuse(RPC_ONUEQUIP_ONU_CONFIG_ATTRIBUTE_CLEAR, ONU_EQ_ERROR);
    // A refused clear stops the delete before any append.
    EXPECT_EQ(del(kOnu11), failure(162, ONU_EQ_ERROR, "Error: Deleting.", "", "refused by the ONU manager"));
    // The list is unchanged.
    EXPECT_EQ(stored(11), kThree);
}

// If even the restore fails, the reply's info and the syslog both say so.
TEST_F(OnuCfgAttribute, DeleteWhoseRestoreFailsSaysSo) {
    seedList(11, kThree);
    // Every append refused: neither the rest nor the whole list goes back.
    refuse(RPC_ONUEQUIP_ONU_CONFIG_ATTRIBUTE_SET, ONU_EQ_ERROR);
    // Every set is refused, so neither the re-append of the others nor the restore of the whole
    // list succeeds. The info gains "; previous entry not restored".
    EXPECT_EQ(del(kOnu11 + ",3"), failure(161, ONU_EQ_ERROR, "Error: Setting value.", "",
                                          "refused by the ONU manager; previous entry not restored"));
    // The same notice is written to syslog.
    EXPECT_FALSE(stack->syslog.waitFor("not restored").empty());
}

// ---- methods and debug children -----------------------------------------------------------

TEST_F(OnuCfgAttribute, PatchIsNotServed) {
    // PATCH and PUT are refused on every path, with status 501 from the table above.
    const Reply refused = failure(12, 0, "HTTP method not supported");
    for (const std::string& path : {kTable, kEntry, kOnu11, kOnu11 + ",1", kOnu11 + "/msanOnuCfgAttributeValue"}) {
        EXPECT_EQ(request("PATCH", path, R"({"msanOnuCfgAttributeValue":"x"})"), refused) << path;
        EXPECT_EQ(request("PUT", path, "{}"), refused) << path;
    }
    // The refused methods make no call.
    EXPECT_EQ(calls(), kNoCalls);
    // An unknown child of the table fails with code 14 and status 400, not as a member path.
    EXPECT_EQ(get(kTable + "/msanOnuCfgAttribute"), error(400, 14, 0, "msanOnuCfgAttributeTable: URL has invalid file path; "));
}

// The debug children of the table answer with error replies that report the switch state, and they
// change what gets traced.
TEST_F(OnuCfgAttribute, DebugChildren) {
    // GET on this child reports the debug state.
    const std::string debugGet = kTable + "/debugGet";
    const Reply disabled = error(500, 10, 0, "msanOnuCfgAttributeTable: Invalid HTTP request; Debug disabled");
    // While debug is off, it reports "Debug disabled".
    EXPECT_EQ(get(debugGet), disabled);
    get(kOnu11 + ",1/msanOnuCfgAttributeName");
    // With debug off, a read traces nothing. waitFor's second argument bounds how long it looks
    // for a line.
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());
    // An object body is logged as such whatever the switch.
    EXPECT_EQ(post(kOnu11, R"({"msanOnuCfgAttributeName":"a","msanOnuCfgAttributeValue":"b"})"), kDone);
    // The POST's parse step is logged whether or not debug is on. An object body is logged as "
    // not array".
    const auto logged = stack->syslog.waitFor("parseJson:");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].text.find(" not array"), std::string::npos) << logged[0].text;

    // The enable child answers an error reply yet still turns the switch on, as the syslog line
    // and debugGet below show.
    EXPECT_EQ(request("POST", kTable + "/debugEnable"),
              error(500, 10, 0, "ONU Cfg Attribute: Invalid HTTP request; Debug enable"));
    const auto set = stack->syslog.waitFor("msanOnuCfgAttributeDebugSet:");
    ASSERT_EQ(set.size(), 1u);
    // The logged change reads from 0 to 1.
    EXPECT_NE(set[0].text.find("debug=from 0 to 1"), std::string::npos) << set[0].text;
    EXPECT_EQ(get(debugGet), error(500, 10, 0, "msanOnuCfgAttributeTable: Invalid HTTP request; Debug enabled"));

    // Clears syslog so the trace below is the only match.
    stack->syslog.clear();
    get(kOnu11 + ",1/msanOnuCfgAttributeName");
    // With debug on, a read traces each URL element. The interface name is shown decoded.
    const auto traced = stack->syslog.waitFor(
        "elem1='msanOnuCfgAttributeEntry', elem2='gpon0/1/1', elem3='1', elem4='msanOnuCfgAttributeName' ");
    ASSERT_EQ(traced.size(), 1u);
    // Traces are written at LOG_ERR level.
    EXPECT_EQ(traced[0].level, LOG_ERR);
    // rfind with position 0 checks that the text starts with this prefix.
    EXPECT_EQ(traced[0].text.rfind("HALDIX: msanOnuCfgAttributeTable_:", 0), 0u) << traced[0].text;
    // The checks of a POST trace their place.
    post(kOnu11, R"({"msanOnuCfgAttributeEntry":[)"
                 R"({"msanOnuCfgAttributeIfName":"gpon0/1/1","msanOnuCfgAttributeId":2,"msanOnuCfgAttributeName":"a","msanOnuCfgAttributeValue":"b"}]})");
    // The array check traces its element count.
    EXPECT_FALSE(stack->syslog.waitFor("array, size: 1").empty());
    // The id check traces the previous and the offending id. The element's id 2 follows nothing,
    // so the trace shows 0->2, and the POST is refused.
    EXPECT_FALSE(stack->syslog.waitFor("attributeId not sequental: 0->2").empty());

    // DELETE on the disable child turns debug off, again answering with an error reply.
    EXPECT_EQ(del(kTable + "/debugDisable"), error(500, 10, 0, "ONU Cfg Attribute: Invalid HTTP request; Debug disable"));
    // debugGet reports disabled again.
    EXPECT_EQ(get(debugGet), disabled);
    stack->syslog.clear();
    get(kOnu11);
    // With debug off again, a read of the whole list traces nothing.
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());
}

}  // namespace
