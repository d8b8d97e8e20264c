// The multicast access list tables of VELMARON-MSAN-MIB end to end, against the stand-in IGMP
// and interface daemons: what each request answers, which daemon calls it made with what, and
// what the IGMP daemon holds afterwards.
#include <syslog.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apache.h"
#include "http.h"
#include "igmp.h"
#include "interface.h"
#include "progs/igmp_state.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::Exchange;
using e2e::error;
using e2e::kDone;
using e2e::kMonitor;
using Calls = std::vector<std::string>;
using nodesim::McastAcl;
using nodesim::McastAclStatus;

const std::string kMib = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
const std::string kAcls = kMib + "msanMulticastAccessListTable";
const std::string kAcl = kAcls + "/msanMulticastAccessListEntry";
const std::string kGroups = kMib + "msanMulticastAccessListGroupTable";
const std::string kGroup = kGroups + "/msanMulticastAccessListGroupEntry";
const std::string kIntfs = kMib + "msanMulticastAccessListIntfTable";
const std::string kIntf = kIntfs + "/msanMulticastAccessListIntfEntry";

// The daemon result that the duplicate-name POST expects, passed as aclError's third argument. The
// unsigned literal has its top bit set, so the cast to int makes it a negative value like the
// other results the tests use, such as -1 and -2.
constexpr int kNameExists = static_cast<int>(0x8000007Cu);

// Packs a dotted quad into one 32-bit value with the first part highest. Parts that sscanf cannot
// read stay 0, and no part is range-checked, so callers pass only well-formed literals, as every
// call in the tests does.
unsigned address(const std::string& dotted) {
    unsigned a = 0, b = 0, c = 0, d = 0;
    std::sscanf(dotted.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d);
    return a << 24 | b << 16 | c << 8 | d;
}
std::string dotted(unsigned a) {
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 255) + "." + std::to_string((a >> 8) & 255) +
           "." + std::to_string(a & 255);
}

// Every expected table reply comes from e2e::mibTable with this module's name. The helpers below
// differ only in the table and entry names, and they take their entries as ready JSON text.
Reply table(const std::string& name, const std::string& entry, const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", name, entry, entries);
}
Reply acls(const std::vector<std::string>& entries) {
    return table("msanMulticastAccessListTable", "msanMulticastAccessListEntry", entries);
}
// The entry's one key leaf. The name is inserted as it stands, which the tests' names allow since
// none of them needs escaping.
std::string acl(const std::string& name) { return R"({"msanMulticastAccessListName":")" + name + R"("})"; }
Reply groups(const std::vector<std::string>& entries) {
    return table("msanMulticastAccessListGroupTable", "msanMulticastAccessListGroupEntry", entries);
}
std::string group(const std::string& name, int vlan, const std::string& address) {
    return R"({"msanMulticastAccessListName":")" + name + R"(","dot1qVlanIndex":)" + std::to_string(vlan) +
           R"(,"msanMulticastAccessListGroupIpAddr":")" + address + R"("})";
}
Reply attachments(const std::vector<std::string>& entries) {
    return table("msanMulticastAccessListIntfTable", "msanMulticastAccessListIntfEntry", entries);
}
// The mode is a JSON number. Replies show a daemon action of 0 as mode 1 and an action of 1 as
// mode 2, and the attach calls pass the mode minus one as the action.
std::string attachment(const std::string& intf, const std::string& name, int mode) {
    return R"({"intfName":")" + intf + R"(","msanMulticastAccessListName":")" + name +
           R"(","msanMulticastAccessListIntfMode":)" + std::to_string(mode) + "}";
}
// Each table's refusal builder, made from its display name and the "; " separator. Tests call it
// as (HTTP status, error code, daemon result, text). The daemon result is whatever the daemon or
// an onReply hook returned, such as -5.
const e2e::Refusal aclError{"Multicast Access List", "; "};
const e2e::Refusal groupError{"Multicast ACL Group", "; "};
const e2e::Refusal intfError{"Multicast ACL Intf", "; "};

// The IGMP daemon of every test: "iptv" with three groups in VLAN 100 and one in VLAN 200,
// "radio" without groups, "spare"; "iptv" and "radio" attached to the first ONU with action 0,
// "iptv" to the third with action 1; an interface record of the second ONU without ACLs.
struct Ids {
    // Numeric ids of gpon0/1/1, gpon0/1/2 and gpon0/2/1. Daemon calls and held() name interfaces
    // by these ids, not by name.
    unsigned onu1, onu2, onu3;
};

// Each test runs against a freshly reset simulator and issues requests through the suite's
// request() and get(). Afterwards calls() shows what reached the daemons and held() shows what the
// IGMP state keeps.
class McastAclTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // Builds the state described above before each test, then logs in. It clears syslog last, so
    // that in each test waitFor sees only the lines written by that test's own requests.
    void SetUp() override {
        {
            // The lock is held across the reset and every write. The simulator's service thread
            // takes the same lock to answer calls, so it never reads a half-built state.
            auto lock = sim().lock();
            sim().reset();
            // Looked up after the reset, so the ids belong to the node as it now stands.
            ids = {id("gpon0/1/1"), id("gpon0/1/2"), id("gpon0/2/1")};
            auto& d = igmp();
            // Each range is {VLAN, first, last}. iptv's VLAN 100 range spans three addresses and
            // lists as three groups; its VLAN 200 range lists as one.
            d.acls = std::vector<McastAcl>{
                {"iptv", {{100, address("232.1.1.1"), address("232.1.1.3")}, {200, address("232.2.2.2"), address("232.2.2.2")}}},
                {"radio", {}},
                {"spare", {}},
            };
            // Interface records in order, each holding {ACL, action} pairs. The second ONU's
            // record is empty, so look-ups never need to name it.
            d.statuses = std::vector<McastAclStatus>{
                {ids.onu1, {{"iptv", 0}, {"radio", 0}}},
                {ids.onu2, {}},
                {ids.onu3, {{"iptv", 1}}},
            };
        }
        // Runs outside the lock. It drops any onReply or failCall hooks left by an earlier test,
        // because several tests install hooks and do not always remove them.
        sim().clearFaults();
        logIn(kAcl + "=spare");
        stack->syslog.clear();
    }

    // Callers must hold sim().lock() around every read or write of this state, as each use in the
    // tests does.
    static nodesim::Igmp& igmp() { return sim().state<nodesim::Igmp>(); }
    // The node's numeric id for the named interface, which is the form the daemons' calls carry.
    static unsigned id(const std::string& name) { return sim().node().interfaceByName(name)->id; }

    // The IGMP and interface daemons' calls, in order, with their arguments.
    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls()) {
            // In the interface program, the id get carries a name and the name get carries a
            // numeric id. They print as "id gpon0/1/2" and "name <id>".
            if (c.program == INTERFACE_PROG && c.procedure == RPC_INTERFACE_ID_GET) {
                out.push_back("id " + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)));
            } else if (c.program == INTERFACE_PROG && c.procedure == RPC_INTERFACE_NAME_GET) {
                out.push_back("name " + std::to_string(*c.decode<u_int>((xdrproc_t)xdr_u_int)));
            } else if (c.program != IGMP_PROG) {
                continue;
            } else if (c.procedure == RPC_IGMP_ACL_GET_ALL_ACL) {
                out.push_back("acls");
            } else if (c.procedure == RPC_IGMP_ACL_GET_ALL_ACL_STATUSES) {
                out.push_back("statuses");
            } else if (c.procedure == RPC_IGMP_ACL_ADD || c.procedure == RPC_IGMP_ACL_DEL ||
                       c.procedure == RPC_IGMP_ACL_RANGE_DEL_ALL) {
                // ADD, DEL and RANGE_DEL_ALL each carry only the ACL name. The name is quoted, so
                // a keyless delete shows as "del ''".
                const char* verb = c.procedure == RPC_IGMP_ACL_ADD ? "add '" : c.procedure == RPC_IGMP_ACL_DEL ? "del '" : "del all '";
                out.push_back(verb + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)) + "'");
            } else if (c.procedure == RPC_IGMP_ACL_RANGE_ADD || c.procedure == RPC_IGMP_ACL_RANGE_DEL) {
                auto a = c.decode<rpc_igmp_acl_range_add_1_argument>((xdrproc_t)xdr_rpc_igmp_acl_range_add_1_argument);
                out.push_back(std::string(c.procedure == RPC_IGMP_ACL_RANGE_ADD ? "range+ " : "range- ") + a->arg1 + " " +
                              std::to_string(a->arg2) + " " + dotted(a->arg3) + "-" + dotted(a->arg4));
            } else if (c.procedure == RPC_IGMP_ACL_ATTACH) {
                // The argument fields are interface id, ACL name and action. Example: a POST with
                // mode 2 on gpon0/1/2 shows as "attach <onu2> spare 1".
                auto a = c.decode<rpc_igmp_acl_attach_1_argument>((xdrproc_t)xdr_rpc_igmp_acl_attach_1_argument);
                out.push_back("attach " + std::to_string(a->arg1) + " " + a->arg2 + " " + std::to_string(a->arg3));
            } else if (c.procedure == RPC_IGMP_ACL_DETACH) {
                auto a = c.decode<rpc_igmp_acl_detach_1_argument>((xdrproc_t)xdr_rpc_igmp_acl_detach_1_argument);
                out.push_back("detach " + std::to_string(a->arg1) + " " + a->arg2);
            } else {
                // An IGMP procedure not handled above appears by number, so an unexpected call
                // still makes a comparison fail.
                out.push_back("procedure " + std::to_string(c.procedure));
            }
        }
        return out;
    }

    // What the daemon holds: each ACL with its ranges, and each interface's attachments.
    static std::vector<std::string> held() {
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const McastAcl& a : igmp().acls) {
            std::string line = a.name + ":";
            for (const auto& r : a.ranges) line += " " + std::to_string(r.vlan) + "/" + dotted(r.first) + "-" + dotted(r.last);
            out.push_back(line);
        }
        for (const McastAclStatus& s : igmp().statuses) {
            std::string line = "intf " + std::to_string(s.intfId) + ":";
            for (const auto& a : s.acls) line += " " + a.acl + "/" + std::to_string(a.action);
            out.push_back(line);
        }
        return out;
    }

    // Static, so the capture-less reply hook in the PATCH test can read ids.onu1.
    static inline Ids ids{};
};

// ---- the ACL table ------------------------------------------------------------------------

TEST_F(McastAclTest, AclsAreListedInTheDaemonsOrderAndReadByExactName) {
    // Each read fetches the whole list and selects by key itself. So the table and the entry
    // without a key give the same three entries.
    const Reply all = acls({acl("iptv"), acl("radio"), acl("spare")});
    EXPECT_EQ(get(kAcls), all);
    EXPECT_EQ(get(kAcl), all);
    EXPECT_EQ(get(kAcl + "=radio"), acls({acl("radio")}));
    EXPECT_EQ(get(kAcl + "=radio/msanMulticastAccessListName"), acls({acl("radio")}));
    // An unknown leaf still yields one empty object per entry.
    EXPECT_EQ(get(kAcl + "/colour"), acls({"{}", "{}", "{}"}));
    const Reply missing = aclError(500, 160, 0, "Error: Getting value.");
    // Name matching is case-sensitive: "Radio" misses "radio" and gets the same error as an
    // unknown name.
    EXPECT_EQ(get(kAcl + "=Radio"), missing);
    EXPECT_EQ(get(kAcl + "=nosuch"), missing);
    // A key character outside the key's set ends the key a GET reads.
    EXPECT_EQ(get(kAcl + "=radio!x"), acls({acl("radio")}));
    // With ?fields a read filters instead of refusing. An unknown name then gives an empty table,
    // not the error it gets without the query.
    EXPECT_EQ(get(kAcl + "?fields=msanMulticastAccessListName"), all);
    EXPECT_EQ(get(kAcl + "=radio?fields"), acls({acl("radio")}));
    EXPECT_EQ(get(kAcl + "=nosuch?fields"), acls({}));
    // ?depth=1 is refused only when there are entries. The same query over an empty list, further
    // down, gives an empty table.
    EXPECT_EQ(get(kAcl + "?depth=1"), aclError(500, 13, 0, "Invalid HTTP URL query filter"));
    // Twelve GETs and twelve list calls, with the misses and the refused query included.
    EXPECT_EQ(calls(), Calls(12, "acls"));

    // Names are read up to their field's end; a name with an escaped blank is decoded.
    {
        auto lock = sim().lock();
        // A 32-character name, which is the longest a write accepts, and a name with a blank,
        // which the key carries as %20.
        igmp().acls = std::vector<McastAcl>{{std::string(32, 'n'), {}}, {"tv news", {}}};
    }
    EXPECT_EQ(get(kAcl + "=tv%20news"), acls({acl("tv news")}));
    EXPECT_EQ(get(kAcls), acls({acl(std::string(32, 'n')), acl("tv news")}));
    {
        auto lock = sim().lock();
        igmp().acls = std::vector<McastAcl>{};
    }
    EXPECT_EQ(get(kAcls), acls({}));
    EXPECT_EQ(get(kAcl + "?depth=1"), acls({}));
}

TEST_F(McastAclTest, AclsAreCreatedAndDeletedByTheKeyAlone) {
    // 32 characters are accepted. The write-refusal test shows that 33 are refused before any
    // call.
    const std::string longest(32, 'x');
    // Each case gives a request, the reply it must get and the exact daemon calls it must make.
    // Cases run in order on the same state. Duplicate and in-use refusals reach the daemon, which
    // answers them. A body that differs from the URL, or is not a plain object, is refused with no
    // call. An unsupported method is also refused with no call.
    const struct {
        const char* method;
        std::string path;
        const char* body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"POST", kAcl + "=news", "", kDone, {"add 'news'"}},
        // The body is not read.
        {"POST", kAcl + "=tv%20news", "{not json", kDone, {"add 'tv news'"}},
        {"POST", kAcl + "=" + longest, "", kDone, {"add '" + longest + "'"}},
        {"POST", kAcl + "=radio", "", aclError(409, 173, kNameExists, "Error: ACL already exists."), {"add 'radio'"}},
        {"POST", kAcls, R"({"msanMulticastAccessListName":"x"})", aclError(404, 41, 0, "Missing profile name"), {}},
        // A body may only repeat the URL's name, as the GET shows it.
        {"DELETE", kAcl + "=spare", R"({"msanMulticastAccessListName":"radio"})",
         aclError(409, 43, 0, "Different profile name 'msanMulticastAccessListName'"), {}},
        {"DELETE", kAcl + "=spare", R"({"msanMulticastAccessListName":5})",
         aclError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'msanMulticastAccessListName'"), {}},
        {"DELETE", kAcl + "=spare", "[1]", aclError(500, 21, 0, "JSON - parsing error"), {}},
        {"DELETE", kAcl + "=spare", R"({"msanMulticastAccessListEntry":[{"msanMulticastAccessListName":"spare"}]})",
         aclError(500, 21, 0, "JSON - parsing error 'msanMulticastAccessListEntry'"), {}},
        {"POST", kAcl + "=other", R"({"msanMulticastAccessListEntry":{"msanMulticastAccessListName":"other"}})",
         aclError(500, 21, 0, "JSON - parsing error 'msanMulticastAccessListEntry'"), {}},
        {"DELETE", kAcl + "=spare", "", kDone, {"del 'spare'"}},
        {"DELETE", kAcl + "=iptv", "", aclError(409, 174, -1, "Error: ACL is in use"), {"del 'iptv'"}},
        {"DELETE", kAcl + "=nosuch", "", aclError(404, 170, -2, "Error: Multicast ACL doesn't exist."), {"del 'nosuch'"}},
        {"DELETE", kAcl + "=nosuch", "{}", aclError(404, 170, -2, "Error: Multicast ACL doesn't exist."), {"del 'nosuch'"}},
        {"DELETE", kAcl + "=nosuch", R"({"msanMulticastAccessListName":"nosuch"})",
         aclError(404, 170, -2, "Error: Multicast ACL doesn't exist."), {"del 'nosuch'"}},
        // Without a key the daemon answers for the empty name.
        {"DELETE", kAcl, "", aclError(404, 170, -2, "Error: Multicast ACL doesn't exist."), {"del ''"}},
        {"PATCH", kAcl + "=radio", "{}", aclError(501, 12, 0, "HTTP method not supported"), {}},
        {"PUT", kAcl + "=radio", "", aclError(501, 12, 0, "HTTP method not supported"), {}},
    };
    for (const auto& c : cases) {
        // Calls are cleared for each case, so each case's list holds only its own calls.
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.path;
    }
    // New ACLs follow iptv and radio in the order they were created. spare is gone, iptv stays
    // because the daemon refused it as in use, and no case changed an interface record.
    EXPECT_EQ(held(), (std::vector<std::string>{"iptv: 100/232.1.1.1-232.1.1.3 200/232.2.2.2-232.2.2.2", "radio:",
                                                "news:", "tv news:", longest + ":", "intf " + std::to_string(ids.onu1) +
                                                ": iptv/0 radio/0", "intf " + std::to_string(ids.onu2) + ":",
                                                "intf " + std::to_string(ids.onu3) + ": iptv/1"}));

    // The hook sets the list reply's code to -5. Both the table read and the entry read then carry
    // -5 as the daemon result. The hook stays until the next SetUp clears it.
    sim().onReply<rpcIgmpResultMCastAcl>(IGMP_PROG, RPC_IGMP_ACL_GET_ALL_ACL,
                                         [](rpcIgmpResultMCastAcl& r) { r.code = -5; });
    EXPECT_EQ(get(kAcls), aclError(500, 160, -5, "Error: Getting value."));
    EXPECT_EQ(get(kAcl + "=radio"), aclError(500, 160, -5, "Error: Getting value."));
}

// ---- writes refused before any call, in all three tables -------------------------------------

TEST_F(McastAclTest, WritesWithACutKeyABadEscapeOrAnOverLongNameCallNothing) {
    // One character past the 32-character limit.
    const std::string tooLong(33, 'l');
    // Cut-key refusals start with the table's name rather than its display name, and they carry no
    // daemon result.
    const Reply cutAcl = error(500, 17, 0, "msanMulticastAccessListTable: Invalid HTTP URL parameter; ");
    const Reply cutGroup = error(500, 17, 0, "msanMulticastAccessListGroupTable: Invalid HTTP URL parameter; ");
    const Reply cutIntf = error(500, 17, 0, "msanMulticastAccessListIntfTable: Invalid HTTP URL parameter; ");
    const std::string nameTooLong = "LOGGING - JSON parsing: string too long 'msanMulticastAccessListName'";
    // gpon0/1/1 with its slashes escaped, which is how an interface appears in a key.
    const std::string onu = "gpon0%2F1%2F1";
    // Every case is refused before any write. The reasons are: a character outside the key's set,
    // an address part above 255 or missing, a VLAN of 70000, a name over 32 characters, or a body
    // leaf that differs from the URL's.
    const Exchange cases[] = {
        {"POST", kAcl + "=news!", "", cutAcl},
        {"DELETE", kAcl + "=radio;x", "", cutAcl},
        {"POST", kAcl + "=" + tooLong, "", aclError(500, 27, 0, nameTooLong)},
        {"DELETE", kAcl + "=" + tooLong, "", aclError(500, 27, 0, nameTooLong)},

        {"POST", kGroup + "=iptv,100,232.1.1.9x", "", cutGroup},
        {"DELETE", kGroup + "=iptv,100,232.1.1.1&", "", cutGroup},
        {"POST", kGroup + "=iptv,100,232.1.1.300", "", cutGroup},
        {"DELETE", kGroup + "=iptv,70000,232.1.1.1", "", cutGroup},
        {"DELETE", kGroup + "=iptv,100,232.1.1", "", cutGroup},
        {"POST", kGroup + "=" + tooLong + ",100,232.1.1.9", "", groupError(500, 27, 0, nameTooLong)},
        {"POST", kGroup, group(tooLong, 100, "232.1.1.9"), groupError(500, 27, 0, nameTooLong)},
        {"POST", kGroup + "=iptv", group("radio", 100, "232.1.1.9"),
         groupError(409, 43, 0, "Different profile name 'msanMulticastAccessListName'")},
        {"DELETE", kGroup + "=iptv,100", group("iptv", 200, "232.1.1.1"),
         groupError(409, 43, 0, "Different profile name 'dot1qVlanIndex'")},
        {"POST", kGroup + "=iptv,100,232.1.1.9", group("iptv", 100, "232.1.1.8"),
         groupError(409, 43, 0, "Different profile name 'msanMulticastAccessListGroupIpAddr'")},

        // A third escaped slash is a sub-interface the key does not take.
        {"POST", kIntf + "=" + onu + "%2F1,iptv", R"({"msanMulticastAccessListIntfMode":1})", cutIntf},
        {"PATCH", kIntf + "=" + onu + ",iptv!", R"({"msanMulticastAccessListIntfMode":1})", cutIntf},
        {"POST", kIntf + "=" + onu + "," + tooLong, R"({"msanMulticastAccessListIntfMode":1})",
         intfError(500, 27, 0, nameTooLong)},
        {"DELETE", kIntf + "=" + onu + "," + tooLong, "", intfError(500, 27, 0, nameTooLong)},
        {"POST", kIntf, R"({"intfName":"gpon0/1/1","msanMulticastAccessListName":")" + tooLong + R"("})",
         intfError(500, 27, 0, nameTooLong)},
        {"POST", kIntf + "=" + onu + ",spare", R"({"intfName":"gpon0/1/2","msanMulticastAccessListIntfMode":1})",
         intfError(409, 43, 0, "Different profile name 'intfName'")},
        {"PATCH", kIntf + "=" + onu + ",radio", R"({"msanMulticastAccessListName":"iptv"})",
         intfError(409, 43, 0, "Different profile name 'msanMulticastAccessListName'")},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body;
        // An interface-table request may still read the attachment list and name its interfaces
        // before it refuses. So only those calls are allowed here; no add, delete, id, attach or
        // detach may appear.
        for (const auto& call : calls())
            EXPECT_TRUE(call == "statuses" || call.rfind("name ", 0) == 0)
                << c.method << " " << c.path << " " << c.body << ": " << call;
    }
    // A bad escape does not even reach the module: the web server refuses it.
    for (const std::string& path : {kAcl + "=a%zz", kAcl + "=a%00b", kGroup + "=ip%zz,100,232.1.1.9",
                                    kIntf + "=" + onu + ",ip%zz"}) {
        sim().clearCalls();
        const int status = request("DELETE", path).status;
        EXPECT_TRUE(status == 400 || status == 404) << path << ": " << status;
        EXPECT_EQ(calls(), Calls{}) << path;
    }
    // The list and iptv's ranges are still as SetUp left them.
    sim().clearCalls();
    EXPECT_EQ(get(kAcls), acls({acl("iptv"), acl("radio"), acl("spare")}));
    EXPECT_EQ(held()[0], "iptv: 100/232.1.1.1-232.1.1.3 200/232.2.2.2-232.2.2.2");
}

// ---- the group table ----------------------------------------------------------------------

TEST_F(McastAclTest, GroupsAreEveryAddressOfEveryRangeSelectedByTheKeysParts) {
    // iptv's VLAN 100 range expands to its three addresses, followed by the single VLAN 200 group.
    const std::string a1 = group("iptv", 100, "232.1.1.1"), a2 = group("iptv", 100, "232.1.1.2"),
                      a3 = group("iptv", 100, "232.1.1.3"), b = group("iptv", 200, "232.2.2.2");
    // Key parts select from left to right: name, then VLAN, then address. An address outside every
    // range is an error, while an unknown name or VLAN gives an empty table. A VLAN above 65535 or
    // an address part above 255 cuts the key.
    const struct {
        std::string rest;
        Reply reply;
    } cases[] = {
        {"", groups({a1, a2, a3, b})},
        {"/msanMulticastAccessListGroupEntry", groups({a1, a2, a3, b})},
        {"/msanMulticastAccessListGroupEntry=iptv", groups({a1, a2, a3, b})},
        {"/msanMulticastAccessListGroupEntry=iptv,100", groups({a1, a2, a3})},
        {"/msanMulticastAccessListGroupEntry=iptv,200,232.2.2.2", groups({b})},
        {"/msanMulticastAccessListGroupEntry=iptv,100,232.1.1.2", groups({a2})},
        // Without a VLAN the address is not looked at; a query keeps only that address.
        {"/msanMulticastAccessListGroupEntry=iptv,,232.1.1.2", groups({a1, a2, a3, b})},
        {"/msanMulticastAccessListGroupEntry=iptv,232.1.1.2", groups({a1, a2, a3, b})},
        {"/msanMulticastAccessListGroupEntry=iptv,,232.1.1.2?fields", groups({a2})},
        {"/msanMulticastAccessListGroupEntry=iptv,232.2.2.2?fields=dot1qVlanIndex", groups({R"({"dot1qVlanIndex":200})"})},
        {"/msanMulticastAccessListGroupEntry=iptv,100?fields=msanMulticastAccessListGroupIpAddr",
         groups({R"({"msanMulticastAccessListGroupIpAddr":"232.1.1.1"})",
                 R"({"msanMulticastAccessListGroupIpAddr":"232.1.1.2"})",
                 R"({"msanMulticastAccessListGroupIpAddr":"232.1.1.3"})"})},
        {"/msanMulticastAccessListGroupEntry=iptv,100/dot1qVlanIndex/x",
         groups({R"({"dot1qVlanIndex":100})", R"({"dot1qVlanIndex":100})", R"({"dot1qVlanIndex":100})"})},
        {"/msanMulticastAccessListGroupEntry=radio", groups({})},
        {"/msanMulticastAccessListGroupEntry=nosuch", groups({})},
        {"/msanMulticastAccessListGroupEntry=iptv,300", groups({})},
        {"/msanMulticastAccessListGroupEntry=iptv,100,232.1.1.4", groupError(500, 160, 0, "Error: Getting value.")},
        {"/msanMulticastAccessListGroupEntry=iptv,100,232.1.1.4?fields", groupError(500, 160, 0, "Error: Getting value.")},
        {"/msanMulticastAccessListGroupEntry=nosuch,100?depth=1", groups({})},
        {"/msanMulticastAccessListGroupEntry=iptv?depth=1", groupError(500, 13, 0, "Invalid HTTP URL query filter")},
        {"/msanMulticastAccessListGroupEntry=iptv,100,232.1.1.256",
         error(500, 17, 0, "msanMulticastAccessListGroupTable: Invalid HTTP URL parameter; ")},
        {"/msanMulticastAccessListGroupEntry=iptv,65536", 
         error(500, 17, 0, "msanMulticastAccessListGroupTable: Invalid HTTP URL parameter; ")},
        {"/msanMulticastAccessListEntry", error(400, 14, 0, "msanMulticastAccessListGroupTable: URL has invalid file path; ")},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(kGroups + c.rest), c.reply) << c.rest;
        // Only successful reads have their calls checked: a 200 reply with no "code" in its body
        // must have cost exactly one list call.
        const bool reads = c.reply.body.find("\"code\"") == std::string::npos && c.reply.status == 200;
        if (reads) {
            EXPECT_EQ(calls(), Calls{"acls"}) << c.rest;
        }
    }
}

TEST_F(McastAclTest, GroupsOfAMillionAddressRangeAreListedUpTo5000AndOneIsFoundWithoutExpanding) {
    // A range of 1,000,000 addresses starting at 10.0.0.0.
    const unsigned first = address("10.0.0.0"), last = first + 999999;  // 10.15.66.63
    {
        auto lock = sim().lock();
        // Added after spare. radio and spare have no groups, so in the whole table huge's groups
        // directly follow iptv's four.
        igmp().acls.put({"huge", {{7, first, last}}});
    }
    // The reply's entries, in order, as "name vlan address".
    auto entries = [](const Reply& reply) {
        std::vector<std::string> out;
        const std::regex entry(R"re("msanMulticastAccessListName": "([^"]*)",\s*"dot1qVlanIndex": ([0-9]+),\s*)re"
                               R"re("msanMulticastAccessListGroupIpAddr": "([^"]*)")re");
        for (std::sregex_iterator it(reply.body.begin(), reply.body.end(), entry), end; it != end; ++it)
            out.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str());
        return out;
    };
    const Reply listed = get(kGroup + "=huge");
    ASSERT_EQ(listed.status, 200);
    const auto huge = entries(listed);
    // The listing stops at 5000 of the million addresses.
    ASSERT_EQ(huge.size(), 5000u);
    EXPECT_EQ(huge.front(), "huge 7 10.0.0.0");
    EXPECT_EQ(huge[256], "huge 7 10.0.1.0");
    EXPECT_EQ(huge.back(), "huge 7 10.0.19.135");
    // The whole table stops after 5000 entries too: iptv's four, then huge's first 4996.
    const auto all = entries(get(kGroups));
    ASSERT_EQ(all.size(), 5000u);
    EXPECT_EQ(all[3], "iptv 200 232.2.2.2");
    // huge starts at index 4, so the last entry is its offset 4995, and 4995 = 19 * 256 + 131.
    EXPECT_EQ(all.back(), "huge 7 10.0.19.131");

    // A key naming one address gets that single group, even at the far end of the range, well past
    // the listing's cut.
    EXPECT_EQ(get(kGroup + "=huge,7,10.15.66.63"), groups({group("huge", 7, "10.15.66.63")}));
    EXPECT_EQ(get(kGroup + "=huge,,10.15.66.63?fields=msanMulticastAccessListName"),
              groups({R"({"msanMulticastAccessListName":"huge"})"}));
    // One past the range's last address is an error, like any address outside every range.
    EXPECT_EQ(get(kGroup + "=huge,7,10.15.66.64"), groupError(500, 160, 0, "Error: Getting value."));

    // A range ending at the last address ends there.
    {
        auto lock = sim().lock();
        // 0xFFFFFFFE-0xFFFFFFFF lists two groups and stops instead of wrapping around. {1, 9, 8}
        // has its first address above its last, so it lists none.
        igmp().acls.put({"top", {{1, 0xFFFFFFFEu, 0xFFFFFFFFu}, {1, 9, 8}}});
    }
    EXPECT_EQ(get(kGroup + "=top"), groups({group("top", 1, "255.255.255.254"), group("top", 1, "255.255.255.255")}));
}

TEST_F(McastAclTest, GroupPostAddsTheKeysOrTheBodysGroupsEachAsARangeOfItself) {
    // A two-item body with radio's groups in VLAN 10.
    const std::string entries = R"({"msanMulticastAccessListGroupEntry":[)" + group("radio", 10, "239.0.0.1") + "," +
                                group("radio", 10, "239.0.0.2") + "]}";
    // Each POST first makes one list call to check that no given group exists, then adds each
    // group as a one-address range. The key fills the leaves an item leaves out. An empty item
    // list calls nothing, while the same key with no body at all is an invalid path. An
    // already-present group is refused after only the list call. An unknown ACL passes that check,
    // and the daemon's -2 refuses the add.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {kGroup + "=spare,5,232.9.9.9", "", kDone, {"acls", "range+ spare 5 232.9.9.9-232.9.9.9"}},
        {kGroups, group("spare", 6, "232.9.9.9"), kDone, {"acls", "range+ spare 6 232.9.9.9-232.9.9.9"}},
        {kGroup, entries, kDone,
         {"acls", "range+ radio 10 239.0.0.1-239.0.0.1", "range+ radio 10 239.0.0.2-239.0.0.2"}},
        // The key gives what the item leaves out.
        {kGroup + "=spare,7", R"({"msanMulticastAccessListGroupIpAddr":"232.9.9.8"})", kDone,
         {"acls", "range+ spare 7 232.9.9.8-232.9.9.8"}},
        {kGroup + "=radio", R"({"msanMulticastAccessListGroupEntry":[]})", kDone, {}},
        {kGroup + "=radio", "", error(400, 14, 0, "Multicast ACL Group: URL has invalid file path; "), {}},
        {kGroup + "=iptv,100,232.1.1.2", "", groupError(409, 175, 0, "Error: Multicast group already exists."), {"acls"}},
        {kGroup + "=nosuch,1,232.1.1.1", "", groupError(404, 170, -2, "Error: Multicast ACL doesn't exist."),
         {"acls", "range+ nosuch 1 232.1.1.1-232.1.1.1"}},
    };
    // Cases run in order, so spare gathers ranges in VLANs 5, 6 and 7.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // What the daemon answers for an overlap, which the presence check leaves to it.
    sim().onReply<int>(IGMP_PROG, RPC_IGMP_ACL_RANGE_ADD, [](int& status) { status = -22; });
    EXPECT_EQ(request("POST", kGroup + "=spare,5,232.9.9.10"),
              groupError(409, 171, -22, "Error: Multicast groups overlaps with another in this ACL."));
    sim().clearFaults();
    {
        auto lock = sim().lock();
        igmp().acls.find({"spare"})->ranges.pop_back();
    }
    // Only the accepted adds remain, in the order they were made.
    EXPECT_EQ(held(), (std::vector<std::string>{
                          "iptv: 100/232.1.1.1-232.1.1.3 200/232.2.2.2-232.2.2.2",
                          "radio: 10/239.0.0.1-239.0.0.1 10/239.0.0.2-239.0.0.2",
                          "spare: 5/232.9.9.9-232.9.9.9 6/232.9.9.9-232.9.9.9 7/232.9.9.8-232.9.9.8",
                          "intf " + std::to_string(ids.onu1) + ": iptv/0 radio/0", "intf " + std::to_string(ids.onu2) + ":",
                          "intf " + std::to_string(ids.onu3) + ": iptv/1"}));
}

TEST_F(McastAclTest, GroupPostBodiesAreCheckedWholeBeforeTheFirstAdd) {
    // Wraps the items in the entry-list object, separated by commas.
    auto list = [](const std::vector<std::string>& items) {
        std::string body = R"({"msanMulticastAccessListGroupEntry":[)";
        for (size_t i = 0; i < items.size(); ++i) body += (i ? "," : "") + items[i];
        return body + "]}";
    };
    // A valid new group placed first, so the cases show it is not added when a later item fails.
    const std::string fresh = group("spare", 1, "232.5.5.5");
    // A bad item anywhere refuses the whole body before the first add. Leaf and type checks need
    // no call at all, and the duplicate costs only the list call.
    const struct {
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {list({fresh, R"({"msanMulticastAccessListName":"spare","msanMulticastAccessListGroupIpAddr":"232.5.5.6"})"}),
         groupError(400, 163, 0, "Error: Invalid value. 'dot1qVlanIndex'"), {}},
        {list({fresh, R"({"dot1qVlanIndex":1,"msanMulticastAccessListGroupIpAddr":"232.5.5.6"})"}),
         groupError(400, 163, 0, "Error: Invalid value. 'msanMulticastAccessListName'"), {}},
        {list({fresh, R"({"msanMulticastAccessListName":"spare","dot1qVlanIndex":1})"}),
         groupError(400, 163, 0, "Error: Invalid value. 'msanMulticastAccessListGroupIpAddr'"), {}},
        {list({fresh, group("iptv", 100, "232.1.1.3")}),
         groupError(409, 175, 0, "Error: Multicast group already exists."), {"acls"}},
        // Addresses pass the strict reader: a part above 255, a missing part, trailing text.
        {group("spare", 1, "232.1.1.300"), groupError(400, 163, 0, "Error: Invalid value. 'msanMulticastAccessListGroupIpAddr'"), {}},
        {group("spare", 1, "232.1.1"), groupError(400, 163, 0, "Error: Invalid value. 'msanMulticastAccessListGroupIpAddr'"), {}},
        {group("spare", 1, "232.1.1.1 "), groupError(400, 163, 0, "Error: Invalid value. 'msanMulticastAccessListGroupIpAddr'"), {}},
        {group("spare", 65536, "232.1.1.1"),
         groupError(500, 32, 0, "LOGGING - JSON parsing: value is out of range! 'dot1qVlanIndex'"), {}},
        {R"({"msanMulticastAccessListName":"spare","dot1qVlanIndex":"1","msanMulticastAccessListGroupIpAddr":"232.1.1.1"})",
         groupError(500, 23, 0, "LOGGING - JSON parsing: invalid data type (int) in 'dot1qVlanIndex'"), {}},
        {R"({"msanMulticastAccessListName":7,"dot1qVlanIndex":1,"msanMulticastAccessListGroupIpAddr":"232.1.1.1"})",
         groupError(500, 22, 0, "LOGGING - JSON parsing: invalid data type (String) in 'msanMulticastAccessListName'"), {}},
        {R"({"msanMulticastAccessListName":"spare","dot1qVlanIndex":1,"msanMulticastAccessListGroupIpAddr":1})",
         groupError(500, 22, 0,
                    "LOGGING - JSON parsing: invalid data type (String) in 'msanMulticastAccessListGroupIpAddr'"), {}},
        {R"({"msanMulticastAccessListGroupEntry":)" + fresh + "}",
         groupError(500, 21, 0, "JSON - parsing error 'msanMulticastAccessListGroupEntry'"), {}},
        {list({fresh, "7"}), groupError(500, 21, 0, "JSON - parsing error 'msanMulticastAccessListGroupEntry'"), {}},
        {"[" + fresh + "]", groupError(500, 21, 0, "JSON - parsing error"), {}},
        {"{", groupError(500, 21, 0, "JSON - parsing error"), {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("POST", kGroups, c.body), c.reply) << c.body;
        EXPECT_EQ(calls(), c.calls) << c.body;
    }
    // spare is still empty, so no case above added anything.
    EXPECT_EQ(held()[2], "spare:");

    // A daemon that is full after two more ranges: the first two stay added.
    {
        auto lock = sim().lock();
        auto* spare = igmp().acls.find({"spare"});
        // Fourteen ranges with small raw addresses. Two more adds bring spare to 16 ranges, and
        // the daemon refuses the next add with -28.
        for (unsigned k = 0; k < 14; ++k) spare->ranges.push_back({2, 100 + k, 100 + k});
    }
    sim().clearCalls();
    // Reply 416/172 with the daemon's -28.
    EXPECT_EQ(request("POST", kGroup + "=spare,1",
                      list({R"({"msanMulticastAccessListGroupIpAddr":"232.5.5.1"})",
                            R"({"msanMulticastAccessListGroupIpAddr":"232.5.5.2"})",
                            R"({"msanMulticastAccessListGroupIpAddr":"232.5.5.3"})",
                            R"({"msanMulticastAccessListGroupIpAddr":"232.5.5.4"})"})),
              groupError(416, 172, -28, "Error: Max groups per ACL reached."));
    // Adds go one at a time and stop at the first refusal. The fourth group is never sent, and the
    // two that were added stay.
    EXPECT_EQ(calls(), (Calls{"acls", "range+ spare 1 232.5.5.1-232.5.5.1", "range+ spare 1 232.5.5.2-232.5.5.2",
                              "range+ spare 1 232.5.5.3-232.5.5.3"}));
    // The lock is held until the test ends, so the last check reads a state the service thread
    // cannot change.
    auto lock = sim().lock();
    EXPECT_EQ(igmp().acls.find({"spare"})->ranges.size(), 16u);
}

TEST_F(McastAclTest, GroupDeleteRemovesTheKeysOrTheBodysGroups) {
    // iptv as SetUp holds it. The cases that must change nothing expect this afterwards.
    const std::string whole = "iptv: 100/232.1.1.1-232.1.1.3 200/232.2.2.2-232.2.2.2";
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
        // The existing comment covers this field.
        std::string after;  // iptv's ranges afterwards
    } cases[] = {
        {kGroup + "=iptv,200,232.2.2.2", "", kDone, {"range- iptv 200 232.2.2.2-232.2.2.2"}, "iptv: 100/232.1.1.1-232.1.1.3"},
        {kGroup + "=iptv", "", kDone, {"del all 'iptv'"}, "iptv:"},
        {kGroup + "=iptv,0,0.0.0.0", "", kDone, {"del all 'iptv'"}, "iptv:"},
        {kGroups, group("iptv", 200, "232.2.2.2"), kDone, {"acls", "range- iptv 200 232.2.2.2-232.2.2.2"},
         "iptv: 100/232.1.1.1-232.1.1.3"},
        {kGroup + "=iptv,100", "", groupError(400, 341, 0, "Value is missing. 'msanMulticastAccessListGroupIpAddr'"), {}, whole},
        {kGroup + "=iptv,,232.1.1.1", "", groupError(400, 341, 0, "Value is missing. 'dot1qVlanIndex'"), {}, whole},
        {kGroup, "", groupError(400, 341, 0, "Value is missing. 'msanMulticastAccessListName'"), {}, whole},
        // A body names each group whole; one missing group refuses them all.
        {kGroup + "=iptv",
         R"({"msanMulticastAccessListGroupEntry":[{"dot1qVlanIndex":200,"msanMulticastAccessListGroupIpAddr":"232.2.2.2"},)"
         R"({"dot1qVlanIndex":200,"msanMulticastAccessListGroupIpAddr":"232.2.2.3"}]})",
         groupError(404, 176, 0, "Error: Multicast group doesn't exist."), {"acls"}, whole},
        // With the whole key in the URL the body may only repeat it.
        {kGroup + "=iptv,200,232.2.2.2",
         R"({"msanMulticastAccessListGroupEntry":[{"msanMulticastAccessListName":"iptv","dot1qVlanIndex":100,)"
         R"("msanMulticastAccessListGroupIpAddr":"232.2.2.2"}]})",
         groupError(409, 43, 0, "Different profile name 'dot1qVlanIndex'"), {}, whole},
        {kGroup + "=iptv,200,232.2.2.2",
         R"({"msanMulticastAccessListGroupEntry":[{"msanMulticastAccessListName":"iptv","dot1qVlanIndex":200,)"
         R"("msanMulticastAccessListGroupIpAddr":"232.2.2.2z"}]})",
         groupError(400, 163, 0, "Error: Invalid value. 'msanMulticastAccessListGroupIpAddr'"), {}, whole},
        {kGroups, group("iptv", 0, "0.0.0.0"), groupError(404, 176, 0, "Error: Multicast group doesn't exist."), {"acls"}, whole},
        // A group inside a wider range is there, but the daemon removes ranges only as they were added.
        {kGroups, group("iptv", 100, "232.1.1.2"), groupError(404, 176, -2, "Error: Multicast group doesn't exist."),
         {"acls", "range- iptv 100 232.1.1.2-232.1.1.2"}, whole},
        {kGroup + "=iptv,100,232.1.1.2/dot1qVlanIndex", "",
         groupError(501, 12, 0, "HTTP method not supported 'dot1qVlanIndex'"), {}, whole},
        {kGroup + "=nosuch", "", groupError(404, 176, -2, "Error: Multicast group doesn't exist."), {"del all 'nosuch'"}, whole},
    };
    for (const auto& c : cases) {
        {
            // iptv's ranges are restored before each case, so every case starts from the same two
            // ranges.
            auto lock = sim().lock();
            igmp().acls.find({"iptv"})->ranges = {{100, address("232.1.1.1"), address("232.1.1.3")},
                                                  {200, address("232.2.2.2"), address("232.2.2.2")}};
        }
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
        // held()[0] is iptv's line, since iptv is always first in the list.
        EXPECT_EQ(held()[0], c.after) << c.path << " " << c.body;
    }
    // Groups cannot be modified in place; only POST and DELETE change them.
    EXPECT_EQ(request("PATCH", kGroup + "=iptv,100,232.1.1.2", "{}"), groupError(501, 12, 0, "HTTP method not supported"));
}

// A look-up without a reply or a refused list is answered as such, never as an absent group.
TEST_F(McastAclTest, GroupWritesAnswerAFailedLookUp) {
    // With the list reply's code set to -5, a DELETE by body, a POST by key and a GET each answer
    // with that refusal after one list call.
    sim().onReply<rpcIgmpResultMCastAcl>(IGMP_PROG, RPC_IGMP_ACL_GET_ALL_ACL,
                                         [](rpcIgmpResultMCastAcl& r) { r.code = -5; });
    const Reply refused = groupError(500, 160, -5, "Error: Getting value.");
    EXPECT_EQ(request("DELETE", kGroups, group("iptv", 100, "232.1.1.1")), refused);
    EXPECT_EQ(request("POST", kGroup + "=iptv,100,232.1.1.7"), refused);
    EXPECT_EQ(get(kGroup + "=iptv"), refused);
    EXPECT_EQ(calls(), (Calls{"acls", "acls", "acls"}));

    sim().clearFaults();
    // failCall makes the list call itself fail. calls() still records the attempt, and the reply
    // is 500/30 with no daemon result.
    sim().failCall(IGMP_PROG, RPC_IGMP_ACL_GET_ALL_ACL);
    sim().clearCalls();
    EXPECT_EQ(request("DELETE", kGroups, group("iptv", 100, "232.1.1.1")),
              groupError(500, 30, 0, "RPC call not successful"));
    EXPECT_EQ(calls(), (Calls{"acls"}));
    sim().clearFaults();
    // Neither failure removed anything from iptv.
    EXPECT_EQ(held()[0], "iptv: 100/232.1.1.1-232.1.1.3 200/232.2.2.2-232.2.2.2");
}

// ---- the interface table ------------------------------------------------------------------

TEST_F(McastAclTest, AttachmentsAreListedPerInterfaceRecordWithTheirModes) {
    // Interface names as the listings show them.
    const std::string onu1 = "gpon0/1/1", onu3 = "gpon0/2/1";
    // A listing reads the records, then names each record that has attachments: the first and
    // third ONUs, never the empty second one.
    const Calls named = {"statuses", "name " + std::to_string(ids.onu1), "name " + std::to_string(ids.onu3)};
    // Modes show as action + 1. A full key stops naming at its match: gpon0/1/1,radio names only
    // the first ONU, while gpon0/2/1,iptv names the first ONU before it reaches the third. A
    // lower-case %2f is decoded too. ?depth=1 is refused only when there are entries. An interface
    // name the key does not take names no entry, so the reply is the whole table.
    const struct {
        std::string rest;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"", attachments({attachment(onu1, "iptv", 1), attachment(onu1, "radio", 1), attachment(onu3, "iptv", 2)}), named},
        {"/msanMulticastAccessListIntfEntry=gpon0%2F1%2F1",
         attachments({attachment(onu1, "iptv", 1), attachment(onu1, "radio", 1)}), named},
        {"/msanMulticastAccessListIntfEntry=gpon0%2f2%2F1,iptv", attachments({attachment(onu3, "iptv", 2)}), named},
        {"/msanMulticastAccessListIntfEntry=gpon0%2F1%2F1,radio", attachments({attachment(onu1, "radio", 1)}),
         {"statuses", "name " + std::to_string(ids.onu1)}},
        {"/msanMulticastAccessListIntfEntry=gpon0%2F1%2F1/msanMulticastAccessListIntfMode",
         attachments({R"({"msanMulticastAccessListIntfMode":1})", R"({"msanMulticastAccessListIntfMode":1})"}), named},
        {"/msanMulticastAccessListIntfEntry=gpon0%2F1%2F1?fields=msanMulticastAccessListName",
         attachments({R"({"msanMulticastAccessListName":"iptv"})", R"({"msanMulticastAccessListName":"radio"})"}), named},
        {"?fields=intfName;msanMulticastAccessListIntfMode",
         attachments({R"({"intfName":"gpon0/1/1","msanMulticastAccessListIntfMode":1})",
                      R"({"intfName":"gpon0/1/1","msanMulticastAccessListIntfMode":1})",
                      R"({"intfName":"gpon0/2/1","msanMulticastAccessListIntfMode":2})"}),
         named},
        {"/msanMulticastAccessListIntfEntry=gpon0%2F1%2F2", attachments({}), named},
        {"/msanMulticastAccessListIntfEntry=gpon0%2F1%2F2?depth=1", attachments({}), named},
        {"/msanMulticastAccessListIntfEntry=gpon0%2F1%2F1?depth=1", intfError(500, 13, 0, "Invalid HTTP URL query filter"),
         named},
        {"/msanMulticastAccessListIntfEntry=gpon0%2F1%2F1,spare", intfError(500, 160, 0, "Error: Getting value."), named},
        {"/msanMulticastAccessListIntfEntry=gpon0%2F1%2F1,spare?fields", intfError(500, 160, 0, "Error: Getting value."),
         named},
        // An interface the key does not take names no entry: the whole table.
        {"/msanMulticastAccessListIntfEntry=ge0%2F1",
         attachments({attachment(onu1, "iptv", 1), attachment(onu1, "radio", 1), attachment(onu3, "iptv", 2)}), named},
        {"/msanMulticastAccessListIntfEntry=GPON0%2F1%2F1",
         attachments({attachment(onu1, "iptv", 1), attachment(onu1, "radio", 1), attachment(onu3, "iptv", 2)}), named},
    };
    // Each case gets one GET with its reply and its look-up calls.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(get(kIntfs + c.rest), c.reply) << c.rest;
        EXPECT_EQ(calls(), c.calls) << c.rest;
    }

    // A record the interface program cannot name fails every read that reaches it; an action
    // without a mode fails the reply.
    {
        auto lock = sim().lock();
        // An appended record, id 4000, that the interface program cannot name.
        igmp().statuses.put({4000, {{"radio", 0}}});
    }
    const Reply unnamed = intfError(400, 131, 0, "Interface: Invalid interface");
    // Reads that scan past the third ONU's record reach record 4000 and fail.
    EXPECT_EQ(get(kIntfs), unnamed);
    EXPECT_EQ(get(kIntf + "=gpon0%2F2%2F1"), unnamed);
    // gpon0/1/1,radio stops at the first ONU before it reaches record 4000.
    EXPECT_EQ(get(kIntf + "=gpon0%2F1%2F1,radio"), attachments({attachment(onu1, "radio", 1)}));
    {
        auto lock = sim().lock();
        igmp().statuses.remove({4000});
        // Action 2 has no mode, so the whole listing fails while it is being built.
        igmp().statuses.find({ids.onu3})->acls[0].action = 2;
    }
    // Reply 500/20, naming the mode leaf.
    EXPECT_EQ(get(kIntfs), intfError(500, 20, 0, "JSON - creating error 'msanMulticastAccessListIntfMode'"));
    // A read of the first ONU only does not build the third ONU's entry, so it succeeds.
    EXPECT_EQ(get(kIntf + "=gpon0%2F1%2F1"), attachments({attachment(onu1, "iptv", 1), attachment(onu1, "radio", 1)}));
}

TEST_F(McastAclTest, AttachmentPostAttachesWithTheBodysMode) {
    // Ids as strings, for the expected call texts.
    const std::string onu2 = std::to_string(ids.onu2), onu1 = std::to_string(ids.onu1);
    // The interface name is resolved to its id first, then the attach carries the mode minus one
    // as the action. Mode and body checks fail before any call. Cases run in order: iptv is
    // already on the first ONU, so the daemon answers -17. On the second ONU, which by then holds
    // spare/1, iptv with action 0 breaks the same-rule check and gets -1.
    const struct {
        const char* method;
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        {"POST", kIntf + "=gpon0%2F1%2F2,spare", R"({"msanMulticastAccessListIntfMode":2})", kDone,
         {"id gpon0/1/2", "attach " + onu2 + " spare 1"}},
        // Without a key in the URL the body names the entry.
        {"POST", kIntfs, R"({"intfName":"gpon0/1/2","msanMulticastAccessListName":"radio","msanMulticastAccessListIntfMode":2})",
         kDone, {"id gpon0/1/2", "attach " + onu2 + " radio 1"}},
        {"POST", kIntf + "=gpon0%2F1%2F1", R"({"msanMulticastAccessListName":"spare","msanMulticastAccessListIntfMode":1})",
         kDone, {"id gpon0/1/1", "attach " + onu1 + " spare 0"}},
        {"POST", kIntf + "=gpon0%2F1%2F1,nosuch", R"({"msanMulticastAccessListIntfMode":1})",
         intfError(404, 170, -2, "Error: Multicast ACL doesn't exist."), {"id gpon0/1/1", "attach " + onu1 + " nosuch 0"}},
        {"POST", kIntf + "=gpon0%2F1%2F1,iptv", R"({"msanMulticastAccessListIntfMode":1})",
         intfError(400, 161, -17, "Error: Setting value."), {"id gpon0/1/1", "attach " + onu1 + " iptv 0"}},
        {"POST", kIntf + "=gpon0%2F1%2F2,iptv", R"({"msanMulticastAccessListIntfMode":1})",
         intfError(409, 177, -1, "Error: All multicast ACLs attached on an interface must have the same rule."),
         {"id gpon0/1/2", "attach " + onu2 + " iptv 0"}},
        {"POST", kIntf + "=gpon0%2F9%2F9,iptv", R"({"msanMulticastAccessListIntfMode":1})",
         intfError(400, 131, 0, "Interface: Invalid interface"), {"id gpon0/9/9"}},
        {"POST", kIntf + "=gpon0%2F1%2F2,spare", "",
         intfError(400, 163, 0, "Error: Invalid value. 'msanMulticastAccessListIntfMode'"), {}},
        {"POST", kIntf + "=gpon0%2F1%2F2,spare", R"({"msanMulticastAccessListIntfMode":3})",
         intfError(500, 21, 0, "JSON - parsing error 'msanMulticastAccessListIntfMode'"), {}},
        {"POST", kIntf + "=gpon0%2F1%2F2,spare", R"({"msanMulticastAccessListIntfMode":"1"})",
         intfError(500, 23, 0, "LOGGING - JSON parsing: invalid data type (int) in 'msanMulticastAccessListIntfMode'"), {}},
        {"POST", kIntf + "=gpon0%2F1%2F2,spare", R"([1])", intfError(500, 21, 0, "JSON - parsing error"), {}},
        {"POST", kIntf + "=gpon0%2F1%2F2", R"({"msanMulticastAccessListIntfMode":1})",
         intfError(400, 14, 0, "URL has invalid file path 'msanMulticastAccessListName'"), {}},
        {"POST", kIntf + "=gpon0%2F1", R"({"msanMulticastAccessListIntfMode":1})",
         intfError(400, 14, 0, "URL has invalid file path 'intfName'"), {}},
        {"PUT", kIntf + "=gpon0%2F1%2F2,spare", "", intfError(501, 12, 0, "HTTP method not supported"), {}},
    };
    // Each case gets one request, and calls are cleared before it.
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply) << c.method << " " << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.method << " " << c.path << " " << c.body;
    }
    // The first ONU gained spare/0. The second gained spare/1 and then radio/1, in attach order.
    EXPECT_EQ(held(), (std::vector<std::string>{"iptv: 100/232.1.1.1-232.1.1.3 200/232.2.2.2-232.2.2.2", "radio:",
                                                "spare:", "intf " + onu1 + ": iptv/0 radio/0 spare/0",
                                                "intf " + onu2 + ": spare/1 radio/1",
                                                "intf " + std::to_string(ids.onu3) + ": iptv/1"}));

    // An interface holding ten ACLs takes no more.
    {
        auto lock = sim().lock();
        auto& full = igmp().statuses.find({ids.onu1})->acls;
        // The first ONU already holds iptv, radio and spare, so seven more bring it to ten.
        for (int k = 0; k < 7; ++k) {
            igmp().acls.put({"acl" + std::to_string(k), {}});
            full.push_back({"acl" + std::to_string(k), 0});
        }
    }
    sim().clearCalls();
    // acl0 is already attached there, and the daemon gives that answer (-17) rather than the
    // limit.
    EXPECT_EQ(request("POST", kIntf + "=gpon0%2F1%2F1,acl0", R"({"msanMulticastAccessListIntfMode":1})"),
              intfError(400, 161, -17, "Error: Setting value."));
    {
        auto lock = sim().lock();
        // An ACL that exists but is on no interface.
        igmp().acls.put({"eleventh", {}});
    }
    // A new ACL on the full interface gets -28, answered as 409/178.
    EXPECT_EQ(request("POST", kIntf + "=gpon0%2F1%2F1,eleventh", R"({"msanMulticastAccessListIntfMode":1})"),
              intfError(409, 178, -28, "Error: Max ACLs per interface reached."));
}

TEST_F(McastAclTest, AttachmentPatchDetachesAndAttachesWithTheNewMode) {
    const std::string onu1 = std::to_string(ids.onu1), onu3 = std::to_string(ids.onu3);
    // A PATCH looks the attachment up the same way a GET does: records, then names.
    const Calls lookUp = {"statuses", "name " + onu1, "name " + onu3};
    // Mode 1 is action 0. After the look-up comes a detach and then an attach with that action.
    EXPECT_EQ(request("PATCH", kIntf + "=gpon0%2F2%2F1,iptv", R"({"msanMulticastAccessListIntfMode":1})"), kDone);
    Calls expected = lookUp;
    expected.insert(expected.end(), {"detach " + onu3 + " iptv", "attach " + onu3 + " iptv 0"});
    EXPECT_EQ(calls(), expected);

    // Without a mode nothing changes after the look-up; a missing attachment changes nothing.
    sim().clearCalls();
    // A body without the mode, or no body at all, changes nothing. An ACL not attached on that
    // interface gets the look-up error. Each of these three requests runs the full look-up.
    EXPECT_EQ(request("PATCH", kIntf + "=gpon0%2F2%2F1,iptv", R"({"intfName":"gpon0/2/1"})"), kDone);
    EXPECT_EQ(request("PATCH", kIntf + "=gpon0%2F2%2F1,iptv"), kDone);
    EXPECT_EQ(request("PATCH", kIntf + "=gpon0%2F2%2F1,radio", R"({"msanMulticastAccessListIntfMode":1})"),
              intfError(500, 160, 0, "Error: Getting value."));
    // Three look-ups in a row.
    Calls three = lookUp;
    three.insert(three.end(), lookUp.begin(), lookUp.end());
    three.insert(three.end(), lookUp.begin(), lookUp.end());
    EXPECT_EQ(calls(), three);

    // The new mode refused: the attachment is put back with its previous one.
    sim().clearCalls();
    // Mode 2 is action 1, which clashes with iptv/0 on the first ONU, so the daemon refuses it
    // (-1). radio is then attached again with its previous action 0. The look-up stops at the
    // first ONU.
    EXPECT_EQ(request("PATCH", kIntf + "=gpon0%2F1%2F1,radio", R"({"msanMulticastAccessListIntfMode":2})"),
              intfError(409, 177, -1, "Error: All multicast ACLs attached on an interface must have the same rule."));
    EXPECT_EQ(calls(), (Calls{"statuses", "name " + onu1, "detach " + onu1 + " radio", "attach " + onu1 + " radio 1",
                              "attach " + onu1 + " radio 0"}));
    EXPECT_EQ(held()[3], "intf " + onu1 + ": iptv/0 radio/0");

    // Put back refused too: the reply says so, and a level-3 line whatever the debug switch.
    sim().onReply<int>(IGMP_PROG, RPC_IGMP_ACL_ATTACH, [](int& status) {
        // Lets the refused attach through untouched and turns the next, successful one into -28.
        if (status != 0) return;
        // The service thread holds the state lock: undo what the daemon just did.
        auto& acls = nodesim::state<nodesim::Igmp>().statuses.find({ids.onu1})->acls;
        // Removes the entry the restoring attach has just appended.
        acls.pop_back();
        status = -28;
    });
    sim().clearCalls();
    // The reply keeps the first refusal and adds that the previous entry was not restored.
    EXPECT_EQ(request("PATCH", kIntf + "=gpon0%2F1%2F1,radio", R"({"msanMulticastAccessListIntfMode":2})"),
              error(409, 177, -1,
                    "Multicast ACL Intf: Error: All multicast ACLs attached on an interface must have the same rule.; "
                    "previous entry not restored"));
    // radio is now gone from the first ONU.
    EXPECT_EQ(held()[3], "intf " + onu1 + ": iptv/0");
    const auto lines = stack->syslog.waitFor("] previous entry not restored: ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LOG_ERR);
    // The text before " [" is not checked. After it, the line carries the restore's code and
    // daemon result, 178 and -28, and that refusal's message. It is written at LOG_ERR.
    EXPECT_EQ(lines[0].text.substr(lines[0].text.find(" [")),
              " [Multicast ACL Intf] previous entry not restored: 178,-28: "
              "Multicast ACL Intf: Error: Max ACLs per interface reached.");
}

TEST_F(McastAclTest, AttachmentDeleteDetachesTheKeysAcl) {
    const std::string onu1 = std::to_string(ids.onu1);
    // A body naming the first ONU's iptv attachment.
    const std::string iptv = R"({"intfName":"gpon0/1/1","msanMulticastAccessListName":"iptv"})";
    // The refusal for a body the key leaves room for.
    const Reply bodyRefused = intfError(500, 21, 0, "JSON - parsing error 'msanMulticastAccessListIntfEntry'");
    // A body may only repeat the URL's key. Cases run in order: the radio detach in the sixth case
    // is why the seventh, the same key without a body, gets the daemon's -2. An unknown interface
    // stops after its id call. A key without the ACL name, or without the interface, is refused
    // with no call.
    const struct {
        std::string path;
        std::string body;
        Reply reply;
        Calls calls;
    } cases[] = {
        // A body may only repeat the URL's key; without the whole key it would have named it.
        {kIntf + "=gpon0%2F1%2F1,radio", iptv,
         intfError(409, 43, 0, "Different profile name 'msanMulticastAccessListName'"), {}},
        {kIntf + "=gpon0%2F9%2F9,radio", iptv, intfError(409, 43, 0, "Different profile name 'intfName'"), {}},
        {kIntf + "=gpon0%2F1%2F1", iptv, bodyRefused, {}},
        {kIntf + "=gpon0%2F1", iptv, intfError(400, 14, 0, "URL has invalid file path 'intfName'"), {}},
        {kIntfs, iptv, bodyRefused, {}},
        {kIntf + "=gpon0%2F1%2F1,radio", R"({"msanMulticastAccessListName":"radio"})", kDone,
         {"id gpon0/1/1", "detach " + onu1 + " radio"}},
        {kIntf + "=gpon0%2F1%2F1,radio", "", intfError(404, 170, -2, "Error: Multicast ACL doesn't exist."),
         {"id gpon0/1/1", "detach " + onu1 + " radio"}},
        {kIntf + "=gpon0%2F9%2F9,radio", "", intfError(400, 131, 0, "Interface: Invalid interface"), {"id gpon0/9/9"}},
        {kIntf + "=gpon0%2F1%2F1", "", intfError(400, 14, 0, "URL has invalid file path 'msanMulticastAccessListName'"),
         {}},
        {kIntf + "=gpon0%2F1", "", intfError(400, 14, 0, "URL has invalid file path 'intfName'"), {}},
        {kIntfs, "", intfError(400, 14, 0, "URL has invalid file path 'intfName'"), {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        EXPECT_EQ(request("DELETE", c.path, c.body), c.reply) << c.path << " " << c.body;
        EXPECT_EQ(calls(), c.calls) << c.path << " " << c.body;
    }
    // Only the radio detach took effect.
    EXPECT_EQ(held()[3], "intf " + onu1 + ": iptv/0");
}

// ---- debug verbs and traces ---------------------------------------------------------------

TEST_F(McastAclTest, DebugVerbsSwitchEachTablesTraces) {
    // For each table: its display name, the function whose syslog line records the switch, and a
    // key holding an escaped newline.
    const struct {
        std::string table;
        std::string display;
        std::string setter;
        std::string path;  // a read while the switch is on
    } tables[] = {
        {kAcls, "Multicast Access List", "msanMulticastAccessListDebugSet", kAcl + "=tv%0Anews/x"},
        {kGroups, "Multicast ACL Group", "msanMulticastAccessListGroupDebugSet",
         kGroup + "=tv%0Anews,100,232.1.1.1/x"},
        {kIntfs, "Multicast ACL Intf", "msanMulticastAccessListIntfDebugSet", kIntf + "=gpon0%2F1%2F1,tv%0Anews/x"},
    };
    // The expected trace lines. Each key part sits in its slot, and %0A is decoded and printed as
    // \x0a. The ACL and interface lines end in a space, and the ACL line shows an empty fourth
    // slot.
    const std::string lines[] = {
        "elem1='msanMulticastAccessListEntry', elem2='tv\\x0anews', elem3='x', elem4='' ",
        "elem1='msanMulticastAccessListGroupEntry', elem2='tv\\x0anews', elem3='100', elem4='232.1.1.1', elem5='x'",
        "elem1='msanMulticastAccessListIntfEntry', elem2='gpon0/1/1', elem3='tv\\x0anews', elem4='x' ",
    };
    for (size_t k = 0; k < 3; ++k) {
        const auto& t = tables[k];
        // The table's name without the module prefix. The debugGet reply and the trace prefix both
        // use it.
        const std::string name = t.table.substr(kMib.size());
        stack->syslog.clear();
        get(t.path);
        // With the switch off, a read writes no trace.
        EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty()) << name;

        // The switch is changed by any method, answered under the entry's name; its state is
        // the table's answer. A read-only user may read it, not change it.
        EXPECT_EQ(request("GET", t.table + "/debugEnable", "", route().as(kMonitor)).status, 403) << name;
        // DELETE sets the switch even though the reply is an error. The setter's syslog line
        // records the change from 0 to 1.
        EXPECT_EQ(request("DELETE", t.table + "/debugEnable"),
                  error(500, 10, 0, t.display + ": Invalid HTTP request; Debug enable"));
        const auto set = stack->syslog.waitFor(t.setter + ":");
        ASSERT_EQ(set.size(), 1u) << name;
        EXPECT_NE(set[0].text.find("debug=from 0 to 1"), std::string::npos) << set[0].text;
        // The monitor user may read the state. The answer is an error whose text says "Debug
        // enabled".
        EXPECT_EQ(request("GET", t.table + "/debugGet", "", route().as(kMonitor)),
                  error(500, 10, 0, name + ": Invalid HTTP request; Debug enabled"));

        // The level's slots, the key decoded and made printable.
        stack->syslog.clear();
        get(t.path);
        // Exactly one trace line for the read, at LOG_ERR.
        const auto traced = stack->syslog.waitFor(lines[k]);
        ASSERT_EQ(traced.size(), 1u) << name;
        EXPECT_EQ(traced[0].level, LOG_ERR);
        // The line starts with the checked prefix, then the table's name followed by "_:".
        EXPECT_EQ(traced[0].text.rfind("HALDIX: " + name + "_:", 0), 0u) << traced[0].text;
        // The decoded newline does not split a line: a newline may only end one.
        for (const auto& line : stack->syslog.lines()) {
            const size_t lineEnd = line.text.find('\n');
            EXPECT_TRUE(lineEnd == std::string::npos || lineEnd + 1 == line.text.size()) << line.text;
        }

        // POST also changes the switch, and it too is answered as an error.
        EXPECT_EQ(request("POST", t.table + "/debugDisable"),
                  error(500, 10, 0, t.display + ": Invalid HTTP request; Debug disable"));
        EXPECT_EQ(get(t.table + "/debugGet"), error(500, 10, 0, name + ": Invalid HTTP request; Debug disabled"));
        stack->syslog.clear();
        get(t.path);
        // With the switch off again, a read writes no trace.
        EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty()) << name;
    }
    // An unknown debug verb is an invalid path.
    EXPECT_EQ(get(kAcls + "/debugSet"), error(400, 14, 0, "msanMulticastAccessListTable: URL has invalid file path; "));
}

// The group table's own traces, and the line every object body writes whatever the switch.
TEST_F(McastAclTest, GroupWritesTraceTheirRemovals) {
    // With the switch off, a body delete still writes its "parseJson:" line, but no removal trace.
    EXPECT_EQ(request("DELETE", kGroups, group("iptv", 200, "232.2.2.2")), kDone);
    EXPECT_EQ(stack->syslog.waitFor("parseJson:").size(), 1u);
    // The short wait finds no removal trace.
    EXPECT_TRUE(stack->syslog.waitFor("delete for aclName", 300).empty());

    // POST switches traces on for the group table; the reply is the 500 that the debug test shows.
    EXPECT_EQ(request("POST", kGroups + "/debugEnable").status, 500);
    stack->syslog.clear();
    EXPECT_EQ(request("DELETE", kGroups, group("iptv", 100, "232.1.1.1")).status, 404);
    EXPECT_EQ(request("DELETE", kGroup + "=iptv"), kDone);
    const auto one = stack->syslog.waitFor("delete for aclName: ");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NE(one[0].text.find("delete for aclName: iptv, groupIp: -402587391, vlanId: 100"), std::string::npos)
        << one[0].text;
    // The name-only delete writes its own delete_all line.
    EXPECT_EQ(stack->syslog.waitFor("delete_all for aclName: iptv").size(), 1u);
    // Switches the group table's traces off again.
    EXPECT_EQ(request("POST", kGroups + "/debugDisable").status, 500);
}

}  // namespace
