// The network daemon's SNMP and FTP settings end to end: the community and trap receiver
// tables of VELMARON-MSAN-BASICCONF-MIB, and the trap port and FTP server containers of
// VELMARON-MSAN-MIB. What each request answers, which calls reached the daemon with what, and
// that community names stay out of syslog.
#include <syslog.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apache.h"
#include "http.h"
#include "network.h"
#include "progs/network_state.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::error;
using e2e::kDone;
using e2e::ok;

const std::string kBasic = "VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/";
const std::string kCommunities = kBasic + "agentSnmpCommunityConfigTable";
const std::string kCommunity = kCommunities + "/agentSnmpCommunityConfigEntry";
const std::string kReceivers = kBasic + "agentSnmpTrapReceiverConfigTable";
const std::string kReceiver = kReceivers + "/agentSnmpTrapReceiverConfigEntry";
const std::string kSnmp = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanSnmpGlobal";
const std::string kFtp = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanFtpServerGlobal";

// Wraps entries in the reply shape e2e::mibTable builds for a table of
// VELMARON-MSAN-BASICCONF-MIB; communities() and receivers() below only fix the table and entry
// names.
Reply table(const std::string& name, const std::string& entry, const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-BASICCONF-MIB", name, entry, entries);
}
Reply communities(const std::vector<std::string>& entries) {
    return table("agentSnmpCommunityConfigTable", "agentSnmpCommunityConfigEntry", entries);
}
// One community entry as the reply writes it, with the mode as a bare JSON number, so
// community("public", 1) gives
// {"agentSnmpCommunityName":"public","agentSnmpCommunityAccessMode":1} and negative or extreme
// modes appear exactly as std::to_string prints them.
std::string community(const std::string& name, int mode) {
    return R"({"agentSnmpCommunityName":")" + name + R"(","agentSnmpCommunityAccessMode":)" + std::to_string(mode) +
           "}";
}
Reply receivers(const std::vector<std::string>& entries) {
    return table("agentSnmpTrapReceiverConfigTable", "agentSnmpTrapReceiverConfigEntry", entries);
}
// One trap receiver entry; the address is already in dotted form and the version is always 2 in
// what these tests expect.
std::string receiver(const std::string& name, const std::string& address) {
    return R"({"agentSnmpTrapReceiverCommunityName":")" + name + R"(","agentSnmpTrapReceiverIPAddress":")" + address +
           R"(","agentSnmpTrapReceiverVersion":2})";
}
// An ok reply with `leaves` inside the named container of VELMARON-MSAN-MIB; an empty `leaves`
// gives an empty object, which is what a GET of an unknown leaf is expected to return.
Reply container(const std::string& name, const std::string& leaves) {
    return ok(R"({"VELMARON-MSAN-MIB:":{"VELMARON-MSAN-MIB":{")" + name + "\":{" + leaves + "}}}}");
}
// Called as communityError(status, code, flag, message) for replies in this label's usual "; "
// form; replies with other text, such as the "previous entry not restored" one or errors from
// another label, are written out in full with error().
const e2e::Refusal communityError{"SNMP Community Config", "; "};
const e2e::Refusal receiverError{"SNMP Trap receiver Config", "; "};

std::string dotted(unsigned a) {
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 255) + "." + std::to_string((a >> 8) & 255) +
           "." + std::to_string(a & 255);
}

class SnmpTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // Seeds communities in slots 0 and 2 and receivers in slots 0 and 3, leaving gaps so tests can
    // check slot order and which free slot an add fills; the block ends the lock before logIn
    // sends its requests, and syslog is cleared last so each test sees only its own lines.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().reset();
            auto& n = network();
            n.snmpCommunities[0] = {"public", 1};
            n.snmpCommunities[2] = {"private", 2};
            // Receiver slots hold the address first, then the community name.
            n.trapReceivers[0] = {0x0A000005, "public"};     // 10.0.0.5
            n.trapReceivers[3] = {0xC0A80109, "nms-traps"};  // 192.168.1.9
        }
        sim().clearFaults();
        logIn(kFtp);
        stack->syslog.clear();
    }

    // The simulator's copy of the daemon state; tests edit it directly only while holding
    // sim().lock().
    static nodesim::Network& network() { return sim().state<nodesim::Network>(); }

    // The network daemon's calls, in order, with their arguments.
    static std::vector<std::string> calls() {
        // Walks the recorded calls in order; any procedure without a case shows as its number, so
        // an unexpected call still makes a comparison fail.
        std::vector<std::string> out;
        for (const auto& c : sim().calls(NETWORK_PROG)) {
            switch (c.procedure) {
            case RPC_NETWORK_SNMPCOMMUNITY_GET:
                out.push_back("communities");
                break;
            case RPC_NETWORK_SNMPCOMMUNITY_ADD: {
                auto a = c.decode<rpc_network_snmpcommunity_add_1_argument>(
                    (xdrproc_t)xdr_rpc_network_snmpcommunity_add_1_argument);
                // One procedure carries both add and remove: a nonzero arg3 means add, and arg2 is
                // the access mode, so "remove private 1" is arg3 zero, name "private", mode 1.
                out.push_back(std::string(a->arg3 ? "add " : "remove ") + a->arg1 + " " + std::to_string(a->arg2));
                break;
            }
            case RPC_NETWORK_GET_SNMPTRAP:
                out.push_back("traps");
                break;
            case RPC_NETWORK_SNMPTRAP_ADD: {
                auto a =
                    c.decode<rpc_network_snmptrap_add_1_argument>((xdrproc_t)xdr_rpc_network_snmptrap_add_1_argument);
                // The address goes over the wire as a host-order number and is shown through
                // dotted().
                out.push_back(std::string(a->arg3 ? "add trap " : "remove trap ") + a->arg1 + " " + dotted(a->arg2));
                break;
            }
            case RPC_NETWORK_SNMPTRAP_PORT:
                out.push_back("port " + std::to_string(*c.decode<u_int>((xdrproc_t)xdr_u_int)));
                break;
            case RPC_NETWORK_IS_FTP_ENABLED:
                out.push_back("ftp?");
                break;
            case RPC_NETWORK_FTP_ENABLE:
                // The flag prints as 1 or 0, so a PATCH to admin state 1 is recorded as "ftp 1"
                // and state 2 as "ftp 0".
                out.push_back("ftp " + std::to_string(*c.decode<bool_t>((xdrproc_t)xdr_bool)));
                break;
            default:
                out.push_back(std::to_string(c.procedure));
            }
        }
        return out;
    }
    using Calls = std::vector<std::string>;

    // From the `first`-th community add on (1 is the first), `count` of them are refused and
    // change nothing.
    static void refuseCommunityCalls(int first, int count) {
        // The counter lives in shared storage because the lambda captures by copy; every call to
        // the add procedure counts, removes included, since both share it, so (2, 1) lets the
        // first call through, refuses the second and lets the third through again.
        auto seen = std::make_shared<int>(0);
        sim().refuseReply<rpcNetworkResult>(NETWORK_PROG, RPC_NETWORK_SNMPCOMMUNITY_ADD, [=](rpcNetworkResult& r) {
            ++*seen;
            // Returning false leaves the daemon's own reply in place; returning true sends
            // NETWORK_ERROR instead.
            if (*seen < first || *seen >= first + count) return false;
            r = NETWORK_ERROR;
            return true;
        });
    }
};

// ---- communities ------------------------------------------------------------------------

TEST_F(SnmpTest, CommunitiesAreListedInSlotOrderAndReadByExactName) {
    const Reply both = communities({community("public", 1), community("private", 2)});
    EXPECT_EQ(get(kCommunities), both);
    EXPECT_EQ(get(kCommunity), both);
    EXPECT_EQ(get(kCommunity + "=private"), communities({community("private", 2)}));
    // The key is matched case-sensitively: "Private" names no community although "private" exists.
    EXPECT_EQ(get(kCommunity + "=Private"), communityError(400, 320, 0, "Community does not exist. 'Community name'"));
    EXPECT_EQ(get(kCommunity + "=private/agentSnmpCommunityAccessMode"),
              communities({R"({"agentSnmpCommunityAccessMode":2})"}));
    EXPECT_EQ(get(kCommunity + "?fields=agentSnmpCommunityName"),
              communities({R"({"agentSnmpCommunityName":"public"})", R"({"agentSnmpCommunityName":"private"})"}));
    EXPECT_EQ(get(kCommunity + "=public?fields=agentSnmpCommunityAccessMode"),
              communities({R"({"agentSnmpCommunityAccessMode":1})"}));
    // A depth filter is refused, yet the table was still read for it, as the count of eight reads
    // below shows.
    EXPECT_EQ(get(kCommunity + "?depth=1"), communityError(500, 13, 0, "Invalid HTTP URL query filter"));
    // Eight reads for eight GETs: each GET above, the refused one included, reads the whole table
    // once and filters it afterwards.
    EXPECT_EQ(calls(), Calls(8, "communities"));

    // A slot's name is read up to the slot's end, never past it; free slots are left out.
    const std::string full(40, 'n');
    {
        auto lock = sim().lock();
        // Every slot is emptied so that slot 5 is the only one listed.
        for (auto& slot : network().snmpCommunities) slot = {};
        network().snmpCommunities[5] = {full, 1};
    }
    // The 40-character name comes back cut to its first 32 characters, the width a slot's name
    // takes.
    EXPECT_EQ(get(kCommunities), communities({community(full.substr(0, 32), 1)}));
    {
        auto lock = sim().lock();
        network().snmpCommunities[5] = {};
    }
    EXPECT_EQ(get(kCommunities), communities({}));
    // An empty table with a filter naming no known leaf still answers with an empty list, not an
    // error.
    EXPECT_EQ(get(kCommunity + "?fields=x"), communities({}));
}

TEST_F(SnmpTest, CommunityPostAddsRemovesAndAddsWithTheModeOfTheBody) {
    // With no body the mode is 1; a POST always runs add, remove, add in that order, all with the
    // same name and mode.
    EXPECT_EQ(request("POST", kCommunity + "=monitoring"), kDone);
    EXPECT_EQ(calls(), (Calls{"add monitoring 1", "remove monitoring 1", "add monitoring 1"}));
    sim().clearCalls();
    EXPECT_EQ(request("POST", kCommunity + "=nms", R"({"agentSnmpCommunityAccessMode":2})"), kDone);
    // A body naming only the community, when it matches the key, still leaves the mode at 1.
    EXPECT_EQ(request("POST", kCommunity + "=nms2", R"({"agentSnmpCommunityName":"nms2"})"), kDone);
    EXPECT_EQ(calls(), (Calls{"add nms 2", "remove nms 2", "add nms 2", "add nms2 1", "remove nms2 1", "add nms2 1"}));
    // The first free slots, in order.
    EXPECT_EQ(get(kCommunities), communities({community("public", 1), community("monitoring", 1),
                                              community("private", 2), community("nms", 2), community("nms2", 1)}));

    // Whether a name may be added twice is the daemon's answer.
    sim().clearCalls();
    // The daemon refuses the first add, and nothing is sent after it: no remove and no second add.
    EXPECT_EQ(request("POST", kCommunity + "=public"),
              communityError(400, 322, 1, "Error creating community name. 'SNMP community public'"));
    EXPECT_EQ(calls(), (Calls{"add public 1"}));
}

// The daemon's 32-bit mode is passed on unchanged both ways: a negative one reads back as sent.
TEST_F(SnmpTest, CommunityAccessModeReadsBackAsWritten) {
    // Each case writes a mode and reads it straight back; the first creates "nms" with POST, the
    // rest change "private" with PATCH.
    const struct {
        const char* method;
        const char* name;
        int mode;
    } cases[] = {
        {"POST", "nms", -1},
        {"PATCH", "private", -1},
        {"PATCH", "private", -2147483647 - 1},
        {"PATCH", "private", 2147483647},
        {"PATCH", "private", 0},
    };
    for (const auto& c : cases) {
        const std::string body = R"({"agentSnmpCommunityAccessMode":)" + std::to_string(c.mode) + "}";
        EXPECT_EQ(request(c.method, kCommunity + "=" + c.name, body), kDone) << c.method << " " << c.mode;
        EXPECT_EQ(get(kCommunity + "=" + c.name), communities({community(c.name, c.mode)})) << c.method << " " << c.mode;
    }
}

TEST_F(SnmpTest, CommunityPatchRemovesAndAddsWithWhatTheBodyLeavesAsItWas) {
    // A PATCH reads the table first, then removes and adds; the remove already carries the mode
    // from the body (1), not the stored 2.
    EXPECT_EQ(request("PATCH", kCommunity + "=private", R"({"agentSnmpCommunityAccessMode":1})"), kDone);
    EXPECT_EQ(calls(), (Calls{"communities", "remove private 1", "add private 1"}));
    sim().clearCalls();
    // With no body, or an empty object, the stored mode is kept, which by now is 1 from the PATCH
    // above.
    EXPECT_EQ(request("PATCH", kCommunity + "=private"), kDone);
    EXPECT_EQ(request("PATCH", kCommunity + "=private", "{}"), kDone);
    EXPECT_EQ(calls(), (Calls{"communities", "remove private 1", "add private 1", "communities", "remove private 1",
                              "add private 1"}));
    EXPECT_EQ(get(kCommunities), communities({community("public", 1), community("private", 1)}));

    sim().clearCalls();
    // A name the table does not hold stops after the read, with nothing sent to change it.
    EXPECT_EQ(request("PATCH", kCommunity + "=nosuch", R"({"agentSnmpCommunityAccessMode":2})"),
              communityError(400, 320, 0, "Community does not exist. 'Community name'"));
    EXPECT_EQ(calls(), (Calls{"communities"}));
}

TEST_F(SnmpTest, CommunityWritesRefusedBeforeAnyChange) {
    const std::string longKey(40, 'k');
    const Reply tooLong = communityError(500, 27, 0, "LOGGING - JSON parsing: string too long 'Community name'");
    const Reply mismatch = communityError(409, 43, 0, "Different profile name 'agentSnmpCommunityName'");
    const struct {
        const char* method;
        std::string path;
        const char* body;
        Reply reply;
    } cases[] = {
        {"POST", kCommunity + "=" + longKey, "", tooLong},
        {"PATCH", kCommunity + "=" + longKey, "", tooLong},
        {"DELETE", kCommunity + "=" + longKey, "", tooLong},
        {"POST", kCommunity + "=" + longKey.substr(0, 32), "", tooLong},
        {"POST", kCommunity + "=nms", R"({"agentSnmpCommunityAccessMode":"2"})",
         communityError(500, 24, 0, "LOGGING - JSON parsing: invalid data type (long) in 'Access Mode'")},
        {"POST", kCommunity + "=nms", R"({"agentSnmpCommunityAccessMode":4294967297})",
         communityError(500, 32, 0, "LOGGING - JSON parsing: value is out of range! 'Access Mode'")},
        {"POST", kCommunity + "=nms", R"({"agentSnmpCommunityName":"other"})", mismatch},
        {"PATCH", kCommunity + "=private", R"({"agentSnmpCommunityName":"public"})", mismatch},
        {"PATCH", kCommunity + "=private", R"({"agentSnmpCommunityName":1})",
         communityError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'Name'")},
        {"PATCH", kCommunity + "=private", "[1]", communityError(500, 21, 0, "JSON - parsing error")},
        {"POST", kCommunities, "", communityError(404, 41, 0, "Missing profile name")},
        {"PATCH", kCommunity, R"({"agentSnmpCommunityName":"private"})",
         communityError(404, 41, 0, "Missing profile name")},
        {"DELETE", kCommunities, "", communityError(400, 280, 0, "Error: Missing filter name.")},
        {"DELETE", kCommunities, R"({"agentSnmpCommunityName":"private"})",
         communityError(500, 21, 0, "JSON - parsing error 'agentSnmpCommunityConfigEntry'")},
        {"DELETE", kCommunity + "=private", R"({"agentSnmpCommunityName":"public"})", mismatch},
        {"PUT", kCommunity + "=private", "", communityError(501, 12, 0, "HTTP method not supported")},
        {"DELETE", kCommunity + "=private/agentSnmpCommunityAccessMode", "",
         error(501, 12, 0, "SNMP Community Config: HTTP method not supported 'agentSnmpCommunityAccessMode'; ")},
        {"DELETE", kCommunity + "=private//agentSnmpCommunityAccessMode", "", error(400, 14, 0, "HX Main: URL has invalid file path; ")},
        {"DELETE", kCommunity + "=private//", "", error(400, 14, 0, "HX Main: URL has invalid file path; ")},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body;
        // Each case may read the table any number of times, but any other call, an add or remove
        // above all, fails the check.
        for (const auto& call : calls()) EXPECT_EQ(call, "communities") << c.method << " " << c.path << " " << c.body;
    }
    // After every refused case the seeded table stands as it was.
    EXPECT_EQ(get(kCommunities), communities({community("public", 1), community("private", 2)}));
}

TEST_F(SnmpTest, CommunityDeleteSendsTheRemoveWithoutReadingFirst) {
    // A DELETE sends the remove, always with mode 1, without reading the table first; an unknown
    // name is refused by the daemon, so its reply carries code 321 with flag 1.
    EXPECT_EQ(request("DELETE", kCommunity + "=private"), kDone);
    EXPECT_EQ(request("DELETE", kCommunity + "=nosuch"),
              communityError(400, 321, 1, "Error deleting community name. 'SNMP community nosuch'"));
    EXPECT_EQ(calls(), (Calls{"remove private 1", "remove nosuch 1"}));
    EXPECT_EQ(get(kCommunities), communities({community("public", 1)}));
}

// A refused add after the remove puts the community back as it stood; when that is refused
// too, the reply says so and a level-3 line goes to syslog. Names are in replies, never in syslog.
TEST_F(SnmpTest, RefusedAddRestoresTheCommunityAndNamesStayOutOfSyslog) {
    // The calls are remove (let through), add with the new mode (refused), then add with the old
    // mode 2 (let through), so "private" is back with mode 2.
    refuseCommunityCalls(2, 1);
    EXPECT_EQ(request("PATCH", kCommunity + "=private", R"({"agentSnmpCommunityAccessMode":1})"),
              communityError(400, 325, 1, "Error setting community name. 'SNMP community private'"));
    EXPECT_EQ(calls(), (Calls{"communities", "remove private 1", "add private 1", "add private 2"}));
    EXPECT_EQ(get(kCommunities), communities({community("public", 1), community("private", 2)}));

    sim().clearCalls();
    // This time the restoring add is refused as well, so "private" is gone and the reply gains
    // "previous entry not restored".
    refuseCommunityCalls(2, 2);
    EXPECT_EQ(request("PATCH", kCommunity + "=private", R"({"agentSnmpCommunityAccessMode":1})"),
              error(400, 325, 1,
                    "SNMP Community Config: Error setting community name. 'SNMP community private'; "
                    "previous entry not restored"));
    EXPECT_EQ(calls(), (Calls{"communities", "remove private 1", "add private 1", "add private 2"}));
    EXPECT_EQ(get(kCommunities), communities({community("public", 1)}));

    // Both requests below fail because the daemon refuses them, each adding one more failure line
    // to syslog.
    sim().clearFaults();
    EXPECT_EQ(request("DELETE", kCommunity + "=s3cretName").status, 400);
    EXPECT_EQ(request("POST", kCommunity + "=public").status, 400);

    // Only the second PATCH logs a restore line, because the first restore succeeded.
    const auto restore = stack->syslog.waitFor("] previous entry not restored: ");
    ASSERT_EQ(restore.size(), 1u);
    EXPECT_EQ(restore[0].level, LOG_ERR);
    // The text before " [" is cut off; from there on the line names the label and the code pair
    // 325,1, and the community appears only as 'SNMP community', without its name.
    EXPECT_EQ(restore[0].text.substr(restore[0].text.find(" [")),
              " [SNMP Community Config] previous entry not restored: 325,1: "
              "SNMP Community Config: Error setting community name. 'SNMP community'");
    // Waiting for the last failure's line means every earlier line is in syslog before the loop
    // checks them all.
    ASSERT_EQ(stack->syslog.waitFor("Error creating community name.").size(), 1u);
    std::vector<std::string> failures;
    // Every line is searched for each of the three names used above, and the lines tagged with the
    // community label are kept in order.
    for (const auto& line : stack->syslog.lines()) {
        if (line.text.find(" [SNMP Community Config] ") != std::string::npos) failures.push_back(line.text);
        for (const char* name : {"private", "s3cretName", "public"})
            EXPECT_EQ(line.text.find(name), std::string::npos) << line.text;
    }
    // Five tagged lines in order: the first PATCH, the restore line, the second PATCH, the refused
    // delete and the refused duplicate add, each with the name replaced by the bare 'SNMP
    // community'.
    EXPECT_EQ(failures,
              (std::vector<std::string>{
                  "HALDIX: 400,325,1: [SNMP Community Config] SNMP Community Config: Error setting community name. "
                  "'SNMP community'; ",
                  restore[0].text,
                  "HALDIX: 400,325,1: [SNMP Community Config] SNMP Community Config: Error setting community name. "
                  "'SNMP community'; previous entry not restored",
                  "HALDIX: 400,321,1: [SNMP Community Config] SNMP Community Config: Error deleting community name. "
                  "'SNMP community'; ",
                  "HALDIX: 400,322,1: [SNMP Community Config] SNMP Community Config: Error creating community name. "
                  "'SNMP community'; ",
              }));
}

// ---- trap receivers ---------------------------------------------------------------------

TEST_F(SnmpTest, TrapReceiversAreListedInSlotOrderAndSelectedByBothKeyParts) {
    const Reply both = receivers({receiver("public", "10.0.0.5"), receiver("nms-traps", "192.168.1.9")});
    EXPECT_EQ(get(kReceivers), both);
    EXPECT_EQ(get(kReceiver), both);
    const Reply one = receivers({receiver("nms-traps", "192.168.1.9")});
    // A receiver is selected by both key parts, community then address, joined by a comma.
    EXPECT_EQ(get(kReceiver + "=nms-traps,192.168.1.9"), one);
    EXPECT_EQ(get(kReceiver + "=nms-traps,192.168.1.9?fields=agentSnmpTrapReceiverVersion"),
              receivers({R"({"agentSnmpTrapReceiverVersion":2})"}));
    EXPECT_EQ(get(kReceiver + "=public,10.0.0.5/agentSnmpTrapReceiverIPAddress"),
              receivers({R"({"agentSnmpTrapReceiverIPAddress":"10.0.0.5"})"}));
    const Reply none = receiverError(400, 323, 0, "Trap does not exist. 'Trap name'");
    // Each key matches one part of a held receiver but not both, or differs only in case, and each
    // is refused with and without a fields filter.
    for (const char* key : {"public,192.168.1.9", "nms-traps,10.0.0.5", "Public,10.0.0.5"}) {
        EXPECT_EQ(get(kReceiver + "=" + key), none) << key;
        EXPECT_EQ(get(kReceiver + "=" + key + "?fields=agentSnmpTrapReceiverVersion"), none) << key;
    }
    // An octet above 255 is refused before the table is read.
    EXPECT_EQ(get(kReceiver + "=public,10.0.0.256"), receiverError(400, 340, 0, "Invalid value. 'IP address'"));
    // Eleven reads: the five GETs before the loop and the six in it; the bad address adds none.
    EXPECT_EQ(calls(), Calls(11, "traps"));

    {
        auto lock = sim().lock();
        // With every slot emptied, the table lists as an empty list.
        for (auto& slot : network().trapReceivers) slot = {};
    }
    EXPECT_EQ(get(kReceivers), receivers({}));
}

TEST_F(SnmpTest, TrapReceiverWrites) {
    // A POST sends the add at once, with no read first; the body may repeat both key parts.
    EXPECT_EQ(request("POST", kReceiver + "=mgr,10.1.2.3"), kDone);
    EXPECT_EQ(request("POST", kReceiver + "=mgr,10.1.2.4",
                      R"({"agentSnmpTrapReceiverCommunityName":"mgr","agentSnmpTrapReceiverIPAddress":"10.1.2.4"})"),
              kDone);
    // A held receiver: only the read; nothing to change.
    EXPECT_EQ(request("PATCH", kReceiver + "=public,10.0.0.5", R"({"agentSnmpTrapReceiverCommunityName":"public"})"),
              kDone);
    EXPECT_EQ(request("DELETE", kReceiver + "=nms-traps,192.168.1.9"), kDone);
    // The two "mgr" receivers take free slots 1 and 2 before the delete frees slot 3, giving the
    // listing order below.
    EXPECT_EQ(calls(), (Calls{"add trap mgr 10.1.2.3", "add trap mgr 10.1.2.4", "traps",
                              "remove trap nms-traps 192.168.1.9"}));
    EXPECT_EQ(get(kReceivers), receivers({receiver("public", "10.0.0.5"), receiver("mgr", "10.1.2.3"),
                                          receiver("mgr", "10.1.2.4")}));

    // The community goes whole, up to what a slot holds.
    sim().clearCalls();
    const std::string longest(99, 't');
    // A 99-character community is passed to the daemon whole; 100 characters is refused as too
    // long in the next test.
    EXPECT_EQ(request("POST", kReceiver + "=" + longest + ",10.1.2.5"), kDone);
    EXPECT_EQ(calls(), (Calls{"add trap " + longest + " 10.1.2.5"}));

    // The daemon's refusals: a receiver it holds, address 0, one it does not hold.
    sim().clearCalls();
    // Each of these reaches the daemon, which refuses it; the messages say "community name"
    // although the label is 'SNMP Trap'.
    EXPECT_EQ(request("POST", kReceiver + "=public,10.0.0.5"),
              receiverError(400, 322, 1, "Error creating community name. 'SNMP Trap'"));
    EXPECT_EQ(request("POST", kReceiver + "=public,0.0.0.0"),
              receiverError(400, 322, 1, "Error creating community name. 'SNMP Trap'"));
    EXPECT_EQ(request("DELETE", kReceiver + "=public,10.0.0.6"),
              receiverError(400, 321, 1, "Error deleting community name. 'SNMP Trap'"));
    EXPECT_EQ(calls(), (Calls{"add trap public 10.0.0.5", "add trap public 0.0.0.0", "remove trap public 10.0.0.6"}));
}

TEST_F(SnmpTest, TrapReceiverWritesRefusedBeforeAnyChange) {
    const Reply badAddress = receiverError(400, 340, 0, "Invalid value. 'IP address'");
    const Reply mismatchName =
        receiverError(409, 43, 0, "Different profile name 'agentSnmpTrapReceiverCommunityName'");
    const std::string longName(100, 'c');
    const struct {
        const char* method;
        std::string path;
        const char* body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"POST", kReceivers, "", badAddress, {}},
        {"PATCH", kReceiver, "", badAddress, {}},
        {"DELETE", kReceiver, "", badAddress, {}},
        {"POST", kReceiver + "=mgr,10.1.2.256", "", badAddress, {}},
        {"PATCH", kReceiver + "=mgr,1.2.3.04", "", badAddress, {}},
        {"DELETE", kReceiver + "=mgr,300.1.2.3", "", badAddress, {}},
        // A DELETE body may only repeat the URL's receiver.
        {"DELETE", kReceiver + "=public,10.0.0.5", R"({"agentSnmpTrapReceiverCommunityName":"mgr"})", mismatchName, {}},
        {"DELETE", kReceiver + "=public,10.0.0.5", R"({"agentSnmpTrapReceiverIPAddress":"10.0.0.6"})",
         receiverError(409, 43, 0, "Different profile name 'agentSnmpTrapReceiverIPAddress'"), {}},
        {"POST", kReceiver + "=" + longName + ",10.1.2.3", "",
         receiverError(500, 27, 0, "LOGGING - JSON parsing: string too long 'Trap name'"), {}},
        {"POST", kReceiver + "=mgr,10.1.2.3", "{", receiverError(500, 21, 0, "JSON - parsing error"), {}},
        {"POST", kReceiver + "=mgr,10.1.2.3", R"({"agentSnmpTrapReceiverCommunityName":"public"})", mismatchName, {}},
        {"POST", kReceiver + "=mgr,10.1.2.3", R"({"agentSnmpTrapReceiverIPAddress":"10.1.2.9"})",
         receiverError(409, 43, 0, "Different profile name 'agentSnmpTrapReceiverIPAddress'"), {}},
        {"PATCH", kReceiver + "=public,10.0.0.5", R"({"agentSnmpTrapReceiverCommunityName":"mgr"})", mismatchName,
         {"traps"}},
        {"PATCH", kReceiver + "=mgr,10.0.0.5", "", receiverError(400, 323, 0, "Trap does not exist. 'Trap name'"),
         {"traps"}},
        {"PATCH", kReceiver + "=public,10.0.0.5", "x", receiverError(500, 21, 0, "JSON - parsing error"), {"traps"}},
        {"PUT", kReceiver + "=public,10.0.0.5", "", receiverError(501, 12, 0, "HTTP method not supported"), {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.path << " " << c.body;
    }
    // A key the level takes only in part names no receiver to write.
    EXPECT_EQ(request("DELETE", kReceiver + "=public,10.0.0.5.7"),
              error(500, 17, 0, "agentSnmpTrapReceiverConfigTable: Invalid HTTP URL parameter; "));
}

// ---- trap port ----------------------------------------------------------------------------

TEST_F(SnmpTest, TrapPortIsReadOncePerQueryToken) {
    const Reply port = container("msanSnmpGlobal", R"("msanSnmpTrapRecvUdpPort":162)");
    EXPECT_EQ(get(kSnmp), port);
    // The leaf can be named after "/" or "="; each of these four GETs reads the port once.
    EXPECT_EQ(get(kSnmp + "/msanSnmpTrapRecvUdpPort"), port);
    EXPECT_EQ(get(kSnmp + "=msanSnmpTrapRecvUdpPort"), port);
    // An unknown leaf answers with an empty container, but the port is still read.
    EXPECT_EQ(get(kSnmp + "/1162"), container("msanSnmpGlobal", ""));
    EXPECT_EQ(calls(), Calls(4, "traps"));

    sim().clearCalls();
    EXPECT_EQ(get(kSnmp + "?fields=msanSnmpTrapRecvUdpPort"), port);
    // With a fields filter the port is read twice, once more than for a plain GET.
    EXPECT_EQ(calls(), Calls(2, "traps"));
    sim().clearCalls();
    // A depth filter is refused before any read.
    EXPECT_EQ(get(kSnmp + "?depth=1"), error(500, 13, 0, "SNMP Global: Invalid HTTP URL query filter; "));
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(SnmpTest, TrapPortPatchTakesThePortFromTheUrlOrTheBody) {
    const struct {
        std::string path;
        const char* body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kSnmp + "=1162", "", kDone, {"traps", "port 1162"}},
        {kSnmp + "/2162", R"({"msanSnmpTrapRecvUdpPort":9})", kDone, {"traps", "port 2162"}},
        {kSnmp + "/msanSnmpTrapRecvUdpPort", R"({"msanSnmpTrapRecvUdpPort":3162})", kDone, {"traps", "port 3162"}},
        // A trailing "/" after the leaf keeps its reading; after a port it is no port.
        {kSnmp + "/msanSnmpTrapRecvUdpPort/", R"({"msanSnmpTrapRecvUdpPort":5162})", kDone, {"traps", "port 5162"}},
        {kSnmp + "/2162/", "", error(500, 17, 0, "SNMP Global: Invalid HTTP URL parameter 'SNMP Port'; "), {"traps"}},
        {kSnmp + "=2162/", "", error(500, 17, 0, "SNMP Global: Invalid HTTP URL parameter 'SNMP Port'; "), {"traps"}},
        {kSnmp, R"({"msanSnmpTrapRecvUdpPort":4162})", kDone, {"traps", "port 4162"}},
        {kSnmp + "=70000", "", error(400, 161, 1, "SNMP Global: Error: Setting value. 'SNMP Port'; "),
         {"traps", "port 70000"}},
        {kSnmp, "", error(400, 163, 0, "SNMP Global: Error: Invalid value. 'SNMP Port'; "), {"traps"}},
        {kSnmp + "/msanSnmpTrapRecvUdpPort", "{}",
         error(400, 163, 0, "SNMP Global: Error: Invalid value. 'SNMP Port'; "), {"traps"}},
        {kSnmp + "=16x", "", error(500, 17, 0, "SNMP Global: Invalid HTTP URL parameter 'SNMP Port'; "), {"traps"}},
        {kSnmp + "=-1", "",
         error(500, 32, 0, "SNMP Global: LOGGING - JSON parsing: value is out of range! 'SNMP Port'; "), {"traps"}},
        {kSnmp + "=4294967296", "",
         error(500, 32, 0, "SNMP Global: LOGGING - JSON parsing: value is out of range! 'SNMP Port'; "), {"traps"}},
        {kSnmp, R"({"msanSnmpTrapRecvUdpPort":"162"})",
         error(500, 25, 0, "SNMP Global: LOGGING - JSON parsing: invalid data type (unsigned int) in 'SNMP Port'; "),
         {"traps"}},
        {kSnmp, R"({"msanSnmpTrapRecvUdpPort":-1})",
         error(500, 32, 0, "SNMP Global: LOGGING - JSON parsing: value is out of range! 'SNMP Port'; "), {"traps"}},
        {kSnmp + "=162", "{", error(500, 21, 0, "SNMP Global: JSON - parsing error; "), {"traps"}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // 4162 was the last port the daemon accepted; every later case failed.
    EXPECT_EQ(get(kSnmp), container("msanSnmpGlobal", R"("msanSnmpTrapRecvUdpPort":4162)"));
    // POST is not a method this container takes.
    EXPECT_EQ(request("POST", kSnmp + "=162"), error(501, 12, 0, "SNMP Global: HTTP method not supported; "));
}

TEST_F(SnmpTest, TrapPortWithoutItsReadSendsNothing) {
    // When the read fails, the PATCH ends there with the RPC error, and the port is never sent.
    sim().failCall(NETWORK_PROG, RPC_NETWORK_GET_SNMPTRAP);
    EXPECT_EQ(request("PATCH", kSnmp + "=1162"),
              error(500, 30, 0, "BLL Network: RPC call not successful 'SNTM get snmptrap'; "));
    EXPECT_EQ(calls(), (Calls{"traps"}));
    sim().clearFaults();
    EXPECT_EQ(get(kSnmp), container("msanSnmpGlobal", R"("msanSnmpTrapRecvUdpPort":162)"));
}

// ---- FTP server ---------------------------------------------------------------------------

TEST_F(SnmpTest, FtpServerStateIsTheDaemonsAnswerInverted) {
    // The daemon reports FTP as disabled after reset, which reads back as admin state 2; enabled
    // reads back as 1.
    EXPECT_EQ(get(kFtp), container("msanFtpServerGlobal", R"("msanFtpServerAdminState":2)"));
    {
        auto lock = sim().lock();
        network().ftpEnabled = true;
    }
    EXPECT_EQ(get(kFtp), container("msanFtpServerGlobal", R"("msanFtpServerAdminState":1)"));
    EXPECT_EQ(get(kFtp + "/msanFtpServerAdminState"),
              container("msanFtpServerGlobal", R"("msanFtpServerAdminState":1)"));
    // An unknown leaf answers with an empty container, but FTP state is still read for it.
    EXPECT_EQ(get(kFtp + "/colour"), container("msanFtpServerGlobal", ""));
    EXPECT_EQ(calls(), Calls(4, "ftp?"));
}

TEST_F(SnmpTest, FtpServerPatch) {
    const std::string member = "msanFtpServerAdminState";
    const struct {
        std::string method;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"PATCH", "{\"" + member + "\":1}", kDone, {"ftp?", "ftp 1"}},
        {"PATCH", "{\"" + member + "\":2}", kDone, {"ftp?", "ftp 0"}},
        {"PATCH", "{\"" + member + "\":3}",
         error(500, 21, 0, "FTP Server Global: JSON - parsing error 'FTP Server Admin State'; "), {"ftp?"}},
        {"PATCH", "{\"" + member + "\":\"1\"}",
         error(500, 24, 0,
               "FTP Server Global: LOGGING - JSON parsing: invalid data type (long) in 'FTP Server Admin State'; "),
         {"ftp?"}},
        {"PATCH", "", kDone, {}},
        {"PATCH", "{}", kDone, {"ftp?"}},
        {"POST", "{\"" + member + "\":1}", error(501, 12, 0, "FTP Server Global: HTTP method not supported; "), {}},
        {"DELETE", "", error(501, 12, 0, "FTP Server Global: HTTP method not supported; "), {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request(c.method, kFtp, c.body), c.reply) << c.method << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.body;
    }
    {
        auto lock = sim().lock();
        // The last accepted PATCH set state 2, so FTP ends disabled.
        EXPECT_FALSE(network().ftpEnabled);
    }

    // Without the read, a body is not even parsed; nothing is sent.
    sim().failCall(NETWORK_PROG, RPC_NETWORK_IS_FTP_ENABLED);
    sim().clearCalls();
    // The read failure is what the reply reports, even though "{" would not parse.
    EXPECT_EQ(request("PATCH", kFtp, "{"),
              error(500, 30, 0, "FTP Server Global: RPC call not successful 'FTP Server Admin State'; "));
    EXPECT_EQ(calls(), (Calls{"ftp?"}));
}

}  // namespace
