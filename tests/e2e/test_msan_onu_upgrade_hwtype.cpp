// VELMARON-MSAN-MIB ONU upgrade hardware type table end to end: the stand-in ONU manager's
// images per vendor id, hardware type and method as GET filters them, and the set each write
// sends.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "onu.h"
#include "progs/onu_state.h"
#include "progs/onu_upgrade_server_state.h"
#include "restconf_client.h"

namespace {

using e2e::error;
using e2e::kDone;
using Calls = std::vector<std::string>;
using nodesim::UpgradeHwType;

// Drives the hardware type table through RESTCONF against the simulator's ONU upgrade state, and
// checks both each reply and the ONU program calls each request causes. The suite seeds four rows
// once and snapshots them. SetUp restores that snapshot and drops faults and recorded calls, so
// every test starts from the same four rows. calls() renders the recorded ONU calls through
// describe and empties the record, so each expectation covers only the calls made since the
// previous check. Tests that touch simulator state directly hold sim().lock() while they do so.
const std::string kTable = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuUpgradeHwTypeTable";
const std::string kEntry = kTable + "/msanOnuUpgradeHwTypeEntry";
const std::string kModule = "ONU upgrade HW type: ";

// Wraps the given entry objects in the module, table and entry names the stack replies with; an
// empty list is what a table with no rows reads as.
Reply images(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanOnuUpgradeHwTypeTable", "msanOnuUpgradeHwTypeEntry", entries);
}

// Builds the full object GET returns for one row, with members in the order the replies list them,
// since replies are compared as whole strings. Strings are quoted, hardware type and method are
// bare numbers, and nothing is escaped, so the row's strings must hold no quote or backslash.
std::string entry(const UpgradeHwType& h) {
    auto t = [](const std::string& s) { return "\"" + s + "\""; };
    return R"({"msanOnuUpgradeHwTypeVendorId":)" + t(h.vendorId) + R"(,"msanOnuUpgradeHwTypeHwType":)" +
           std::to_string(h.hwType) + R"(,"msanOnuUpgradeHwTypeMethod":)" + std::to_string(h.method) +
           R"(,"msanOnuUpgradeHwTypeFwRevision":)" + t(h.firmwareRevision) + R"(,"msanOnuUpgradeHwTypeImageName":)" +
           t(h.imageName) + R"(,"msanOnuUpgradeHwTypeImagePath":)" + t(h.imagePath) +
           R"(,"msanOnuUpgradeHwTypeServerName":)" + t(h.serverName) + "}";
}

// "5(ABCD,7,2)", "6", "2(mask,vendor,type,method,revision,name,path,server)".
std::string describe(const nodesim::CallRecord& c) {
    // Every call starts with its procedure number. The three keyed procedures add vendor, hardware
    // type and method. The set adds its mask in two hex digits and then every string and number it
    // carries, so a string that was not given shows as an empty slot between commas.
    const std::string p = std::to_string(c.procedure);
    switch (c.procedure) {
    // These three share one argument type, so one decoder serves them all.
    case RPC_ONUUPGRADEHWTYPE_GET:
    case RPC_ONUUPGRADEHWTYPE_NEXT_GET:
    case RPC_ONUUPGRADEHWTYPE_DELETE_HWTYPE: {
        auto a = c.decode<rpc_onuupgradehwtype_get_1_argument>((xdrproc_t)xdr_rpc_onuupgradehwtype_get_1_argument);
        return p + "(" + a->arg1 + "," + std::to_string(a->arg2) + "," + std::to_string(a->arg3) + ")";
    }
    case RPC_ONUUPGRADEHWTYPE_SET: {
        auto t = c.decode<rpcOnuUpgradeHwTypeTable>((xdrproc_t)xdr_rpcOnuUpgradeHwTypeTable);
        // Two hex digits and the terminator fit with room to spare; a wider mask would be cut
        // short by snprintf rather than overrun the buffer.
        char mask[8];
        std::snprintf(mask, sizeof mask, "%02x", t->mask);
        return p + "(" + mask + "," + t->vendorId + "," + std::to_string(t->hwType) + "," + std::to_string(t->method) +
               "," + t->firmwareRevision + "," + t->imageName + "," + t->imagePath + "," + t->serverName + ")";
    }
    // Calls without a decoded argument, such as the bare first call of a walk, show as the number
    // alone.
    default:
        return p;
    }
}

// The three ABCD rows share a vendor but differ in hardware type or method, so the key filters can
// select one, two or all three of them. The ZZ row has every string empty.
const UpgradeHwType kA12{"ABCD", 1, 2, "R1.2", "a.bin", "/img", "images"};
const UpgradeHwType kA13{"ABCD", 1, 3, "R1.3", "a3.bin", "/img", "images"};
const UpgradeHwType kA72{"ABCD", 7, 2, "R7", "a7.bin", "/img7", "mirror"};
const UpgradeHwType kZ11{"ZZ", 1, 1, "", "", "", ""};

class OnuUpgradeHwType : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // The base set-up runs before the simulator state is touched. The snapshot taken here is what
    // every SetUp restores, so later tests get the rows back by restore rather than by put.
    static void SetUpTestSuite() {
        e2e::Suite<e2e::Stack>::SetUpTestSuite();
        auto lock = sim().lock();
        auto& table = sim().state<nodesim::OnuUpgradeServers>().hwTypes;
        for (const auto& h : {kA12, kA13, kA72, kZ11}) table.put(h);
        seed = sim().snapshot();
    }
    void SetUp() override {
        {
            auto lock = sim().lock();
            // Restoring under the lock returns the table to the four seeded rows, whatever the
            // previous test wrote or cleared.
            sim().restore(seed);
        }
        // Faults and calls left by an earlier test are dropped, so the expectations see only this
        // test's own.
        sim().clearFaults();
        sim().clearCalls();
    }
    // Keeps only ONU program calls, in recorded order, and clears the record. Calling it and
    // ignoring the result therefore resets the baseline, as WalkAndFilter does before its error
    // cases.
    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls())
            if (c.program == ONU_PROG) out.push_back(describe(c));
        sim().clearCalls();
        return out;
    }
    // Looks up a row by its full three-part key and returns null when there is none. Callers hold
    // sim().lock() for as long as they use the pointer.
    static UpgradeHwType* stored(const std::string& vendor, unsigned type, unsigned method) {
        return sim().state<nodesim::OnuUpgradeServers>().hwTypes.find({vendor, type, method});
    }
    // Empties the live table but not the snapshot, so the next SetUp brings the rows back.
    static void clearTable() {
        auto lock = sim().lock();
        sim().state<nodesim::OnuUpgradeServers>().hwTypes.clear();
    }
    // Written once in SetUpTestSuite and only read afterwards by every test of the suite.
    static inline nodesim::Snapshot seed;
};

// A filter that matches no row gets 0 and no detail. A write to a missing row differs: it carries
// the daemon's 4 and "No such entry".
const Reply kNoEntry = error(404, 263, 0, kModule + "Error: Resource doesn't exist.; ");

TEST_F(OnuUpgradeHwType, WalkAndFilter) {
    EXPECT_EQ(get(kTable), images({entry(kA12), entry(kA13), entry(kA72), entry(kZ11)}));
    // A full walk makes one bare call and then one keyed call per row, in key order.
    EXPECT_EQ(calls(), (Calls{"6", "7(ABCD,1,2)", "7(ABCD,1,3)", "7(ABCD,7,2)", "7(ZZ,1,1)"}));
    // A partial key filters the walk. Vendor alone keeps three rows, and vendor with an empty
    // hardware type and method 2 keeps the two rows whose method is 2.
    EXPECT_EQ(get(kEntry + "=ABCD"), images({entry(kA12), entry(kA13), entry(kA72)}));
    EXPECT_EQ(get(kEntry + "=ABCD,,2"), images({entry(kA12), entry(kA72)}));
    EXPECT_EQ(get(kEntry + "=ABCD,7"), images({entry(kA72)}));
    EXPECT_EQ(get(kEntry + "=ABCD,1,3"), images({entry(kA13)}));
    // A hardware type with no row, a vendor in lower case, and a full key with no row all give
    // kNoEntry, so vendor matching is case-sensitive.
    for (const char* key : {"=ABCD,2", "=abcd", "=ABCD,1,1"}) EXPECT_EQ(get(kEntry + key), kNoEntry) << key;
    // A member path with no key returns that member for every row, including the ZZ row's empty
    // path.
    EXPECT_EQ(get(kEntry + "/msanOnuUpgradeHwTypeImagePath"),
              images({R"({"msanOnuUpgradeHwTypeImagePath":"/img"})", R"({"msanOnuUpgradeHwTypeImagePath":"/img"})",
                      R"({"msanOnuUpgradeHwTypeImagePath":"/img7"})", R"({"msanOnuUpgradeHwTypeImagePath":""})"}));
    // An unknown member name selects nothing and gives an empty object, not an error.
    EXPECT_EQ(get(kEntry + "=ZZ/nothing"), images({"{}"}));
    EXPECT_EQ(get(kEntry + "=ABCD,7?fields=msanOnuUpgradeHwTypeImageName;msanOnuUpgradeHwTypeFwRevision"),
              images({R"({"msanOnuUpgradeHwTypeImageName":"a7.bin","msanOnuUpgradeHwTypeFwRevision":"R7"})"}));
    // fields with no list returns full rows. depth is refused on a filtered entry, though the
    // emptied table later answers depth on the table path with an empty table.
    EXPECT_EQ(get(kEntry + "=ZZ?fields"), images({entry(kZ11)}));
    EXPECT_EQ(get(kEntry + "=ZZ?depth=1"), error(500, 13, 0, kModule + "Invalid HTTP URL query filter; "));
    // Drops the calls so far, so the check after the bad keys proves that none of them reached the
    // daemon.
    calls();
    // Methods 0 and 4 fall outside the method domain, with or without fields; the seeded rows show
    // that 1 to 3 pass.
    for (const char* key : {"=ABCD,1,0", "=ABCD,,4"}) {
        EXPECT_EQ(get(kEntry + key), error(400, 273, 0, kModule + "Error: invalid parameter domain 'msanOnuUpgradeHwTypeMethod'; ")) << key;
        EXPECT_EQ(get(kEntry + key + "?fields"), error(400, 273, 0, kModule + "Error: invalid parameter domain 'msanOnuUpgradeHwTypeMethod'; ")) << key;
    }
    // A method that is not a number is a URL error, named by table rather than by module.
    EXPECT_EQ(get(kEntry + "=ABCD,5,2x"), error(500, 17, 0, "msanOnuUpgradeHwTypeTable: Invalid HTTP URL parameter; "));
    EXPECT_EQ(calls(), Calls{});
    clearTable();
    // With no rows, each read makes only the bare opening call, and the vendor filter answers
    // kNoEntry.
    EXPECT_EQ(get(kTable), images({}));
    EXPECT_EQ(get(kTable + "?depth=1"), images({}));
    EXPECT_EQ(get(kEntry + "=ABCD"), kNoEntry);
    EXPECT_EQ(calls(), (Calls{"6", "6", "6"}));
}

TEST_F(OnuUpgradeHwType, WritesSendOneSet) {
    // Even an empty body first reads the key, to confirm it is absent, and then sends one set that
    // carries only the key, with every string empty.
    EXPECT_EQ(request("POST", kEntry + "=NEW,9,1", ""), kDone);
    EXPECT_EQ(calls(), (Calls{"5(NEW,9,1)", "2(43,NEW,9,1,,,,)"}));
    // A 14-character revision is accepted, and a body vendor equal to the key's vendor is allowed.
    // The image path was not given, so it travels empty.
    EXPECT_EQ(request("POST", kEntry + "=NEW,9,2",
                      R"({"msanOnuUpgradeHwTypeVendorId":"NEW","msanOnuUpgradeHwTypeFwRevision":")" + std::string(14, 'r') +
                          R"(","msanOnuUpgradeHwTypeImageName":"n.bin","msanOnuUpgradeHwTypeServerName":"images"})"),
              kDone);
    // The mask grows with the members given: 43 for the key alone, 6f once revision, name and
    // server are added.
    EXPECT_EQ(calls(), (Calls{"5(NEW,9,2)", "2(6f,NEW,9,2," + std::string(14, 'r') + ",n.bin,,images)"}));
    // PATCH also reads first and then sends only the image path, with mask 53. The stored row
    // keeps its other members, as the checks below show.
    EXPECT_EQ(request("PATCH", kEntry + "=ABCD,7,2", R"({"msanOnuUpgradeHwTypeImagePath":"/new"})"), kDone);
    EXPECT_EQ(calls(), (Calls{"5(ABCD,7,2)", "2(53,ABCD,7,2,,,/new,)"}));
    {
        auto lock = sim().lock();
        ASSERT_NE(stored("NEW", 9, 1), nullptr);
        EXPECT_EQ(stored("ABCD", 7, 2)->imagePath, "/new");
        EXPECT_EQ(stored("ABCD", 7, 2)->imageName, "a7.bin");
        EXPECT_EQ(stored("ABCD", 7, 2)->serverName, "mirror");
    }
    // A POST to an existing row and a PATCH of a missing row both stop after the read. The
    // conflict carries 0, while the missing row carries the daemon's 4 and its text.
    EXPECT_EQ(request("POST", kEntry + "=ABCD,1,2", "{}"),
              error(409, 262, 0, kModule + "Error: Resource already exists. 'msanOnuUpgradeHwTypeVendorId'; "));
    EXPECT_EQ(request("PATCH", kEntry + "=ABCD,9,2", "{}"),
              error(404, 263, 4, kModule + "Error: Resource doesn't exist.; No such entry"));
    // DELETE sends its call with no prior read, and the daemon's refusal for a missing row comes
    // back as the same not-found reply.
    EXPECT_EQ(request("DELETE", kEntry + "=ABCD,9,2"),
              error(404, 263, 4, kModule + "Error: Resource doesn't exist.; No such entry"));
    EXPECT_EQ(calls(), (Calls{"5(ABCD,1,2)", "5(ABCD,9,2)", "43(ABCD,9,2)"}));
    EXPECT_EQ(request("DELETE", kEntry + "=ABCD,1,3"), kDone);
    EXPECT_EQ(calls(), Calls{"43(ABCD,1,3)"});
    auto lock = sim().lock();
    EXPECT_EQ(stored("ABCD", 1, 3), nullptr);
}

// Every case is refused before any call, for both POST and PATCH, and the loop checks that calls()
// is empty after each case.
TEST_F(OnuUpgradeHwType, RefusedWritesSendNothing) {
    const auto domain = [](const std::string& member) {
        return error(400, 273, 0, kModule + "Error: invalid parameter domain '" + member + "'; ");
    };
    const Reply noKey = error(400, 14, 0, kModule + "URL has invalid file path; ");
    // An incomplete key gives the file path error. A five-character vendor, method 4 or a
    // 15-character revision each exceed their domain. A body vendor unlike the key's vendor is a
    // conflict, and a negative number or a wrong JSON type fails in parsing.
    const struct {
        std::string key, body;
        Reply reply;
    } cases[] = {
        {"=ABCD,1", "{}", noKey},
        {"=ABCD,,2", "{}", noKey},
        {"", "{}", noKey},
        {"=ABCDE,1,2", "{}", domain("msanOnuUpgradeHwTypeVendorId")},
        {"=ABCD,1,4", "{}", domain("msanOnuUpgradeHwTypeMethod")},
        {"=ABCD,1,2x", "{}", error(500, 17, 0, "msanOnuUpgradeHwTypeTable: Invalid HTTP URL parameter; ")},
        {"=ABCD,1,2", R"({"msanOnuUpgradeHwTypeVendorId":"ABCDE"})", domain("msanOnuUpgradeHwTypeVendorId")},
        {"=ABCD,1,2", R"({"msanOnuUpgradeHwTypeFwRevision":")" + std::string(15, 'r') + R"("})",
         domain("msanOnuUpgradeHwTypeFwRevision")},
        {"=ABCD,1,2", R"({"msanOnuUpgradeHwTypeMethod":4})", domain("msanOnuUpgradeHwTypeMethod")},
        {"=ABCD,1,2", R"({"msanOnuUpgradeHwTypeVendorId":"WXYZ"})",
         error(409, 43, 0, kModule + "Different profile name 'msanOnuUpgradeHwTypeVendorId'; ")},
        {"=ABCD,1,2", R"({"msanOnuUpgradeHwTypeHwType":-1})",
         // The number reader names its type.
         error(500, 32, 0, kModule + "LOGGING - JSON parsing: value is out of range! 'msanOnuUpgradeHwTypeHwType'; ")},
        {"=ABCD,1,2", R"({"msanOnuUpgradeHwTypeImageName":7})",
         error(500, 22, 0, kModule + "LOGGING - JSON parsing: invalid data type (String) in 'msanOnuUpgradeHwTypeImageName'; ")},
        {"=ABCD,1,2", "[1]", error(500, 21, 0, kModule + "JSON - parsing error; ")},
    };
    // ABCD,1,2 exists, so POST would conflict and PATCH would write. Both still stop at
    // validation, so validation runs before the existence read.
    for (const auto& c : cases) {
        for (const char* method : {"POST", "PATCH"})
            EXPECT_EQ(request(method, kEntry + c.key, c.body), c.reply) << method << c.key << " " << c.body;
        EXPECT_EQ(calls(), Calls{}) << c.key << " " << c.body;
    }
    // DELETE checks the vendor length and key completeness too, without calling the daemon.
    EXPECT_EQ(request("DELETE", kEntry + "=ABCDE,1,2"), domain("msanOnuUpgradeHwTypeVendorId"));
    EXPECT_EQ(request("DELETE", kEntry + "=ABCD,1"), noKey);
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(OnuUpgradeHwType, WalkIsBounded) {
    // Replaces the table, under the lock, with n rows that share vendor and method and have
    // hardware types 0 to n-1.
    auto seedMany = [&](unsigned n) {
        auto lock = sim().lock();
        auto& table = sim().state<nodesim::OnuUpgradeServers>().hwTypes;
        table.clear();
        for (unsigned i = 0; i < n; ++i) table.put(UpgradeHwType{"MANY", i, 1, "", "", "", ""});
    };
    // 5000 rows still read back whole, with hardware type 4999 last. One more row makes the walk
    // fail with a getting-value error and no daemon status, so a walk returns at most 5000 rows.
    seedMany(5000);
    const Reply all = get(kTable);
    EXPECT_EQ(all.status, 200);
    EXPECT_NE(all.body.find(R"("msanOnuUpgradeHwTypeHwType": 4999)"), std::string::npos);
    seedMany(5001);
    EXPECT_EQ(get(kTable), error(500, 160, 0, kModule + "Error: Getting value.; "));
}

TEST_F(OnuUpgradeHwType, FailuresAndDebugChildren) {
    {
        auto lock = sim().lock();
        // Refusing the set and the walk's first read with status 12 makes that status and the text
        // "odd" come back in the reply.
        sim().state<nodesim::OnuManager>().refusals[RPC_ONUUPGRADEHWTYPE_SET] = {12, "odd"};
        sim().state<nodesim::OnuManager>().refusals[RPC_ONUUPGRADEHWTYPE_FIRST_GET] = {12, "odd"};
    }
    // Only the set is refused here, so the PATCH's read succeeds and the reply is a setting error.
    EXPECT_EQ(request("PATCH", kEntry + "=ABCD,1,2", "{}"), error(400, 161, 12, kModule + "Error: Setting value.; odd"));
    EXPECT_EQ(get(kTable), error(500, 160, 12, kModule + "Error: Getting value.; odd"));
    // With the program stopped, reads and writes alike get the same RPC failure with no daemon
    // status. The program is started again so it runs for what follows.
    sim().stopProgram(ONU_PROG);
    const Reply silent = error(500, 30, 0, kModule + "RPC call not successful; ");
    EXPECT_EQ(get(kTable), silent);
    EXPECT_EQ(request("POST", kEntry + "=NEW,1,1", "{}"), silent);
    EXPECT_EQ(request("PATCH", kEntry + "=ABCD,1,2", "{}"), silent);
    sim().startProgram(ONU_PROG);
    // debugGet is named by table and reports the state, while enable and disable are named by
    // module; all of these answer as error replies.
    EXPECT_EQ(get(kTable + "/debugGet"), error(500, 10, 0, "msanOnuUpgradeHwTypeTable: Invalid HTTP request; Debug disabled"));
    EXPECT_EQ(get(kTable + "/debugEnable"), error(500, 10, 0, kModule + "Invalid HTTP request; Debug enable"));
    EXPECT_EQ(get(kTable + "/debugGet"), error(500, 10, 0, "msanOnuUpgradeHwTypeTable: Invalid HTTP request; Debug enabled"));
    // With debug on, a filtered member read logs its path parts, and the empty hardware type shows
    // as elem3=''. The log is cleared first so waitFor sees only this request.
    stack->syslog.clear();
    get(kEntry + "=ABCD,,2/msanOnuUpgradeHwTypeImageName");
    EXPECT_FALSE(stack->syslog.waitFor("elem1='msanOnuUpgradeHwTypeEntry', elem2='ABCD', elem3='', elem4='2', "
                                       "elem5='msanOnuUpgradeHwTypeImageName'").empty());
    // Debug is switched off again so it stays off after this test.
    EXPECT_EQ(get(kTable + "/debugDisable"), error(500, 10, 0, kModule + "Invalid HTTP request; Debug disable"));
}

}  // namespace
