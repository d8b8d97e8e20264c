// VELMARON-MSAN-MIB protection switching pairs end to end: the pairs of the stand-in OLT
// manager as GET shows them, and the calls each write makes, in their order and with their
// arguments.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface.h"
#include "olt.h"
#include "progs/olt_state.h"
#include "restconf_client.h"

namespace {

using e2e::error;
using e2e::kDone;
using nodesim::OltPair;

// Runs requests through the RESTCONF stack against a simulated node whose OLT manager starts with
// one pair, and compares each reply with JSON or error replies built here. It also compares the
// recorded daemon calls with short text forms. entry and listed build the expected GET output,
// pair and north build the manager's records, and describe turns each recorded RPC into text such
// as "modify(south: d,9,0,10,c0a80114,0,0)". The fixture's calls() reads and then clears the
// record, so each check sees only the calls made since the one before. held() shows the manager's
// own copy of a pair after a write.
const std::string kTable = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOltProtectSwitchPairTable";
const std::string kEntry = kTable + "/msanOltProtectSwitchPairEntry";
// Every error raised by the pair module starts with this prefix. Errors raised while splitting the
// URL key carry the table name instead, as in "msanOltProtectSwitchPairTable: Invalid HTTP URL
// parameter".
const char* const kModule = "OLT Protection Switching: ";

// 10.0.0.1 and 10.0.0.2.
constexpr unsigned kAddress1 = 0x0A000001, kAddress2 = 0x0A000002;

// One pair as GET shows it.
struct Shown {
    // These are interfaces and addresses in the form GET shows them. An interface id 0 and a
    // primary address of 0 both show as "", as the bare pair in ListsOneAndMembers traces.
    std::string name, primary, primaryAddress, secondary, secondaryAddress;
    // The defaults are what GET shows for a pair with no active side (3) and a down status (2);
    // kNorth overrides both with 1.
    int active = 3;
    int status = 2;
};
// Builds one entry with its members in the order GET emits them. Type is always 1 and switchover
// always 2, so only the members of Shown vary between expectations. Strings are pasted in without
// JSON escaping.
std::string entry(const Shown& s) {
    return R"({"msanOltProtectSwitchPairName":")" + s.name + R"(","msanOltProtectSwitchPairPrimaryIfName":")" +
           s.primary + R"(","msanOltProtectSwitchPairPrimaryIpAddress":")" + s.primaryAddress +
           R"(","msanOltProtectSwitchPairSecondaryIfName":")" + s.secondary +
           R"(","msanOltProtectSwitchPairSecondaryIpAddress":")" + s.secondaryAddress +
           R"(","msanOltProtectSwitchPairType":1,"msanOltProtectSwitchPairActive":)" + std::to_string(s.active) +
           R"(,"msanOltProtectSwitchPairStatus":)" + std::to_string(s.status) +
           R"(,"msanOltProtectSwitchPairSwitchOver":2})";
}
// Wraps the entries in the module's table reply; an empty vector gives the reply for a table with
// no pairs.
Reply listed(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanOltProtectSwitchPairTable", "msanOltProtectSwitchPairEntry", entries);
}

// Sets only the name, the two interface ids and the applied flag. Both addresses stay 0, status
// stays false, and the active side starts as primary, which GET shows as 1.
OltPair pair(const std::string& name, unsigned primary, unsigned secondary, bool applied = true) {
    OltPair p;
    p.name = name;
    p.cfg.primaryInterface = primary;
    p.cfg.secondaryInterface = secondary;
    p.active = OLT_PS_ACTIVE_PRIMARY;
    p.applied = applied;
    return p;
}

// The default seed: "north" on gpon0/1 and gpon0/2 (ids 7, 8) with addresses, applied and up.
OltPair north() {
    // The interface daemon names ids 7 and 8 as gpon0/1 and gpon0/2, as the ifc-name calls in
    // ListsOneAndMembers confirm.
    OltPair p = pair("north", 7, 8);
    p.cfg.primaryIp = kAddress1;
    p.cfg.secondaryIp = kAddress2;
    p.status = true;
    return p;
}
// Expected JSON for north(): OLT_PS_ACTIVE_PRIMARY shows as active 1, and status true shows as 1.
const Shown kNorth{"north", "gpon0/1", "10.0.0.1", "gpon0/2", "10.0.0.2", 1, 1};

// Turns each call into its procedure plus the arguments the checks care about, so a mismatch
// prints as a readable vector. Only the interface and OLT programs are recognised; any other
// procedure falls back to its number.
std::string describe(const nodesim::CallRecord& c) {
    // The lambdas decode only when they are called, so a procedure whose argument is not a string
    // or a number never runs the wrong XDR decoder.
    auto text = [&] { return std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)); };
    auto number = [&] { return std::to_string(*c.decode<u_int>((xdrproc_t)xdr_u_int)); };
    auto hex = [](u_int v) {
        char t[16];
        std::snprintf(t, sizeof t, "%x", v);
        return std::string(t);
    };
    if (c.program == INTERFACE_PROG) {
        if (c.procedure == RPC_INTERFACE_ID_GET) return "ifc-id(" + text() + ")";
        if (c.procedure == RPC_INTERFACE_NAME_GET) return "ifc-name(" + number() + ")";
        return "ifc " + std::to_string(c.procedure);
    }
    switch (c.procedure) {
    case RPCOLTPSREADPAIRSDATA:
        return "list";
    case RPCOLTPSCREATEPAIR:
        return "create(" + text() + ")";
    case RPCOLTPSDELETEPAIR:
        return "delete(" + text() + ")";
    case RPCOLTPSAPPLYPAIRCFG:
        return "apply(" + text() + ")";
    case RPCOLTPSPAIRSWITCHOVERFORCE:
        return "switchover(" + text() + ")";
    // The modify text is the pair name, then the mask, primary interface, primary address,
    // secondary interface, secondary address, type and value.
    case RPCOLTPSMODIFYPAIR: {
        auto a = c.decode<rpcoltpsmodifypair_1_argument>((xdrproc_t)xdr_rpcoltpsmodifypair_1_argument);
        const rpcOltProtectionSwitchingCfg& g = a->arg2;
        return "modify(" + std::string(a->arg1) + ": " + hex(g.mask) + "," + std::to_string(g.primaryInterface) + "," +
               hex(g.primaryIp) + "," + std::to_string(g.secondaryInterface) + "," + hex(g.secondaryIp) + "," +
               std::to_string(g.type) + "," + std::to_string(g.value) + ")";
    }
    default:
        return "olt " + std::to_string(c.procedure);
    }
}

using Calls = std::vector<std::string>;
// The expected record for requests that fail before any daemon is asked.
const Calls kNone;

class OltPairTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // The reset and the reseed run under the simulator lock. Faults and the call record are
    // cleared afterwards, so each test starts with north alone and an empty record.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().reset();
            pairs() = std::vector<OltPair>{north()};
        }
        sim().clearFaults();
        sim().clearCalls();
    }


    // This is the manager's pair table, shared with the simulated OLT manager; every caller here
    // holds sim().lock() while touching it.
    static nodesim::Table<nodesim::OltPairTable>& pairs() { return sim().state<nodesim::OltManager>().pairs; }
    // Keeps only OLT and interface daemon calls, so other programs the stack uses stay out of the
    // comparisons. Clearing after the read makes consecutive calls() results disjoint, and a bare
    // calls() throws away calls no check needs.
    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls())
            if (c.program == OLT_PROG || c.program == INTERFACE_PROG) out.push_back(describe(c));
        sim().clearCalls();
        return out;
    }
    // From now on the manager answers procedure with status and the text "refused", which appears
    // after "; " in the error reply. The entry stays in the manager's refusals until that map is
    // cleared, so later requests in the same test meet it too.
    static void refuse(unsigned long procedure, int status) {
        auto lock = sim().lock();
        sim().state<nodesim::OltManager>().refusals[procedure] = {status, "refused", 0};
    }
    // A pair as the OLT manager holds it ("" when it has none of that name).
    static std::string held(const std::string& name) {
        auto lock = sim().lock();
        const OltPair* p = pairs().find(name);
        if (!p) return "";
        // The result is primary id, secondary id and secondary address in decimal, then the
        // applied flag; the primary address is left out. For the seed north this is
        // "7,8,167772162,applied", where 167772162 is 0x0A000002.
        return std::to_string(p->cfg.primaryInterface) + "," + std::to_string(p->cfg.secondaryInterface) + "," +
               std::to_string(p->cfg.secondaryIp) + (p->applied ? ",applied" : ",unapplied");
    }
};

// ---- reading ------------------------------------------------------------------------------

TEST_F(OltPairTest, ListsOneAndMembers) {
    {
        // Adds two pairs beside north: one with no interfaces and no active side, and one whose
        // name holds a dot, an underscore and a tilde, for key parsing.
        auto lock = sim().lock();
        OltPair bare = pair("bare", 0, 0);
        bare.active = OLT_PS_ACTIVE_NONE;
        OltPair same = pair("same.as_pri~mary", 9, 10);
        same.cfg.secondaryIp = 0xFFFFFFFFu;  // the primary's, which is none here
        same.active = OLT_PS_ACTIVE_SECONDARY;
        pairs().put(bare);
        pairs().put(same);
    }
    // Interface id 0 gives empty names and no ifc-name call, so the expected calls look up only
    // ids 7 to 10.
    const std::string bare = entry({"bare", "", "", "", "", 3, 2});
    const std::string same = entry({"same.as_pri~mary", "gpon0/3", "", "gpon0/4", "0.0.0.0", 2, 2});
    // The table path and the keyless entry path give the same list, in the order the pairs were
    // added, north first.
    for (const std::string& path : {kTable, kEntry}) {
        EXPECT_EQ(get(path), listed({entry(kNorth), bare, same})) << path;
        EXPECT_EQ(calls(), Calls({"list", "ifc-name(7)", "ifc-name(8)", "ifc-name(9)", "ifc-name(10)"})) << path;
    }
    EXPECT_EQ(get(kEntry + "=same.as_pri~mary"), listed({same}));
    // A percent-encoded dot in the key decodes to the same name.
    EXPECT_EQ(get(kEntry + "=same%2Eas_pri~mary"), listed({same}));
    // A key that is only a prefix of an existing name matches nothing, and the miss is a 404 with
    // code 164.
    EXPECT_EQ(get(kEntry + "=nort"), error(404, 164, 0, std::string(kModule) + "Error: Doesn't exist.; "));
    // Throws away the calls of the keyed reads, so the member-path calls below are checked alone.
    calls();

    // A member path: that member of one pair or of every pair, without the other lookups.
    EXPECT_EQ(get(kEntry + "=north/msanOltProtectSwitchPairActive"), listed({R"({"msanOltProtectSwitchPairActive":1})"}));
    // Without a key, a member path gives that member for each pair in list order; bare's secondary
    // id 0 shows as "".
    EXPECT_EQ(get(kEntry + "/msanOltProtectSwitchPairSecondaryIfName"),
              listed({R"({"msanOltProtectSwitchPairSecondaryIfName":"gpon0/2"})",
                     R"({"msanOltProtectSwitchPairSecondaryIfName":""})",
                     R"({"msanOltProtectSwitchPairSecondaryIfName":"gpon0/4"})"}));
    // A member this table does not have still yields one empty object per pair.
    EXPECT_EQ(get(kEntry + "/msanOltPortIfName"), listed({"{}", "{}", "{}"}));
    // The calls of the three reads, in order. North's active side needs no name lookup. The
    // secondary names need ids 8 and 10 but not bare's 0. The unknown member costs only the list.
    EXPECT_EQ(calls(), Calls({"list", "list", "ifc-name(8)", "ifc-name(10)", "list"}));
    // "fields" in the client's order; another first token is 13.
    EXPECT_EQ(get(kEntry + "=north?fields=msanOltProtectSwitchPairStatus;msanOltProtectSwitchPairName"),
              listed({R"({"msanOltProtectSwitchPairStatus":1,"msanOltProtectSwitchPairName":"north"})"}));
    // A query whose first token is not "fields" fails the read with 500 and code 13.
    EXPECT_EQ(get(kEntry + "?depth=2"), error(500, 13, 0, std::string(kModule) + "Invalid HTTP URL query filter; "));
}

// Covers an empty table, 32 pairs in one reply, a stored active side outside the MIB's values, a
// refused list, an unknown interface id and a stopped OLT manager.
TEST_F(OltPairTest, EmptyFullAndFailedLists) {
    {
        auto lock = sim().lock();
        pairs().clear();
    }
    EXPECT_EQ(get(kTable), listed({}));
    std::vector<std::string> all;
    {
        auto lock = sim().lock();
        // Each added pair has interface ids 0, so its entry has empty names. It shows active 1
        // from pair()'s primary side and status 2 because status stays false.
        for (int i = 1; i <= 32; ++i) {
            const std::string name = "p" + std::to_string(i);
            pairs().put(pair(name, 0, 0));
            all.push_back(entry({name, "", "", "", "", 1, 2}));
        }
    }
    EXPECT_EQ(get(kTable), listed(all));
    // The last of the 32 pairs is found by key, with a member path.
    EXPECT_EQ(get(kEntry + "=p32/msanOltProtectSwitchPairName"), listed({R"({"msanOltProtectSwitchPairName":"p32"})"}));

    // An active side the MIB has no number for fails the reads that show it.
    {
        auto lock = sim().lock();
        // The cast stores a value none of the other pairs here uses. It breaks only the reads that
        // must render the active member.
        pairs().find("p2")->active = static_cast<rpcOltPS_active>(5);
    }
    const Reply unknown = error(500, 20, 0, std::string(kModule) + "JSON - creating error 'msanOltProtectSwitchPairActive'; ");
    EXPECT_EQ(get(kTable), unknown);
    EXPECT_EQ(get(kEntry + "=p2"), unknown);
    // A member path that leaves the active side out still succeeds for the same pair.
    EXPECT_EQ(get(kEntry + "=p2/msanOltProtectSwitchPairName"), listed({R"({"msanOltProtectSwitchPairName":"p2"})"}));

    // The refusal status 1 and its text come back in a 500 with code 160. The refusal stays in
    // place until the refusals map is cleared below.
    refuse(RPCOLTPSREADPAIRSDATA, 1);
    EXPECT_EQ(get(kTable), error(500, 160, 1, std::string(kModule) + "Error: Getting value.; refused"));
    // An interface name the interface daemon does not have.
    {
        auto lock = sim().lock();
        sim().state<nodesim::OltManager>().refusals.clear();
        // Replacing the table also drops the 32 pairs. The interface daemon has no name for id 99,
        // so rendering the primary name fails with 400 and code 131.
        pairs() = std::vector<OltPair>{pair("lost", 99, 0)};
    }
    EXPECT_EQ(get(kTable), error(400, 131, RPC_IFC_NOT_FOUND,
                                 std::string(kModule) + "Interface: Invalid interface 'msanOltProtectSwitchPairPrimaryIfName'; "));
    // A stopped program gives 500 with code 30; the program is started again before the test ends.
    sim().stopProgram(OLT_PROG);
    EXPECT_EQ(get(kTable), error(500, 30, 0, std::string(kModule) + "RPC call not successful; "));
    sim().startProgram(OLT_PROG);
}

// ---- POST ---------------------------------------------------------------------------------

TEST_F(OltPairTest, PostCreatesChangesAndApplies) {
    // The body names the secondary interface before the primary, yet the calls below look up the
    // primary first, so the lookup order does not follow the body.
    EXPECT_EQ(request("POST", kEntry + "=south",
                      R"({"msanOltProtectSwitchPairSecondaryIpAddress":"192.168.1.20","msanOltProtectSwitchPairSecondaryIfName":"gpon0/4",)"
                      R"("msanOltProtectSwitchPairPrimaryIfName":"gpon0/3","msanOltProtectSwitchPairPrimaryIpAddress":"1.2.3.4",)"
                      R"("msanOltProtectSwitchPairName":"south","msanOltProtectSwitchPairActive":2})"),
              kDone);
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/3)", "ifc-id(gpon0/4)", "create(south)", "modify(south: d,9,0,10,c0a80114,0,0)",
                              "apply(south)"}));
    EXPECT_EQ(held("south"), "9,10,3232235796,applied");
    EXPECT_EQ(get(kEntry + "=south/msanOltProtectSwitchPairSecondaryIpAddress"),
              listed({R"({"msanOltProtectSwitchPairSecondaryIpAddress":"192.168.1.20"})"}));
}

TEST_F(OltPairTest, PostRefusals) {
    // The max-pairs cases below use this body; gpon0/3 and gpon0/4 are free then, because twin
    // never got its interfaces.
    const std::string both = R"({"msanOltProtectSwitchPairPrimaryIfName":"gpon0/3","msanOltProtectSwitchPairSecondaryIfName":"gpon0/4"})";
    // The modify refused: no apply; the created pair stays.
    EXPECT_EQ(request("POST", kEntry + "=twin",
                      R"({"msanOltProtectSwitchPairPrimaryIfName":"gpon0/3","msanOltProtectSwitchPairSecondaryIfName":"gpon0/3"})"),
              error(400, 710, OLT_PS_SAME_INTERFACES, std::string(kModule) +
                        "Error: Primary and secondary interface cannot be the same.; Primary and secondary interface are the same"));
    // The same name twice gives two lookups and a modify with both ids 9. The manager refuses the
    // modify, so neither apply nor delete follows.
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/3)", "ifc-id(gpon0/3)", "create(twin)", "modify(twin: 5,9,0,9,0,0,0)"}));
    // The created pair stays as the manager made it: no interfaces, unapplied.
    EXPECT_EQ(held("twin"), "0,0,0,unapplied");
    // An interface of another pair, as primary or as secondary.
    EXPECT_EQ(request("POST", kEntry + "=other", R"({"msanOltProtectSwitchPairPrimaryIfName":"gpon0/2"})"),
              error(400, 700, OLT_PS_PRIMARY_IN_OTHER_PAIR,
                    std::string(kModule) + "Error: Primary interface is already used in another pair; "
                                           "Primary interface used in another pair"));
    // gpon0/2 is north's secondary interface, and naming it as this pair's primary draws the
    // primary-in-other-pair status, code 700.
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/2)", "create(other)", "modify(other: 1,8,0,0,0,0,0)"}));
    EXPECT_EQ(request("POST", kEntry + "=another", R"({"msanOltProtectSwitchPairSecondaryIfName":"gpon0/1"})"),
              error(400, 706, OLT_PS_INTERFACE_IN_OTHER_PAIR,
                    std::string(kModule) + "Error: Primary or secondary interface already used in another pair.; "
                                           "Interface used in another pair"));
    // gpon0/1 is north's primary interface. Naming it as a secondary draws the general
    // interface-in-other-pair status, code 706.
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/1)", "create(another)", "modify(another: 4,0,0,7,0,0,0)"}));

    // The apply refused: the created pair goes again.
    EXPECT_EQ(request("POST", kEntry + "=half", R"({"msanOltProtectSwitchPairPrimaryIfName":"gpon0/3"})"),
              error(400, 701, OLT_PS_CONFIG_INCOMPLETE, std::string(kModule) + "Error: Incomplete configuration.; Incomplete configuration"));
    // The manager itself refuses to apply a pair that has only a primary interface. The POST then
    // deletes the pair it created, so held() finds nothing.
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/3)", "create(half)", "modify(half: 1,9,0,0,0,0,0)", "apply(half)", "delete(half)"}));
    EXPECT_EQ(held("half"), "");
    // With apply refused on purpose, the same delete follows, and OLT_PS_MAX_PAIRS maps to code
    // 704 with the injected text.
    refuse(RPCOLTPSAPPLYPAIRCFG, OLT_PS_MAX_PAIRS);
    EXPECT_EQ(request("POST", kEntry + "=full", both),
              error(400, 704, OLT_PS_MAX_PAIRS, std::string(kModule) + "Error: Max pairs exceeded.; refused"));
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/3)", "ifc-id(gpon0/4)", "create(full)", "modify(full: 5,9,0,10,0,0,0)",
                              "apply(full)", "delete(full)"}));
    EXPECT_EQ(held("full"), "");

    // The create refused: nothing after it.
    refuse(RPCOLTPSCREATEPAIR, OLT_PS_MAX_PAIRS);
    // The apply refusal set above still stands, but create is refused first, so no modify, apply
    // or delete is asked.
    EXPECT_EQ(request("POST", kEntry + "=more", both),
              error(400, 704, OLT_PS_MAX_PAIRS, std::string(kModule) + "Error: Max pairs exceeded.; refused"));
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/3)", "ifc-id(gpon0/4)", "create(more)"}));
}

// ---- PATCH --------------------------------------------------------------------------------

TEST_F(OltPairTest, PatchChangesAndApplies) {
    const std::string path = kEntry + "=north";
    // The unknown member SwitchOverX and the Type member change nothing: type goes as 0 in the
    // modify below.
    EXPECT_EQ(request("PATCH", path,
                      R"({"msanOltProtectSwitchPairPrimaryIfName":"gpon0/3","msanOltProtectSwitchPairSecondaryIfName":"gpon0/4",)"
                      R"("msanOltProtectSwitchPairSwitchOverX":1,"msanOltProtectSwitchPairType":7})"),
              kDone);
    // A PATCH first reads the list to find the pair, then looks up the interfaces, modifies and
    // applies. Mask 5 is both interface bits without the address bits.
    EXPECT_EQ(calls(), Calls({"list", "ifc-id(gpon0/3)", "ifc-id(gpon0/4)", "modify(north: 5,9,0,10,0,0,0)", "apply(north)"}));
    EXPECT_EQ(held("north"), "9,10,167772162,applied");
    // The address alone, "" for none.
    EXPECT_EQ(request("PATCH", path, R"({"msanOltProtectSwitchPairSecondaryIpAddress":""})"), kDone);
    // An address-only body needs no interface lookup. Mask 8 with address 0 clears the address, as
    // held() shows.
    EXPECT_EQ(calls(), Calls({"list", "modify(north: 8,0,0,0,0,0,0)", "apply(north)"}));
    EXPECT_EQ(held("north"), "9,10,0,applied");

    // The apply refused: its code; the pair stays, changed and unapplied.
    refuse(RPCOLTPSAPPLYPAIRCFG, OLT_PS_IP_NOT_CONFIGURED);
    EXPECT_EQ(request("PATCH", path, R"({"msanOltProtectSwitchPairSecondaryIfName":"gpon0/1"})"),
              error(400, 703, OLT_PS_IP_NOT_CONFIGURED, std::string(kModule) + "Error: IP not configured.; refused"));
    // The modify still goes out before the refused apply, with mask 4 and id 7, which north no
    // longer uses.
    EXPECT_EQ(calls(), Calls({"list", "ifc-id(gpon0/1)", "modify(north: 4,0,0,7,0,0,0)", "apply(north)"}));
    // The manager keeps the modified interfaces and marks the pair unapplied; the failed PATCH
    // does not roll them back.
    EXPECT_EQ(held("north"), "9,7,0,unapplied");
}

TEST_F(OltPairTest, PatchOfNoPairOrWithoutDaemon) {
    // An unknown pair fails with 404 and code 705 right after the list read, before any interface
    // lookup.
    EXPECT_EQ(request("PATCH", kEntry + "=south", R"({"msanOltProtectSwitchPairPrimaryIfName":"gpon0/3"})"),
              error(404, 705, 0, std::string(kModule) + "Error: Pair doesn't exist.; "));
    EXPECT_EQ(calls(), Calls{"list"});
    refuse(RPCOLTPSREADPAIRSDATA, 1);
    // Even an empty body reads the list first, so a refused list fails the PATCH with 500, code
    // 160 and the refusal status.
    EXPECT_EQ(request("PATCH", kEntry + "=north", "{}"),
              error(500, 160, 1, std::string(kModule) + "Error: Getting value.; refused"));
    EXPECT_EQ(calls(), Calls{"list"});
    sim().stopProgram(OLT_PROG);
    // The refusal is still set, but the stopped program does not answer at all, which gives code
    // 30 instead.
    EXPECT_EQ(request("PATCH", kEntry + "=north", "{}"), error(500, 30, 0, std::string(kModule) + "RPC call not successful; "));
    sim().startProgram(OLT_PROG);
    // None of the failed PATCHes touched the seed pair.
    EXPECT_EQ(held("north"), "7,8,167772162,applied");
}

TEST_F(OltPairTest, Switchover) {
    const std::string path = kEntry + "=north";
    // Any value but 2 asks for it, and only for it.
    for (int value : {1, 0}) {
        // Any switchover value other than 2 still has the secondary interface looked up. The
        // switchover is then the only write: no modify and no apply.
        EXPECT_EQ(request("PATCH", path,
                          R"({"msanOltProtectSwitchPairSwitchOver":)" + std::to_string(value) +
                              R"(,"msanOltProtectSwitchPairSecondaryIfName":"gpon0/4"})"),
                  kDone)
            << value;
        EXPECT_EQ(calls(), Calls({"list", "ifc-id(gpon0/4)", "switchover(north)"})) << value;
    }
    // A switchover leaves the interfaces, the address and the applied flag as they were.
    EXPECT_EQ(held("north"), "7,8,167772162,applied");
    // 2, what GET shows, moves nothing.
    EXPECT_EQ(request("PATCH", path, R"({"msanOltProtectSwitchPairSwitchOver":2})"), kDone);
    // The value 2 costs only the list read.
    EXPECT_EQ(calls(), Calls{"list"});
    // Refused: once, no retry.
    refuse(RPCOLTPSPAIRSWITCHOVERFORCE, 1);
    EXPECT_EQ(request("PATCH", path, R"({"msanOltProtectSwitchPairSwitchOver":1})"),
              error(500, 711, 1, std::string(kModule) + "Error: Could not perform switchover.; refused"));
    // A refused switchover is tried once and reported as 500 with code 711 and the refusal status.
    EXPECT_EQ(calls(), Calls({"list", "switchover(north)"}));
}

TEST_F(OltPairTest, WritesRefusedBeforeAnyChange) {
    // The expected calls show how far each case got. POST bodies fail before any call, PATCH after
    // the list read, and DELETE and key errors before any call.
    const std::string bad = "Error: Invalid IP address.";
    const struct {
        std::string method, key, body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"POST", "south", R"({"msanOltProtectSwitchPairSecondaryIpAddress":"10.0.0.256"})",
         error(400, 702, 0, std::string(kModule) + bad + " 'msanOltProtectSwitchPairSecondaryIpAddress'; "), {}},
        {"PATCH", "north", R"({"msanOltProtectSwitchPairSecondaryIpAddress":"10.0.0"})",
         error(400, 702, 0, std::string(kModule) + bad + " 'msanOltProtectSwitchPairSecondaryIpAddress'; "), {"list"}},
        {"PATCH", "north", R"({"msanOltProtectSwitchPairSecondaryIpAddress":167772162})",
         error(500, 22, 0, std::string(kModule) + "LOGGING - JSON parsing: invalid data type (String) in "
                                                  "'msanOltProtectSwitchPairSecondaryIpAddress'; "),
         {"list"}},
        {"PATCH", "north", R"({"msanOltProtectSwitchPairName":"south","msanOltProtectSwitchPairSwitchOver":1})",
         error(409, 43, 0, std::string(kModule) + "Different profile name 'msanOltProtectSwitchPairName'; "), {"list"}},
        {"POST", "south", R"({"msanOltProtectSwitchPairSwitchOver":"1"})",
         error(500, 23, 0, std::string(kModule) + "LOGGING - JSON parsing: invalid data type (int) in "
                                                  "'msanOltProtectSwitchPairSwitchOver'; "),
         {}},
        {"POST", "south", "[1]", error(500, 21, 0, std::string(kModule) + "JSON - parsing error; "), {}},
        {"POST", "south", R"({"msanOltProtectSwitchPairPrimaryIfName":"gpon9/9"})",
         error(400, 131, RPC_IFC_NOT_FOUND,
               std::string(kModule) + "Interface: Invalid interface 'msanOltProtectSwitchPairPrimaryIfName'; "),
         {"ifc-id(gpon9/9)"}},
        // A name the list could not return whole.
        {"POST", std::string(25, 'k'), "{}",
         error(500, 27, 0, std::string(kModule) + "LOGGING - JSON parsing: string too long 'msanOltProtectSwitchPairName'; "), {}},
        {"PATCH", std::string(21, 'k'), "{}",
         error(500, 27, 0, std::string(kModule) + "LOGGING - JSON parsing: string too long 'msanOltProtectSwitchPairName'; "), {}},
        {"DELETE", std::string(21, 'k'), "",
         error(500, 27, 0, std::string(kModule) + "LOGGING - JSON parsing: string too long 'msanOltProtectSwitchPairName'; "), {}},
        // A key taken only in part, or none.
        {"DELETE", "north!", "", error(500, 17, 0, "msanOltProtectSwitchPairTable: Invalid HTTP URL parameter; "), {}},
        // A body may only repeat the URL's pair.
        {"DELETE", "north", R"({"msanOltProtectSwitchPairName":"south"})",
         error(409, 43, 0, std::string(kModule) + "Different profile name 'msanOltProtectSwitchPairName'; "), {}},
        // Also as the keyless DELETE reads it; the writes and the array take no entry wrapper.
        {"DELETE", "north", R"({"msanOltProtectSwitchPairEntry":{"msanOltProtectSwitchPairName":"south"}})",
         error(409, 43, 0, std::string(kModule) + "Different profile name 'msanOltProtectSwitchPairName'; "), {}},
        {"DELETE", "north", R"({"msanOltProtectSwitchPairEntry":[{"msanOltProtectSwitchPairName":"north"}]})",
         error(500, 21, 0, std::string(kModule) + "JSON - parsing error 'msanOltProtectSwitchPairEntry'; "), {}},
        {"PATCH", "north", R"({"msanOltProtectSwitchPairEntry":{"msanOltProtectSwitchPairName":"north"}})",
         error(500, 21, 0, std::string(kModule) + "JSON - parsing error 'msanOltProtectSwitchPairEntry'; "), {}},
        {"PATCH", "nor*th", "{}", error(500, 17, 0, "msanOltProtectSwitchPairTable: Invalid HTTP URL parameter; "), {}},
        {"POST", "", "{}", error(400, 14, 0, std::string(kModule) + "URL has invalid file path; "), {}},
    };
    // An empty key selects the keyless entry path, used for the POST that names no pair. The one
    // POST that reaches a daemon is the unknown interface, whose failed lookup stops it before
    // create.
    for (const auto& c : cases) {
        const std::string path = c.key.empty() ? kEntry : kEntry + "=" + c.key;
        EXPECT_EQ(request(c.method, path, c.body), c.reply) << c.method << " " << c.key << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.key << " " << c.body;
    }
    // No case changed the seed pair or created south.
    EXPECT_EQ(held("north"), "7,8,167772162,applied");
    EXPECT_EQ(held("south"), "");
}

// ---- DELETE and debug ---------------------------------------------------------------------

TEST_F(OltPairTest, DeleteByKeyOrBody) {
    // Deleting by key asks the manager directly, with no list read first.
    EXPECT_EQ(request("DELETE", kEntry + "=north"), kDone);
    EXPECT_EQ(calls(), Calls{"delete(north)"});
    // The second delete still reaches the manager, whose no-such-pair status comes back as 400
    // with code 162.
    EXPECT_EQ(request("DELETE", kEntry + "=north"),
              error(400, 162, OLT_PS_NO_SUCH_PAIR, std::string(kModule) + "Error: Deleting.; No such pair"));
    // A body repeating the URL's pair as the keyless DELETE names one.
    {
        auto lock = sim().lock();
        // Re-adds north without addresses, since only its existence matters to the delete.
        pairs().put(pair("north", 7, 8));
    }
    calls();
    // With a key, a body that wraps the same name in the entry member, as the keyless DELETE
    // expects, is accepted.
    EXPECT_EQ(request("DELETE", kEntry + "=north",
                      R"({"msanOltProtectSwitchPairEntry":{"msanOltProtectSwitchPairName":"north"}})"),
              kDone);
    EXPECT_EQ(calls(), Calls{"delete(north)"});
    {
        auto lock = sim().lock();
        pairs().put(pair("east", 9, 10));
    }
    calls();
    // notShaped is the error when the body is not a JSON object at all. notAnEntry is the error
    // when the entry wrapper is missing or is not a single object.
    const std::string notShaped = std::string(kModule) + "JSON - parsing error; ";
    const std::string notAnEntry = std::string(kModule) + "JSON - parsing error 'msanOltProtectSwitchPairEntry'; ";
    const struct {
        std::string body;
        Reply reply;
    } refused[] = {
        {"", error(500, 21, 0, notShaped)},
        {R"({"msanOltProtectSwitchPairName":"east"})", error(500, 21, 0, notAnEntry)},
        {R"({"msanOltProtectSwitchPairEntry":[{"msanOltProtectSwitchPairName":"east"}]})", error(500, 21, 0, notAnEntry)},
        {R"({"msanOltProtectSwitchPairEntry":"east"})", error(500, 21, 0, notAnEntry)},
        {R"({"msanOltProtectSwitchPairEntry":{}})",
         error(500, 21, 0, std::string(kModule) + "JSON - parsing error 'msanOltProtectSwitchPairName'; ")},
        {R"({"msanOltProtectSwitchPairEntry":{"msanOltProtectSwitchPairName":5}})",
         error(500, 22, 0, std::string(kModule) + "LOGGING - JSON parsing: invalid data type (String) in "
                                                  "'msanOltProtectSwitchPairName'; ")},
    };
    // None of these bodies reaches the manager, so east survives for the accepted delete below.
    for (const auto& c : refused) {
        EXPECT_EQ(request("DELETE", kEntry, c.body), c.reply) << c.body;
        EXPECT_EQ(calls(), kNone) << c.body;
    }
    // The keyless DELETE takes its pair from the wrapped name alone.
    EXPECT_EQ(request("DELETE", kTable + "/msanOltProtectSwitchPairEntry",
                      R"({"msanOltProtectSwitchPairEntry":{"msanOltProtectSwitchPairName":"east"}})"),
              kDone);
    EXPECT_EQ(calls(), Calls{"delete(east)"});
    // North went with the keyed delete above and east here, so the table is empty.
    EXPECT_EQ(get(kTable), listed({}));
}

// The debug verbs answer with error replies whose text reports what they did. They still switch
// the trace of the URL elements on and off.
TEST_F(OltPairTest, DebugChildren) {
    const std::string trace = "elem1='msanOltProtectSwitchPairEntry', elem2='north', elem3='', elem4='' ";
    EXPECT_EQ(get(kEntry + "=north").status, 200);
    // Before debug is enabled, a read logs no trace line within the wait of 300.
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());

    // Enabling is a PATCH whose reply is a 500 with code 10 saying "Debug enable"; the syslog line
    // of the set shows it took effect.
    EXPECT_EQ(request("PATCH", kTable + "/debugEnable"),
              error(500, 10, 0, std::string(kModule) + "Invalid HTTP request; Debug enable"));
    EXPECT_FALSE(stack->syslog.waitFor("msanOltProtectSwitchPairDebugSet:").empty());
    // debugGet reports the state in the same error form, under the table's name rather than the
    // module prefix.
    EXPECT_EQ(get(kTable + "/debugGet"),
              error(500, 10, 0, "msanOltProtectSwitchPairTable: Invalid HTTP request; Debug enabled"));
    EXPECT_EQ(get(kEntry + "=north").status, 200);
    // With debug on, one read logs exactly one trace line, at level 3, with empty strings for the
    // URL elements the path does not use.
    const auto lines = stack->syslog.waitFor(trace);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, 3);

    // Disabling is a GET. Clearing the syslog afterwards keeps the earlier trace line from
    // matching the check below.
    EXPECT_EQ(get(kTable + "/debugDisable"), error(500, 10, 0, std::string(kModule) + "Invalid HTTP request; Debug disable"));
    stack->syslog.clear();
    EXPECT_EQ(get(kEntry + "=north").status, 200);
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());
    // The three keyed reads of north each cost the list plus ifc-name(7) and ifc-name(8), which
    // makes nine.
    EXPECT_EQ(calls().size(), 9u);  // the debug verbs ask no daemon: three reads of the list and two names
}

}  // namespace
