// ietf-cfm end to end: the MEPs, the MEP ids of an MA and the remote MEP database, through
// Apache in front of the CFM and interface daemons.
#include <atomic>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cfm.h"
#include "daemon_calls.h"
#include "http.h"
#include "interface.h"
#include "progs/cfm_state.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::Call;
using e2e::Calls;
using e2e::error;
using e2e::failure;
using e2e::kDone;
using e2e::ok;
using e2e::xdrText;
using e2e::xdrWords;
using nodesim::cfm::Md;
using nodesim::cfm::Meg;
using nodesim::cfm::Mep;

// The pair of reads expected before most answers: configuration, then statistics, both keyed by
// MEP and MA. The tests pass 0 for both to read the whole node, and 0 for the MEP to read a whole
// MA, e.g. walk(0, 2).
Calls walk(uint32_t mep, uint32_t ma) {
    return {{CFM_PROG, RPC_CFM_GET_MEP_CONFIGURATION, xdrWords({mep, ma})},
            {CFM_PROG, RPC_CFM_GET_STATISTICSBYMEP, xdrWords({mep, ma})}};
}
// Interface name lookup by numeric id; it is issued for each MEP that has an interface when MEP
// entries are rendered.
Call ifName(uint32_t id) { return {INTERFACE_PROG, RPC_INTERFACE_NAME_GET, xdrWords({id})}; }
// The reverse lookup, from interface name text to id; it is issued only when a request body names
// an interface.
Call ifId(const std::string& name) { return {INTERFACE_PROG, RPC_INTERFACE_ID_GET, xdrText(name)}; }
// Every expected create ends with the fixed word 1 after the remote MEP id.
Call createMep(uint32_t mep, uint32_t ma, uint32_t ifIndex, uint32_t remote) {
    return {CFM_PROG, RPC_CFM_CREATE_MEP, xdrWords({mep, ma, ifIndex, remote, 1})};
}
Call deleteMep(uint32_t mep, uint32_t ma) { return {CFM_PROG, RPC_CFM_DELETE_MEP, xdrWords({mep, ma})}; }
Call enableMep(uint32_t mep, uint32_t ma, bool on) { return {CFM_PROG, RPC_CFM_ENABLE_MEP, xdrWords({mep, ma, on})}; }
Call enableCc(uint32_t mep, uint32_t ma, bool on) { return {CFM_PROG, RPC_CFM_ENABLE_CC, xdrWords({mep, ma, on})}; }
// A create is expected as three calls in this order. The active and CC flags each go through their
// own enable call, even when false.
Calls created(uint32_t mep, uint32_t ma, uint32_t ifIndex, uint32_t remote, bool active, bool cc) {
    return {createMep(mep, ma, ifIndex, remote), enableMep(mep, ma, active), enableCc(mep, ma, cc)};
}

// Wraps already comma-joined entries in the success body, e.g. meps(kMep5) gives
// {"ietf-cfm:":{"dot1agCfmMep":{"dot1agCfmMepEntry":[...]}}}. MEP entries and database entries
// share the dot1agCfmMep container.
Reply doc(const std::string& container, const std::string& list, const std::string& entries) {
    return ok(R"({"ietf-cfm:":{")" + container + R"(":{")" + list + R"(":[)" + entries + "]}}}");
}
Reply meps(const std::string& entries) { return doc("dot1agCfmMep", "dot1agCfmMepEntry", entries); }
Reply dbs(const std::string& entries) { return doc("dot1agCfmMep", "dot1agCfmMepDbEntry", entries); }
Reply ids(const std::string& entries) { return doc("dot1agCfmMa", "dot1agCfmMaMepListEntry", entries); }
// One entry of an MA's MEP id list, e.g. id(1, 2, 7) gives
// {"dot1agCfmMdIndex":1,"dot1agCfmMaIndex":2,"dot1agCfmMaMepListIdentifier":7}.
std::string id(int md, int ma, int listId) {
    return R"({"dot1agCfmMdIndex":)" + std::to_string(md) + R"(,"dot1agCfmMaIndex":)" + std::to_string(ma) +
           R"(,"dot1agCfmMaMepListIdentifier":)" + std::to_string(listId) + "}";
}

// MEP 3 of MA 1 on ge0/2 with remote MEP 4; MEP 5 of MA 2 on ge0/1 with remote MEP 7, every
// field at a value of its table; MEP 6 of MA 2 without interface or remote MEP, every
// enumeration outside its table. MAs 3 and 4 hold no MEP.
const std::string kMep3 =
    R"({"dot1agCfmMdIndex":1,"dot1agCfmMaIndex":1,"dot1agCfmMepIdentifier":3,"dot1agCfmMepIfIndex":"ge0/2",)"
    R"("dot1agCfmMepDirection":"up","dot1agCfmMepPrimaryVid":0,"dot1agCfmMepActive":false,"dot1agCfmMepCciEnabled":false,)"
    R"("dot1agCfmMepMacAddress":"00:00:00:00:00:00","dot1agCfmMepLowPrDef":"noXcon","dot1agCfmMepFngAlarmTime":0,)"
    R"("dot1agCfmMepFngResetTime":0,"dot1agCfmMepHighestPrDefect":"defXconCCM","dot1agCfmMepCcmSequenceErrors":0,)"
    R"("dot1agCfmMepCciSentCcms":0})";
// Mirrors m5 in seed(). Direction 1 reads "down", alarm priority 2 reads "remErrXcon" and defect 3
// reads "defRemoteCCM". 4294967295 and 4000000000 check that unsigned 32-bit values pass through
// unchanged, and the MAC is upper-case hex.
const std::string kMep5 =
    R"({"dot1agCfmMdIndex":1,"dot1agCfmMaIndex":2,"dot1agCfmMepIdentifier":5,"dot1agCfmMepIfIndex":"ge0/1",)"
    R"("dot1agCfmMepDirection":"down","dot1agCfmMepPrimaryVid":4094,"dot1agCfmMepActive":true,"dot1agCfmMepCciEnabled":true,)"
    R"("dot1agCfmMepMacAddress":"00:1A:2B:3C:4D:FE","dot1agCfmMepLowPrDef":"remErrXcon","dot1agCfmMepFngAlarmTime":2500,)"
    R"("dot1agCfmMepFngResetTime":4294967295,"dot1agCfmMepHighestPrDefect":"defRemoteCCM",)"
    R"("dot1agCfmMepCcmSequenceErrors":4000000000,"dot1agCfmMepCciSentCcms":12})";
// Mirrors m6. Its interface 0 is expected as empty text, and its out-of-table direction 7 still
// reads "down", like MEP 5.
const std::string kMep6 =
    R"({"dot1agCfmMdIndex":1,"dot1agCfmMaIndex":2,"dot1agCfmMepIdentifier":6,"dot1agCfmMepIfIndex":"",)"
    R"("dot1agCfmMepDirection":"down","dot1agCfmMepPrimaryVid":0,"dot1agCfmMepActive":false,"dot1agCfmMepCciEnabled":false,)"
    R"("dot1agCfmMepMacAddress":"00:00:00:00:00:00","dot1agCfmMepLowPrDef":"allDef","dot1agCfmMepFngAlarmTime":0,)"
    R"("dot1agCfmMepFngResetTime":0,"dot1agCfmMepHighestPrDefect":"none","dot1agCfmMepCcmSequenceErrors":0,)"
    R"("dot1agCfmMepCciSentCcms":0})";
// Remote database entry expected from m3's remote fields. Its default remote state reads
// "rMepIdle", and its port status 3 and interface status 8 are expected as empty text.
const std::string kDb3 =
    R"({"dot1agCfmMdIndex":1,"dot1agCfmMaIndex":1,"dot1agCfmMepIdentifier":3,"dot1agCfmMepDbRMepIdentifier ":4,)"
    R"("dot1agCfmMepDbRMepState":"rMepIdle","dot1agCfmMepDbRMepFailedOkTime":"","dot1agCfmMepDbMacAddress":"00:00:00:00:00:00",)"
    R"("dot1agCfmMepDbRdi":false,"dot1agCfmMepDbPortStatusTlv":"","dot1agCfmMepDbInterfaceStatusTlv":""})";
// From m5: remote state 3 reads "rMepOk", port status 2 reads "psUp", and interface status 7 reads
// "isLowerLayerDown".
const std::string kDb5 =
    R"({"dot1agCfmMdIndex":1,"dot1agCfmMaIndex":2,"dot1agCfmMepIdentifier":5,"dot1agCfmMepDbRMepIdentifier ":7,)"
    R"("dot1agCfmMepDbRMepState":"rMepOk","dot1agCfmMepDbRMepFailedOkTime":"2026-12-01 10:00:00",)"
    R"("dot1agCfmMepDbMacAddress":"AA:BB:CC:00:11:80","dot1agCfmMepDbRdi":true,"dot1agCfmMepDbPortStatusTlv":"psUp",)"
    R"("dot1agCfmMepDbInterfaceStatusTlv":"isLowerLayerDown"})";

// Takes all of its behaviour from e2e::Stack; it gives the suite its own stack type parameter.
struct Stack : e2e::Stack {};

// Base path and module prefix; the paths given to get() and request() are relative to it.
const e2e::Route kCfm{"/restconf/data/", "ietf-cfm:"};

class CfmMepTest : public e2e::RestconfSuite<Stack, kCfm> {
protected:
    // The simulator assigns interface ids, so seed() reads them by name and the expectations use
    // these rather than fixed numbers.
    static inline unsigned ge01 = 0, ge02 = 0, ge03 = 0;

    // Reseeds, then clears faults and the call log, so each test starts from the three seeded MEPs
    // and sees only its own calls.
    void SetUp() override {
        seed();
        sim().clearFaults();
        sim().clearCalls();
    }

    // Rebuilds the whole CFM state under the simulator lock. Tests also call it mid-test to
    // restore the seeded MEPs without clearing the call log.
    static void seed() {
        auto lock = sim().lock();
        sim().reset();
        ge01 = sim().node().interfaceByName("ge0/1")->id;
        ge02 = sim().node().interfaceByName("ge0/2")->id;
        ge03 = sim().node().interfaceByName("ge0/3")->id;
        auto& cfm = sim().state<nodesim::Cfm>();
        cfm.md = Md{1, "md1", 3};
        // MAs 1 to 4; the first field of each Meg is the index that a Mep's megIndex refers to.
        cfm.megs = std::vector<Meg>{{1, 1, "a", 4, 4096}, {2, 1, "b", 4, 4096}, {3, 1, "c", 4, 4096}, {4, 1, "d", 4, 4096}};
        Mep m3;
        // Fields left unset, such as direction, active and CC, keep the Mep defaults, which kMep3
        // shows as "up" and false.
        m3.mepId = 3, m3.megIndex = 1, m3.ifIndex = ge02, m3.remoteMepId = 4;
        m3.lowestAlarmPriority = 5, m3.highestDefect = 5, m3.portStatus = 3, m3.interfaceStatus = 8;
        Mep m5;
        m5.mepId = 5, m5.megIndex = 2, m5.ifIndex = ge01, m5.remoteMepId = 7, m5.active = true, m5.ccEnabled = true;
        m5.direction = 1, m5.primaryVlan = 4094, m5.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0xFE};
        m5.lowestAlarmPriority = 2, m5.faultAlarmTime = 2500, m5.faultResetTime = 4294967295u, m5.highestDefect = 3;
        m5.remoteState = 3, m5.failedOkTime = "2026-12-01 10:00:00", m5.remoteMac = {0xAA, 0xBB, 0xCC, 0x00, 0x11, 0x80};
        m5.rdi = true, m5.portStatus = 2, m5.interfaceStatus = 7, m5.ccmSequenceErrors = 4000000000u, m5.ccmsSent = 12;
        Mep m6;
        // No ifIndex or remoteMepId is set, so both stay 0, which seeded() renders as
        // "6/2:0:0:0:0".
        m6.mepId = 6, m6.megIndex = 2, m6.direction = 7, m6.lowestAlarmPriority = 9, m6.highestDefect = 8;
        m6.remoteState = 6, m6.portStatus = 5, m6.interfaceStatus = 9;
        // This vector order is the daemon's order. Reads list MEPs in it, and a MEP created again
        // is appended at the end.
        cfm.meps = {m3, m5, m6};
    }

    // The log restricted to the CFM and interface programs, in the order the calls were made.
    static Calls calls() { return e2e::callsTo(sim(), {CFM_PROG, INTERFACE_PROG}); }
    // Only the CFM calls that change state: create, delete and the enable calls. Interface lookups
    // and the two walk reads are dropped, so an empty result means nothing was changed.
    static Calls writes() {
        Calls out;
        for (const Call& c : calls())
            if (c.program == CFM_PROG && c.procedure != RPC_CFM_GET_MEP_CONFIGURATION &&
                c.procedure != RPC_CFM_GET_STATISTICSBYMEP)
                out.push_back(c);
        return out;
    }
    // Each MEP as "id/ma:interface:remote:active:cc".
    static std::vector<std::string> state() {
        // Holds the lock while copying. Flags print as 0 or 1, and because the vector keeps the
        // stored order, comparing it also checks order.
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const Mep& m : sim().state<nodesim::Cfm>().meps)
            out.push_back(std::to_string(m.mepId) + "/" + std::to_string(m.megIndex) + ":" + std::to_string(m.ifIndex) +
                          ":" + std::to_string(m.remoteMepId) + ":" + std::to_string(m.active) + ":" +
                          std::to_string(m.ccEnabled));
        return out;
    }
    // The state() expected right after seed(), e.g. "3/1:<id of ge0/2>:4:0:0".
    static std::vector<std::string> seeded() {
        return {"3/1:" + std::to_string(ge02) + ":4:0:0", "5/2:" + std::to_string(ge01) + ":7:1:1", "6/2:0:0:0:0"};
    }
};

// ---- MEPs ------------------------------------------------------------------------------------

TEST_F(CfmMepTest, MepReads) {
    const std::string path = "dot1agCfmMep/dot1agCfmMepEntry";
    // An unknown MEP in a known MA is answered like a wrong MD index, with the same 6604 reply.
    const Reply wrongMd = failure(400, 6604, "dot1agCfmMepEntry", "Error: MD wrong index.");
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {path, meps(kMep3 + "," + kMep5 + "," + kMep6)},
        {path + "=1,2", meps(kMep5 + "," + kMep6)},
        {path + "=1,2,5", meps(kMep5)},
        {path + "=1,2,6", meps(kMep6)},
        {path + "=1,2,5/dot1agCfmMepActive", meps(R"({"dot1agCfmMepActive":true})")},
        {path + "=1,2,5,99/dot1agCfmMepActive", meps(R"({"dot1agCfmMepActive":true})")},
        {path + "=1,2?fields=dot1agCfmMepActive;dot1agCfmMepDirection",
         meps(R"({"dot1agCfmMepActive":true,"dot1agCfmMepDirection":"down"},)"
              R"({"dot1agCfmMepActive":false,"dot1agCfmMepDirection":"down"})")},
        {path + "=1,2,9", wrongMd},
        {path + "=2,2,5", wrongMd},
        {path + "=1,2,0", failure(400, 6612, "dot1agCfmMepEntry", "Error: MEP wrong index.")},
        {path + "=1,3", failure(400, 6620, "dot1agCfmMepEntry", "Error: Invalid MEP.")},
        {path + "=1,x", failure(500, 17, "dot1agCfmMep", "Invalid HTTP URL parameter")},
    };
    // Streaming the path names the failing case. Key parts past the MEP, such as 99, are ignored,
    // MEP 0 is 6612, MA 3 without MEPs is 6620, and a non-numeric key is a 500 reported on the
    // container.
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;

    // One walk: configuration, statistics, then the names of the MEPs with an interface.
    sim().clearCalls();
    EXPECT_EQ(get(path), meps(kMep3 + "," + kMep5 + "," + kMep6));
    // MEP 3 then MEP 5 get a name lookup, in stored order; MEP 6 has no interface and gets none.
    EXPECT_EQ(calls(), (walk(0, 0) + Calls{ifName(ge02), ifName(ge01)}));
    sim().clearCalls();
    EXPECT_EQ(get(path + "=1,2,6"), meps(kMep6));
    // A keyed read still walks, keyed by its own MEP and MA, and MEP 6 needs no name lookup.
    EXPECT_EQ(calls(), walk(6, 2));

    // The interface daemon's refusal is 131 with its code.
    sim().onReply<rpcIfcResultName>(INTERFACE_PROG, RPC_INTERFACE_NAME_GET, [](rpcIfcResultName& r) { r.code = RPC_IFC_NOT_FOUND; });
    // Every name reply now carries RPC_IFC_NOT_FOUND, and that backend code comes back as the
    // failure's last field.
    EXPECT_EQ(get(path), failure(400, 131, "dot1agCfmMepEntry", "Interface: Invalid interface", "", RPC_IFC_NOT_FOUND));
}

TEST_F(CfmMepTest, MepCreate) {
    const std::string path = "dot1agCfmMep/dot1agCfmMepEntry=";
    // No body: MEP 9 is created in the empty MA 3 with interface 0, remote 0 and both flags false.
    EXPECT_EQ(request("POST", path + "1,3,9"), kDone);
    // Before writing, the MEP and then the whole MA are checked, and the three create calls
    // follow.
    EXPECT_EQ(calls(), walk(9, 3) + walk(0, 3) + created(9, 3, 0, 0, false, false));
    sim().clearCalls();
    EXPECT_EQ(request("POST", path + "1,4,10",
                      R"({"dot1agCfmMepIfIndex":"ge0/3","dot1agCfmMepActive":true,"dot1agCfmMepCciEnabled":true})"),
              kDone);
    // The interface name is resolved to an id between the checks and the create, and the flags go
    // into the enable calls.
    EXPECT_EQ(calls(), (walk(10, 4) + walk(0, 4) + Calls{ifId("ge0/3")} + created(10, 4, ge03, 0, true, true)));
    std::vector<std::string> now = seeded();
    now.push_back("9/3:0:0:0:0");
    now.push_back("10/4:" + std::to_string(ge03) + ":0:1:1");
    // New MEPs are appended after the seeded ones in creation order.
    EXPECT_EQ(state(), now);
}

TEST_F(CfmMepTest, MepCreateRefusals) {
    // A failure reply on the entry list. Detail and backend code default to empty and 0.
    const auto mep = [](int status, int code, const std::string& text, const std::string& detail = "", int backend = 0) {
        return failure(status, code, "dot1agCfmMepEntry", text, detail, backend);
    };
    const std::string path = "dot1agCfmMep/dot1agCfmMepEntry=";
    // Both an existing MEP id and a remote id already in use get this reply.
    const Reply exists = mep(400, 6615, "Error: MEP already exist.");
    const struct {
        std::string path;
        std::string body;
        Reply reply;
    } cases[] = {
        {path + "1,2,6", "", exists},
        {path + "1,2,7", "", exists},  // MEP 5's remote MEP
        {path + "1,1,8", "", mep(400, 6608, "Error: MA already exist.")},
        {path + "2,2,5", "", mep(400, 6604, "Error: MD wrong index.")},
        {"dot1agCfmMep/dot1agCfmMepEntry=1", "", mep(404, 6606, "Error: MA index does not exist.")},
        {path + "1,3", "", mep(404, 6613, "Error: MEP index does not exist.")},
        {path + "1,3,9", R"({"dot1agCfmMepIfIndex":"ge9/9"})",
         mep(400, 131, "Interface: Invalid interface", "", RPC_IFC_NOT_FOUND)},
        {path + "1,3,9", "{}", mep(500, 21, "JSON - parsing error")},
        {path + "1,3,9", R"({"dot1agCfmMepPrimaryVid":5})", mep(500, 21, "JSON - parsing error")},
        {path + "1,3,9", R"({"dot1agCfmMepIfIndex":"ge0/3","dot1agCfmMepActive":"yes"})",
         mep(500, 29, "LOGGING - JSON parsing: invalid data type (bool) in", "dot1agCfmMepActive")},
        {path + "1,3,9", R"({"dot1agCfmMepActive":true,"dot1agCfmMepIdentifier":8})",
         mep(409, 43, "Different profile name", "dot1agCfmMepIdentifier")},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", c.path, c.body), c.reply) << c.path << " " << c.body;
        // Interface lookups may happen, but every refusal comes before any write.
        EXPECT_EQ(writes(), Calls{}) << c.path << " " << c.body;
    }
    EXPECT_EQ(state(), seeded());
}

TEST_F(CfmMepTest, MepChange) {
    const std::string path = "dot1agCfmMep/dot1agCfmMepEntry=1,2,5";
    // Interface and remote MEP kept as read, without asking for the interface's id.
    EXPECT_EQ(request("PATCH", path, R"({"dot1agCfmMepCciEnabled":false})"), kDone);
    // A change is a delete followed by a full create. Interface, remote MEP and active are kept
    // from the read, and only CC changes to false.
    EXPECT_EQ(writes(), Calls{deleteMep(5, 2)} + created(5, 2, ge01, 7, true, false));
    // 3 reads plus the 4 writes gives 7 calls in all.
    EXPECT_EQ(calls().size(), 3u + writes().size());  // one walk and the name of ge0/1

    // An unknown interface changes nothing; a missing MEP is 6614.
    sim().clearCalls();
    // The interface is resolved before the delete, so an unknown name leaves MEP 5 untouched.
    EXPECT_EQ(request("PATCH", path, R"({"dot1agCfmMepIfIndex":"ge9/9","dot1agCfmMepActive":false})"),
              failure(400, 131, "dot1agCfmMepEntry", "Interface: Invalid interface", "", RPC_IFC_NOT_FOUND));
    // PATCH on a missing MEP is 404 with 6614, while DELETE on one is 400 with 6620.
    EXPECT_EQ(request("PATCH", "dot1agCfmMep/dot1agCfmMepEntry=1,2,9", R"({"dot1agCfmMepActive":false})"),
              failure(404, 6614, "dot1agCfmMepEntry", "Error: MEP does not exist."));
    EXPECT_EQ(writes(), Calls{});

    // A create refused after the delete: the MEP as it was comes back, the refusal is the answer.
    {
        // Set under the lock: the next create is refused with status 9.
        auto lock = sim().lock();
        sim().state<nodesim::Cfm>().createMepRefusals = 1;
        sim().state<nodesim::Cfm>().createMepRefusalStatus = 9;
    }
    // The refusal status 9 comes back as the backend code.
    EXPECT_EQ(request("PATCH", path, R"({"dot1agCfmMepIfIndex":"ge0/3","dot1agCfmMepActive":false})"),
              failure(400, 6620, "dot1agCfmMepEntry", "Error: Invalid MEP.", "", 9));
    // The refused create has no enable calls after it. The restoring create uses the values read
    // before, followed by its enable calls.
    EXPECT_EQ(writes(), (Calls{deleteMep(5, 2), createMep(5, 2, ge03, 7)} + created(5, 2, ge01, 7, true, false)));
    // The restored MEP is appended, so it is now last in stored order.
    EXPECT_EQ(state().back(), "5/2:" + std::to_string(ge01) + ":7:1:0");  // created again, last
}

TEST_F(CfmMepTest, MepDelete) {
    const std::string path = "dot1agCfmMep/dot1agCfmMepEntry";
    EXPECT_EQ(request("DELETE", path + "=1,2,9"), failure(400, 6620, "dot1agCfmMepEntry", "Error: Invalid MEP."));
    EXPECT_EQ(request("DELETE", path + "=1,2,5"), kDone);
    EXPECT_EQ(writes(), Calls{deleteMep(5, 2)});
    sim().clearCalls();
    // Key "=1" is the whole MD and deletes the MEPs that remain, 3 and 6, in stored order.
    EXPECT_EQ(request("DELETE", path + "=1"), kDone);
    EXPECT_EQ(writes(), (Calls{deleteMep(3, 1), deleteMep(6, 2)}));
    // With no MEP left, the same delete is refused with 6620.
    EXPECT_EQ(request("DELETE", path + "=1"), failure(400, 6620, "dot1agCfmMepEntry", "Error: Invalid MEP."));

    // A leaf of a MEP, or of an MA's MEP id, is no entry: nothing is asked or removed.
    seed();
    const struct {
        std::string path;
        Reply reply;
    } leaves[] = {
        {path + "=1,2,5/dot1agCfmMepIfIndex",
         failure(501, 12, "dot1agCfmMepEntry", "HTTP method not supported", "dot1agCfmMepIfIndex")},
        {path + "/dot1agCfmMepActive",
         failure(501, 12, "dot1agCfmMepEntry", "HTTP method not supported", "dot1agCfmMepActive")},
        {"dot1agCfmMa/dot1agCfmMaMepListEntry=1,2,5/dot1agCfmMaMepListIdentifier",
         failure(501, 12, "dot1agCfmMaMepListEntry", "HTTP method not supported", "dot1agCfmMaMepListIdentifier")},
    };
    for (const auto& c : leaves) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path), c.reply) << c.path;
        // A leaf DELETE is refused before any daemon call, including the walk reads.
        EXPECT_EQ(calls(), Calls{}) << c.path;
        EXPECT_EQ(state(), seeded()) << c.path;
    }
    // MEP 5 survived every leaf delete with all fields intact.
    EXPECT_EQ(get(path + "=1,2,5"), meps(kMep5));

    // Without a key every MEP of the node goes.
    seed();
    sim().clearCalls();
    // No key deletes every MEP, one delete each, in stored order.
    EXPECT_EQ(request("DELETE", path), kDone);
    EXPECT_EQ(writes(), (Calls{deleteMep(3, 1), deleteMep(5, 2), deleteMep(6, 2)}));
    EXPECT_EQ(state(), std::vector<std::string>{});
}

// ---- the MEP ids of an MA -------------------------------------------------------------------

TEST_F(CfmMepTest, MepListReads) {
    const std::string path = "dot1agCfmMa/dot1agCfmMaMepListEntry";
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {path, ids(id(1, 1, 3) + "," + id(1, 1, 4) + "," + id(1, 2, 5) + "," + id(1, 2, 7) + "," + id(1, 2, 6))},
        {path + "=1,2", ids(id(1, 2, 5) + "," + id(1, 2, 7) + "," + id(1, 2, 6))},
        {path + "=1,2,7", ids(id(1, 2, 7))},
        {path + "=1,2,6", ids(id(1, 2, 6))},
        {path + "=1,2/dot1agCfmMaMepListIdentifier",
         ids(R"({"dot1agCfmMaMepListIdentifier":5},{"dot1agCfmMaMepListIdentifier":7},{"dot1agCfmMaMepListIdentifier":6})")},
        {path + "=1,2,5?", ids("")},
        {path + "=1,3", failure(400, 6620, "dot1agCfmMaMepListEntry", "Error: Invalid MEP.")},
    };
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;
    sim().clearCalls();
    EXPECT_EQ(get(path + "=1,2,7"), ids(id(1, 2, 7)));
    // Even a keyed id read walks the whole MA 2 and looks up ge0/1 for MEP 5.
    EXPECT_EQ(calls(), (walk(0, 2) + Calls{ifName(ge01)}));
    // The id list takes POST and DELETE but not PATCH.
    EXPECT_EQ(request("PATCH", path + "=1,2,7", "{}"),
              failure(501, 12, "dot1agCfmMaMepListEntry", "HTTP method not supported"));
}

TEST_F(CfmMepTest, MepListWrites) {
    const std::string path = "dot1agCfmMa/dot1agCfmMaMepListEntry=";
    // A new id becomes the remote MEP of the MA's first MEP, which keeps its interface and switches.
    EXPECT_EQ(request("POST", path + "1,2,9", "{}"), kDone);
    // MEP 5 is the first MEP of MA 2. It is deleted and created with remote 9 and its flags
    // unchanged.
    EXPECT_EQ(writes(), Calls{deleteMep(5, 2)} + created(5, 2, ge01, 9, true, true));
    // The MEP created again comes last in the daemon's order.
    EXPECT_EQ(get(path + "1,2"), ids(id(1, 2, 6) + "," + id(1, 2, 5) + "," + id(1, 2, 9)));

    sim().clearCalls();
    // 6 is already a MEP id; MA 3 has no MEP to attach a remote id to; a key without an id is
    // 6610; malformed JSON is 21.
    EXPECT_EQ(request("POST", path + "1,2,6"), failure(400, 6615, "dot1agCfmMaMepListEntry", "Error: MEP already exist."));
    EXPECT_EQ(request("POST", path + "1,3,9"), failure(404, 6607, "dot1agCfmMaMepListEntry", "Error: MA does not exist."));
    EXPECT_EQ(request("POST", path + "1,2", ""), failure(404, 6610, "dot1agCfmMaMepListEntry", "Error: MA comp id does not index."));
    EXPECT_EQ(request("POST", path + "1,1,8", "{"), failure(500, 21, "dot1agCfmMaMepListEntry", "JSON - parsing error"));
    // None of the four refusals wrote anything.
    EXPECT_EQ(writes(), Calls{});

    // A remote id: its MEP again without it. An own id: that MEP stays deleted.
    EXPECT_EQ(request("DELETE", path + "1,2,9"), kDone);
    EXPECT_EQ(request("DELETE", path + "1,2,6"), kDone);
    // Removing remote 9 recreates MEP 5 with remote 0. Removing own id 6 is a single delete.
    EXPECT_EQ(writes(), Calls{deleteMep(5, 2)} + created(5, 2, ge01, 0, true, true) + Calls{deleteMep(6, 2)});
    // MEP 6 is gone, and MEP 5, created again, follows MEP 3.
    EXPECT_EQ(state(), (std::vector<std::string>{"3/1:" + std::to_string(ge02) + ":4:0:0",
                                                 "5/2:" + std::to_string(ge01) + ":0:1:1"}));

    // Without an id each MEP of the MA goes once, though it is named twice.
    sim().clearCalls();
    EXPECT_EQ(request("DELETE", "dot1agCfmMa/dot1agCfmMaMepListEntry=1,1"), kDone);
    // MA 1 names 3 and its remote 4, but only MEP 3 is deleted and nothing is recreated.
    EXPECT_EQ(writes(), Calls{deleteMep(3, 1)});
}

// ---- the remote MEP database ----------------------------------------------------------------

TEST_F(CfmMepTest, MepDatabase) {
    const std::string path = "dot1agCfmMep/dot1agCfmMepDbEntry";
    const auto db = [](int status, int code, const std::string& text) {
        return failure(status, code, "dot1agCfmMepDbEntry", text);
    };
    const struct {
        std::string path;
        Reply reply;
    } cases[] = {
        {path, dbs(kDb3 + "," + kDb5)},
        {path + "=1,2,5,7", dbs(kDb5)},
        {path + "=1,2", dbs(kDb5)},
        {path + ",2,5,7", dbs(kDb5)},
        {path + ",1", dbs(kDb3)},
        {path + "=1,2,5,7/dot1agCfmMepDbRdi", dbs(R"({"dot1agCfmMepDbRdi":true})")},
        {path + "=1,2,5,7?fields=dot1agCfmMepDbRdi;dot1agCfmMepDbRdi", dbs(R"({"dot1agCfmMepDbRdi":true,"dot1agCfmMepDbRdi":true})")},
        {path + "=1,2,5,9", db(400, 6617, "Error: MEP db remote wrong index.")},
        {path + "=1,2,6,1", db(400, 6617, "Error: MEP db remote wrong index.")},
        {path + "=1,2,0,0", db(400, 6612, "Error: MEP wrong index.")},
        {path + "=1,2,5,0", db(404, 6616, "Error: MEP db remote index does not exist.")},
        {path + "=1,2,6", db(400, 6620, "Error: Invalid MEP.")},
    };
    for (const auto& c : cases) EXPECT_EQ(get(c.path), c.reply) << c.path;
    // The database is read-only: every write method is 501.
    for (const char* method : {"POST", "PATCH", "DELETE"})
        EXPECT_EQ(request(method, path + "=1,2,5,7"), db(501, 12, "HTTP method not supported")) << method;
}

// ---- several requests at once ----------------------------------------------------------------

TEST_F(CfmMepTest, WalksAndWritesOnSeveralThreads) {
    const Reply mep5 = meps(kMep5);
    const Reply db5 = dbs(kDb5);
    // Threads only count mismatches; the single expectation is checked after join.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // Four threads run 15 rounds each. Thread 0 rewrites MEP 6 by delete and create, while the
    // others read MEP 5, its database entry and MA 1's ids, none of which thread 0 changes, so
    // every read must match exactly.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 15; ++i) {
                if (t == 0) {
                    // Even rounds set true, so round 14, the last, leaves MEP 6 active.
                    const std::string flag = i % 2 == 0 ? "true" : "false";
                    if (!(request("PATCH", "dot1agCfmMep/dot1agCfmMepEntry=1,2,6", R"({"dot1agCfmMepActive":)" + flag + "}") == kDone))
                        ++wrong;
                } else if (t == 1) {
                    if (!(get("dot1agCfmMep/dot1agCfmMepEntry=1,2,5") == mep5)) ++wrong;
                } else if (t == 2) {
                    if (!(get("dot1agCfmMep/dot1agCfmMepDbEntry=1,2,5,7") == db5)) ++wrong;
                } else {
                    const Reply list = get("dot1agCfmMa/dot1agCfmMaMepListEntry=1,1");
                    if (!(list == ids(id(1, 1, 3) + "," + id(1, 1, 4)))) ++wrong;
                }
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
    // Checks that the last PATCH, from round 14, left MEP 6 active.
    EXPECT_EQ(get("dot1agCfmMep/dot1agCfmMepEntry=1,2,6/dot1agCfmMepActive"), meps(R"({"dot1agCfmMepActive":true})"));
}

}  // namespace
