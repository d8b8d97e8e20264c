// VELMARON-MSAN-MIB ONU video ANI and UNI port tables end to end: the ports of the stand-in ONU
// manager as GET shows them, and the calls each request makes, in order, with their arguments.
// Every case runs on both tables.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface.h"
#include "onu.h"
#include "progs/onu_catv_state.h"
#include "restconf_client.h"

namespace {

using e2e::error;
using e2e::kDone;

// Percent-encoded ONU name: "%2F" keeps each slash inside the list key, and calls() shows the
// decoded form "gpon0/1/1" in the interface lookup.
const std::string kOnu11 = "gpon0%2F1%2F1";  // interface ids 11, 12 and 13 of the default node
const std::string kOnu12 = "gpon0%2F1%2F2";

// What differs between the two tables.
struct Kind {
    // URL segments, error-text module name, member prefix and port leaf; portDetail is the
    // spelling error details quote, which for UNI differs in case from portMember.
    std::string table, entry, module, prefix, portMember, portDetail;
    // True only for ANI: selects the ANI records in put, stored and held, and adds the optical
    // power member to shown entries.
    bool power;
    // ONU manager procedure numbers for admin set, per-port status, delete and per-ONU list;
    // call() formats them the way calls() prints recorded calls.
    unsigned long set, get, del, list;
};
const Kind kAni{"msanOnuVideoAniPortTable", "msanOnuVideoAniPortEntry", "ONU Video ANI Port", "msanOnuVideoAniPort",
                "msanOnuVideoAniPortAniId", "msanOnuVideoAniPortAniId", true,
                RPC_ONUCONFIG_CATV_ANI_ADMIN_STATE, RPC_ONUCONFIG_CATV_ANI_GET_STATUS, RPC_ONUCONFIG_CATV_ANI_DELETE,
                RPC_ONUCONFIG_CATV_ANI_PER_ONU_GET_STATUS_ALL};
const Kind kUni{"msanOnuVideoUniPortTable", "msanOnuVideoUniPortEntry", "ONU Video uni Port", "msanOnuVideoUniPort",
                "msanOnuVideoUniPortUniId", "msanOnuVideoUniPortuniId", false,
                RPC_ONUCONFIG_CATV_UNI_ADMIN_STATE, RPC_ONUCONFIG_CATV_UNI_GET_STATUS, RPC_ONUCONFIG_CATV_UNI_DELETE,
                RPC_ONUCONFIG_CATV_UNI_PER_ONU_GET_STATUS_ALL};
// Every test loops over both, so each expectation is checked once per table.
const Kind* const kKinds[] = {&kAni, &kUni};

// One port as the daemon holds it.
struct Port {
    // id is the ONU's interface id and the outer key; port is both the inner key and the number
    // written into the record.
    unsigned id, port;
    // Defaults give an entry that GET shows: admin 1, present 1. Initializers follow id, port,
    // admin, oper, power, present, so {11, 5, 1, 0, 0, 0} is a port marked absent.
    int admin = 1, oper = 0;
    unsigned power = 0, present = 1;
};

// One entry as GET shows it.
std::string shown(const Kind& k, const std::string& name, unsigned port, int admin, int oper, int power = -1) {
    // Members in the order GET emits them; power is an int here, so a stored 0xFFFFFF9C reads back
    // as -100 through two's complement.
    std::string s = "{\"" + k.prefix + "OnuIfName\":\"" + name + "\",\"" + k.portMember + "\":" + std::to_string(port) +
                    ",\"" + k.prefix + "AdminState\":" + std::to_string(admin) + ",\"" + k.prefix +
                    "OperState\":" + std::to_string(oper);
    // UNI entries carry no power member at all, so the default -1 is ignored for them.
    if (k.power) s += ",\"" + k.prefix + "TotalOpticalPowerLevel\":" + std::to_string(power);
    return s + "}";
}

std::string u(unsigned v) { return std::to_string(v); }

class OnuVideo : public e2e::RestconfSuite<e2e::Stack, e2e::kMsanMib> {
protected:
    // One snapshot of the simulator, taken under its lock after the stack is up, is the baseline
    // every case restores.
    static void SetUpTestSuite() {
        e2e::Suite<e2e::Stack>::SetUpTestSuite();
        auto lock = sim().lock();
        // Heap-owned and freed in TearDownTestSuite, after the last restore.
        seed = new nodesim::Snapshot(sim().snapshot());
    }
    static void TearDownTestSuite() {
        delete seed;
        e2e::Suite<e2e::Stack>::TearDownTestSuite();
    }
    // Restores the baseline and clears injected faults and recorded calls; tests call it again at
    // the start of each Kind so the second table never sees the first table's ports or calls.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().restore(*seed);
        }
        sim().clearFaults();
        sim().clearCalls();
    }

    // key is "<onu>" for a whole ONU or "<onu>,<port>" for one port.
    static std::string entryUrl(const Kind& k, const std::string& key) { return k.table + "/" + k.entry + "=" + key; }
    static Reply table(const Kind& k, const std::vector<std::string>& entries) {
        return e2e::mibTable("VELMARON-MSAN-MIB", k.table, k.entry, entries);
    }

    // Writes records straight into the daemon state, replacing any record under the same ONU and
    // port; no call is recorded.
    static void put(const Kind& k, const std::vector<Port>& ports) {
        auto lock = sim().lock();
        auto& v = sim().state<nodesim::OnuVideoPorts>();
        for (const Port& p : ports) {
            if (k.power) {
                rpcCatvAniStatus s{};
                s.ani = p.port;
                s.adminState = static_cast<rpcCatvAniAdminState>(p.admin);
                s.operState = static_cast<rpcCatvAniOperationalState>(p.oper);
                s.totalOpticalPower = p.power;
                s.present = p.present;
                v.anis[p.id][p.port] = s;
            } else {
                rpcCatvUniStatus s{};
                s.uni = p.port;
                s.adminState = static_cast<rpcCatvUniAdminState>(p.admin);
                s.operState = static_cast<rpcCatvUniOperationalState>(p.oper);
                s.present = p.present;
                v.unis[p.id][p.port] = s;
            }
        }
    }
    // The admin state the daemon holds for a port, or -1 for none.
    static int stored(const Kind& k, unsigned id, unsigned port) {
        auto lock = sim().lock();
        auto& v = sim().state<nodesim::OnuVideoPorts>();
        if (k.power) {
            auto onu = v.anis.find(id);
            if (onu == v.anis.end() || !onu->second.count(port)) return -1;
            return onu->second.at(port).adminState;
        }
        auto onu = v.unis.find(id);
        if (onu == v.unis.end() || !onu->second.count(port)) return -1;
        return onu->second.at(port).adminState;
    }

    // Every port the daemon holds, in its ONU's and key's order, as "<onu>/<key>: port <number>,
    // admin <state>": the number is the one stored in the record, which reads answer.
    static std::vector<std::string> held(const Kind& k) {
        auto lock = sim().lock();
        auto& v = sim().state<nodesim::OnuVideoPorts>();
        std::vector<std::string> out;
        // number is a pointer to member, letting one loop print ani for ANI records and uni for
        // UNI records.
        auto list = [&](const auto& onus, auto number) {
            for (const auto& [id, ports] : onus)
                for (const auto& [key, s] : ports)
                    out.push_back(u(id) + "/" + u(key) + ": port " + u(s.*number) + ", admin " + u(s.adminState));
        };
        if (k.power)
            list(v.anis, &rpcCatvAniStatus::ani);
        else
            list(v.unis, &rpcCatvUniStatus::uni);
        return out;
    }
    // A daemon that answers its records without their port numbers.
    static void dropNumbers() {
        auto lock = sim().lock();
        auto& v = sim().state<nodesim::OnuVideoPorts>();
        for (auto& [id, ports] : v.anis)
            for (auto& [key, s] : ports) s.ani = 0;
        for (auto& [id, ports] : v.unis)
            for (auto& [key, s] : ports) s.uni = 0;
    }

    // PATCHes of port 79 of ONU 12, held with admin state 1 under the number `number`: each
    // writes port 79 and no other; a body may repeat that port but not name another (0, 80),
    // which sends nothing. Leaves the port at admin state 1.
    static void patchPort79(const Kind& k, unsigned number) {
        const std::string url = entryUrl(k, kOnu12 + ",79");
        const std::string admin = "\"" + k.prefix + "AdminState\":";
        const std::string port = "\"" + k.portMember + "\":";
        const std::string as = "12/79: port " + u(number) + ", admin ";
        // The read half every PATCH of this port performs, accepted or refused.
        const std::vector<std::string> read = {"ifc-id(gpon0/1/2)", call(k.get, {12, 79})};
        const auto written = [&](unsigned state) {
            std::vector<std::string> c = read;
            c.push_back("ifc-id(gpon0/1/2)");
            c.push_back(call(k.set, {12, 79, state}));
            return c;
        };
        // Body admin 2 is sent as set argument 0, and the daemon stores 0.
        EXPECT_EQ(request("PATCH", url, "{" + admin + "2}"), kDone);
        EXPECT_EQ(calls(), written(0));
        EXPECT_EQ(held(k), std::vector<std::string>{as + "0"});
        // A body naming the same ONU and port 79 is accepted; admin 1 is sent as 1.
        EXPECT_EQ(request("PATCH", url, "{\"" + k.prefix + "OnuIfName\":\"gpon0/1/2\"," + port + "79," + admin + "1}"),
                  kDone);
        EXPECT_EQ(calls(), written(1));
        EXPECT_EQ(held(k), std::vector<std::string>{as + "1"});
        // A body naming port 0 or 80 is refused with 409 after the read but before any lookup or
        // set, so the record stays at admin 1.
        for (const char* other : {"0", "80"}) {
            EXPECT_EQ(request("PATCH", url, "{" + port + other + "," + admin + "2}"),
                      error(409, 43, 0, k.module + ": Different profile name '" + k.portDetail + "'; "))
                << other;
            EXPECT_EQ(calls(), read) << other;
            EXPECT_EQ(held(k), std::vector<std::string>{as + "1"}) << other;
        }
    }

    // The interface and ONU manager calls, in order, as "ifc-id(name)", "ifc-next(position)"
    // and "<procedure>(arguments)".
    static std::vector<std::string> calls() {
        std::vector<std::string> out;
        for (const auto& c : sim().calls()) {
            // Procedure number as text, matching the prefix call() builds.
            const std::string p = u(static_cast<unsigned>(c.procedure));
            // Interface calls are shown by name or list position; other programs than interface
            // and ONU manager are dropped.
            if (c.program == INTERFACE_PROG && c.procedure == RPC_INTERFACE_ID_GET)
                out.push_back("ifc-id(" + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)) + ")");
            else if (c.program == INTERFACE_PROG && c.procedure == RPC_INTERFACE_LIST_ITERATE)
                out.push_back("ifc-next(" + u(*c.decode<u_int>((xdrproc_t)xdr_u_int)) + ")");
            else if (c.program == INTERFACE_PROG)
                out.push_back("ifc " + p);
            else if (c.program != ONU_PROG)
                continue;
            else if (c.procedure == RPC_ONUCONFIG_CATV_ANI_ADMIN_STATE || c.procedure == RPC_ONUCONFIG_CATV_UNI_ADMIN_STATE) {
                // Admin sets of both tables are decoded with the ANI three-number layout: ONU id,
                // port, state.
                auto a = c.decode<rpc_onuconfig_catv_ani_admin_state_1_argument>(
                    (xdrproc_t)xdr_rpc_onuconfig_catv_ani_admin_state_1_argument);
                out.push_back(p + "(" + u(a->arg1) + "," + u(a->arg2) + "," + u(a->arg3) + ")");
            } else if (c.procedure == RPC_ONUCONFIG_CATV_ANI_PER_ONU_GET_STATUS_ALL ||
                       c.procedure == RPC_ONUCONFIG_CATV_UNI_PER_ONU_GET_STATUS_ALL) {
                // Per-ONU list calls carry only the ONU id.
                out.push_back(p + "(" + u(*c.decode<u_int>((xdrproc_t)xdr_u_int)) + ")");
            } else {
                // Remaining ONU calls (status get and delete) are decoded as ONU id and port.
                auto a = c.decode<rpc_onuconfig_catv_ani_get_status_1_argument>(
                    (xdrproc_t)xdr_rpc_onuconfig_catv_ani_get_status_1_argument);
                out.push_back(p + "(" + u(a->arg1) + "," + u(a->arg2) + ")");
            }
        }
        sim().clearCalls();
        return out;
    }
    // Builds "<procedure>(a,b,...)"; call(k.set, {12, 79, 0}) gives the set number followed by
    // "(12,79,0)".
    static std::string call(unsigned long procedure, std::vector<unsigned> args) {
        std::string s = u(static_cast<unsigned>(procedure)) + "(";
        for (size_t i = 0; i < args.size(); ++i) s += (i ? "," : "") + u(args[i]);
        return s + ")";
    }

    // Owned by SetUpTestSuite and TearDownTestSuite; null outside the suite.
    static inline nodesim::Snapshot* seed = nullptr;
};

TEST_F(OnuVideo, ReadsEveryOnuOfTheInterfaceList) {
    for (const Kind* k : kKinds) {
        SCOPED_TRACE(k->table);
        SetUp();
        // No video port anywhere: the walk asks every ONU and answers an empty list.
        std::vector<std::string> walk;
        {
            auto lock = sim().lock();
            unsigned position = 0;
            // With N interfaces the walk steps N+1 positions, the last finding the end, and lists
            // each ONU-type interface between steps.
            for (const auto& i : sim().node().interfaces) {
                walk.push_back("ifc-next(" + u(position++) + ")");
                if (i.type == RPC_IFC_TYPE_ONU) walk.push_back(call(k->list, {i.id}));
            }
            walk.push_back("ifc-next(" + u(position) + ")");
        }
        EXPECT_EQ(get(k->table), table(*k, {}));
        EXPECT_EQ(calls(), walk);

        // Ports of two ONUs, in interface order and the daemon's port order; ports the daemon
        // marks absent (admin state 2, or not present) are passed over.
        put(*k, {{12, 2, 0, 1, 0xFFFFFF9C}, {11, 3, 5, 2, 7}, {11, 1, 1, 0, 0}, {11, 4, 2, 0}, {11, 5, 1, 0, 0, 0}});
        // Output follows interface order then port order: ONU 11 ports 1 and 3 before ONU 12,
        // although ONU 12 was put first.
        const Reply all = table(*k, {shown(*k, "gpon0/1/1", 1, 1, 3, -1), shown(*k, "gpon0/1/1", 3, 2, 1, 7),
                                     shown(*k, "gpon0/1/2", 2, 2, 2, -100)});
        EXPECT_EQ(get(k->table), all);
        EXPECT_EQ(calls(), walk);
        // The entry node alone, and a key the expression does not take, read all ONUs too.
        EXPECT_EQ(get(k->table + "/" + k->entry), all);
        // An unencoded slash breaks the key, so the path falls back to reading the whole table.
        EXPECT_EQ(get(k->table + "/" + k->entry + "=gpon0/1/1"), all);
    }
}

TEST_F(OnuVideo, ReadsOneOnuOrOnePort) {
    for (const Kind* k : kKinds) {
        SCOPED_TRACE(k->table);
        SetUp();
        // Port 2 is admin 2 and so absent; ONU 13's port must not appear in ONU 11's reads.
        put(*k, {{11, 1, 1, 0}, {11, 2, 2, 1}, {11, 3, 0, 2, 40}, {13, 1, 1, 1}});
        const Reply ports = table(*k, {shown(*k, "gpon0/1/1", 1, 1, 3), shown(*k, "gpon0/1/1", 3, 2, 1, 40)});
        // Port 0 in the key means the whole ONU, read with one list call just like the bare ONU
        // key.
        for (const std::string& key : {kOnu11, kOnu11 + ",0"}) {
            EXPECT_EQ(get(entryUrl(*k, key)), ports) << key;
            EXPECT_EQ(calls(), (std::vector<std::string>{"ifc-id(gpon0/1/1)", call(k->list, {11})})) << key;
        }
        // An ONU without video ports.
        EXPECT_EQ(get(entryUrl(*k, kOnu12)), table(*k, {}));
        EXPECT_EQ(calls(), (std::vector<std::string>{"ifc-id(gpon0/1/2)", call(k->list, {12})}));

        EXPECT_EQ(get(entryUrl(*k, kOnu11 + ",3")), table(*k, {shown(*k, "gpon0/1/1", 3, 2, 1, 40)}));
        // A keyed port is read with the status get, not the per-ONU list.
        EXPECT_EQ(calls(), (std::vector<std::string>{"ifc-id(gpon0/1/1)", call(k->get, {11, 3})}));
        // Admin state 2, and a port the daemon does not have, are no port.
        const Reply missing = error(500, 160, 0, k->module + ": Error: Getting value.; ");
        EXPECT_EQ(get(entryUrl(*k, kOnu11 + ",2")), missing);
        EXPECT_EQ(get(entryUrl(*k, kOnu11 + ",9")), missing);
        // An ONU the interface daemon does not know.
        EXPECT_EQ(get(entryUrl(*k, "gpon0%2F9%2F9,1")),
                  error(400, 265, RPC_IFC_NOT_FOUND, k->module + ": Error: Wrong interface. '" + k->prefix + "OnuIfName'; "));
        // A port number that does not fit 32 bits.
        EXPECT_EQ(get(entryUrl(*k, kOnu11 + ",4294967296")), error(500, 17, 0, k->table + ": Invalid HTTP URL parameter; "));
        // Discards the calls of the refusals above.
        calls();

        // A member path, and a member the table does not have.
        EXPECT_EQ(get(entryUrl(*k, kOnu11) + "/" + k->prefix + "AdminState"),
                  table(*k, {"{\"" + k->prefix + "AdminState\":1}", "{\"" + k->prefix + "AdminState\":2}"}));
        // An unknown member yields an empty object rather than an error.
        EXPECT_EQ(get(entryUrl(*k, kOnu11 + ",1") + "/nothing"), table(*k, {"{}"}));
    }
}

TEST_F(OnuVideo, QueriesTakeFieldsPerEntry) {
    for (const Kind* k : kKinds) {
        SCOPED_TRACE(k->table);
        SetUp();
        put(*k, {{11, 1, 1, 0}, {11, 3, 0, 1}});
        // Members appear in the order the fields list names them, within each entry.
        EXPECT_EQ(get(entryUrl(*k, kOnu11) + "?fields=" + k->prefix + "OperState;" + k->prefix + "AdminState"),
                  table(*k, {"{\"" + k->prefix + "OperState\":3,\"" + k->prefix + "AdminState\":1}",
                             "{\"" + k->prefix + "OperState\":2,\"" + k->prefix + "AdminState\":2}"}));
        // An empty fields query returns the full entry.
        EXPECT_EQ(get(entryUrl(*k, kOnu11 + ",1") + "?fields"), table(*k, {shown(*k, "gpon0/1/1", 1, 1, 3)}));
        // A depth query is refused with code 13 once there is an entry to render.
        EXPECT_EQ(get(k->table + "?depth=1"), error(500, 13, 0, k->module + ": Invalid HTTP URL query filter; "));
        // Over no entry, a wrong first token is never looked at.
        EXPECT_EQ(get(entryUrl(*k, kOnu12) + "?depth=1"), table(*k, {}));
    }
}

TEST_F(OnuVideo, StatesAreShownByTheModulesNumbers) {
    for (const Kind* k : kKinds) {
        SCOPED_TRACE(k->table);
        SetUp();
        // Admin states 0, 1 and 5; operational states 0, 1, 2.
        put(*k, {{11, 1, 0, 0}, {11, 2, 1, 1}, {11, 3, 5, 2}});
        // Admin 5 falls into the same shown value as 0: both show as 2.
        EXPECT_EQ(get(entryUrl(*k, kOnu11)), table(*k, {shown(*k, "gpon0/1/1", 1, 2, 3), shown(*k, "gpon0/1/1", 2, 1, 2),
                                                        shown(*k, "gpon0/1/1", 3, 2, 1)}));
        // Operational state 3 in one entry fails the whole read.
        put(*k, {{13, 1, 1, 3}});
        const Reply unknown = error(500, 20, 0, k->module + ": JSON - creating error '" + k->prefix + "OperState'; ");
        EXPECT_EQ(get(k->table), unknown);
        // The ONU that put stored under id 13, read by port alone, fails the same way.
        EXPECT_EQ(get(entryUrl(*k, "gpon0%2F2%2F1,1")), unknown);
    }
}

TEST_F(OnuVideo, ListAndPortRefusalsAreFailures) {
    for (const Kind* k : kKinds) {
        SCOPED_TRACE(k->table);
        SetUp();
        put(*k, {{11, 1, 1, 0}});
        // The per-ONU list is the daemon's only with code 0.
        auto refuse = [&](rpcOnuEquipmentResult& r) {
            r.code = ONU_EQ_ERROR;
            std::snprintf(r.message, sizeof r.message, "%s", "busy");
        };
        if (k->power)
            sim().onReply<rpcCatvAniStatusPerOnu>(ONU_PROG, k->list, [&](rpcCatvAniStatusPerOnu& r) { refuse(r.result); });
        else
            sim().onReply<rpcCatvUniStatusPerOnu>(ONU_PROG, k->list, [&](rpcCatvUniStatusPerOnu& r) { refuse(r.result); });
        const Reply refused = error(500, 160, ONU_EQ_ERROR, k->module + ": Error: Getting value.; busy");
        EXPECT_EQ(get(entryUrl(*k, kOnu11)), refused);
        EXPECT_EQ(get(k->table), refused);
        sim().clearFaults();
        // A failed RPC, unlike a refused one, gives code 30 with no daemon code or message.
        sim().failCall(ONU_PROG, k->list);
        EXPECT_EQ(get(k->table), error(500, 30, 0, k->module + ": RPC call not successful; "));
        sim().clearFaults();
        // A failed interface lookup is reported against the ONU name member.
        sim().failCall(INTERFACE_PROG, RPC_INTERFACE_ID_GET);
        EXPECT_EQ(get(entryUrl(*k, kOnu11 + ",1")),
                  error(500, 30, 0, k->module + ": RPC call not successful '" + k->prefix + "OnuIfName'; "));
        sim().clearFaults();
    }
}

TEST_F(OnuVideo, PostSetsTheAdminStateOfTheUrlsPort) {
    for (const Kind* k : kKinds) {
        SCOPED_TRACE(k->table);
        SetUp();
        const std::string url = entryUrl(*k, kOnu11 + ",4");
        // No existence test; an empty body sends 1.
        EXPECT_EQ(request("POST", url), kDone);
        EXPECT_EQ(calls(), (std::vector<std::string>{"ifc-id(gpon0/1/1)", call(k->set, {11, 4, 1})}));
        EXPECT_EQ(stored(*k, 11, 4), 1);
        EXPECT_EQ(request("POST", url, "{\"" + k->prefix + "AdminState\":2}"), kDone);
        // Body admin 2 is sent as 0.
        EXPECT_EQ(calls(), (std::vector<std::string>{"ifc-id(gpon0/1/1)", call(k->set, {11, 4, 0})}));
        // The body may repeat the URL's key.
        EXPECT_EQ(request("POST", url, "{\"" + k->prefix + "OnuIfName\":\"gpon0/1/1\",\"" + k->portMember +
                                           "\":4,\"" + k->prefix + "AdminState\":1}"),
                  kDone);
        EXPECT_EQ(stored(*k, 11, 4), 1);
        // Discards the calls of the last POST so the refusal loop starts from none.
        calls();

        // Refusals that send nothing.
        const std::string admin = k->prefix + "AdminState";
        struct Case {
            std::string path, body;
            Reply reply;
        };
        // Every refusal here is decided from the URL or body, so none sends a lookup or set.
        const Case cases[] = {
            {url, "{\"" + admin + "\":3}", error(500, 21, 0, k->module + ": JSON - parsing error '" + admin + "'; ")},
            {url, "{\"" + admin + "\":\"1\"}",
             error(500, 24, 0, k->module + ": LOGGING - JSON parsing: invalid data type (long) in '" + admin + "'; ")},
            {url, "[1]", error(500, 21, 0, k->module + ": JSON - parsing error; ")},
            {url, "{\"" + k->prefix + "OnuIfName\":\"gpon0/1/2\"}",
             error(409, 43, 0, k->module + ": Different profile name '" + k->prefix + "OnuIfName'; ")},
            {url, "{\"" + k->portMember + "\":5}",
             error(409, 43, 0, k->module + ": Different profile name '" + k->portDetail + "'; ")},
            {entryUrl(*k, kOnu11), "", error(400, 341, 0, k->module + ": Value is missing. '" + k->portDetail + "'; ")},
            {k->table + "/" + k->entry + "=gpon0/1/1,4", "",
             error(400, 341, 0, k->module + ": Value is missing. '" + k->prefix + "OnuIfName'; ")},
            {k->table + "/" + k->entry, "",
             error(400, 341, 0, k->module + ": Value is missing. '" + k->prefix + "OnuIfName'; ")},
            {url + "x", "", error(500, 17, 0, k->table + ": Invalid HTTP URL parameter; ")},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(request("POST", c.path, c.body), c.reply) << c.path << " " << c.body;
            EXPECT_EQ(calls(), std::vector<std::string>{}) << c.path << " " << c.body;
        }
        // None of the refused requests changed the stored state.
        EXPECT_EQ(stored(*k, 11, 4), 1);

        // The daemon refuses (a port number it does not take, say).
        auto fail = [](rpcOnuEquipmentResult& r) { r.code = ONU_EQ_INVALID_VALUE; };
        sim().onReply<rpcOnuEquipmentResult>(ONU_PROG, k->set, fail);
        EXPECT_EQ(request("POST", url),
                  error(400, 161, ONU_EQ_INVALID_VALUE, k->module + ": Error: Setting value. '" + admin + "'; "));
        // The unknown ONU fails at the interface lookup with 265.
        EXPECT_EQ(request("POST", entryUrl(*k, "gpon0%2F9%2F9,4")),
                  error(400, 265, RPC_IFC_NOT_FOUND, k->module + ": Error: Wrong interface. '" + k->prefix + "OnuIfName'; "));
    }
}

TEST_F(OnuVideo, PatchChangesAPortThatExists) {
    for (const Kind* k : kKinds) {
        SCOPED_TRACE(k->table);
        SetUp();
        put(*k, {{11, 1, 0, 1}, {11, 2, 2, 0}});
        const std::string admin = k->prefix + "AdminState";
        // An empty body sends the current state again.
        EXPECT_EQ(request("PATCH", entryUrl(*k, kOnu11 + ",1")), kDone);
        EXPECT_EQ(calls(), (std::vector<std::string>{"ifc-id(gpon0/1/1)", call(k->get, {11, 1}), "ifc-id(gpon0/1/1)",
                                                     call(k->set, {11, 1, 0})}));
        EXPECT_EQ(request("PATCH", entryUrl(*k, kOnu11 + ",1"), "{\"" + admin + "\":1}"), kDone);
        EXPECT_EQ(stored(*k, 11, 1), 1);
        calls();
        // A missing port (admin state 2, or none) is 160 before the body is read.
        for (const std::string& key : {kOnu11 + ",2", kOnu11 + ",7"}) {
            EXPECT_EQ(request("PATCH", entryUrl(*k, key), "not json"),
                      error(500, 160, 0, k->module + ": Error: Getting value.; "))
                << key;
            EXPECT_EQ(calls(), (std::vector<std::string>{"ifc-id(gpon0/1/1)", call(k->get, {11, key == kOnu11 + ",2" ? 2u : 7u})}));
        }
        // The refused PATCH did not create port 7.
        EXPECT_EQ(stored(*k, 11, 7), -1);
        // Only admin 1 and 2 are taken in a body; 0 is refused after the read.
        EXPECT_EQ(request("PATCH", entryUrl(*k, kOnu11 + ",1"), "{\"" + admin + "\":0}"),
                  error(500, 21, 0, k->module + ": JSON - parsing error '" + admin + "'; "));
    }
}

// A port that POST made is read and changed by the number the URL gave it.
TEST_F(OnuVideo, PortsMadeByPostAreAddressedByTheirNumber) {
    for (const Kind* k : kKinds) {
        SCOPED_TRACE(k->table);
        SetUp();
        const std::string url = entryUrl(*k, kOnu12 + ",79");
        EXPECT_EQ(request("POST", url, "{\"" + k->prefix + "AdminState\":1}"), kDone);
        EXPECT_EQ(calls(), (std::vector<std::string>{"ifc-id(gpon0/1/2)", call(k->set, {12, 79, 1})}));
        // POST made a record numbered with the URL's port, 79.
        EXPECT_EQ(held(*k), std::vector<std::string>{"12/79: port 79, admin 1"});

        // The new record's operational state shows as 3.
        EXPECT_EQ(get(url), table(*k, {shown(*k, "gpon0/1/2", 79, 1, 3)}));
        EXPECT_EQ(get(entryUrl(*k, kOnu12)), table(*k, {shown(*k, "gpon0/1/2", 79, 1, 3)}));
        calls();
        // Runs the shared PATCH checks with the record's number equal to its key.
        patchPort79(*k, 79);
        EXPECT_EQ(get(url), table(*k, {shown(*k, "gpon0/1/2", 79, 1, 3)}));
    }
}

// The port a PATCH writes, and the one its body is checked against, is the URL's, whatever
// number the daemon's record holds.
TEST_F(OnuVideo, PatchWritesTheUrlsPortNotTheDaemonsNumber) {
    for (const Kind* k : kKinds) {
        SCOPED_TRACE(k->table);
        SetUp();
        put(*k, {{12, 79, 1, 0}});
        // Record keyed 79 now holds number 0, yet patchPort79 still writes 79 and still refuses a
        // body naming 0.
        dropNumbers();
        patchPort79(*k, 0);
    }
}

TEST_F(OnuVideo, DeleteRemovesThePort) {
    for (const Kind* k : kKinds) {
        SCOPED_TRACE(k->table);
        SetUp();
        put(*k, {{11, 3, 1, 0}});
        // A leaf of the port, or a name no leaf has, is no port: nothing is asked or removed.
        for (const std::string& leaf : {k->prefix + "AdminState", k->portMember, k->prefix + "OnuIfName",
                                        std::string("nosuchleaf")}) {
            // Any path below the port is refused with 501 before any call, whether or not the leaf
            // exists.
            EXPECT_EQ(request("DELETE", entryUrl(*k, kOnu11 + ",3/" + leaf)),
                      error(501, 12, 0, k->module + ": HTTP method not supported '" + leaf + "'; "))
                << leaf;
            EXPECT_EQ(calls(), std::vector<std::string>{}) << leaf;
            EXPECT_EQ(held(*k), std::vector<std::string>{"11/3: port 3, admin 1"}) << leaf;
        }
        // A body may only repeat the URL's port: another ONU or port, or a wrapper the table
        // does not read, is refused before any call.
        const std::string onu = "\"" + k->prefix + "OnuIfName\":";
        const std::string port = "\"" + k->portMember + "\":";
        const struct {
            std::string body;
            Reply reply;
        } refused[] = {
            {"{" + onu + "\"gpon0/1/2\"}", error(409, 43, 0, k->module + ": Different profile name '" + k->prefix + "OnuIfName'; ")},
            {"{" + port + "4}", error(409, 43, 0, k->module + ": Different profile name '" + k->portDetail + "'; ")},
            {"{\"" + k->entry + "\":{" + onu + "\"gpon0/1/1\"}}",
             error(500, 21, 0, k->module + ": JSON - parsing error '" + k->entry + "'; ")},
        };
        for (const auto& c : refused) {
            EXPECT_EQ(request("DELETE", entryUrl(*k, kOnu11 + ",3"), c.body), c.reply) << c.body;
            EXPECT_EQ(calls(), std::vector<std::string>{}) << c.body;
            EXPECT_EQ(held(*k), std::vector<std::string>{"11/3: port 3, admin 1"}) << c.body;
        }
        // Bodies that only repeat the URL's ONU and port, or are empty, delete it; put recreates
        // the port before each.
        for (const std::string& body : {"{" + onu + "\"gpon0/1/1\"}", "{" + onu + "\"gpon0/1/1\"," + port + "3}", std::string("{}")}) {
            put(*k, {{11, 3, 1, 0}});
            EXPECT_EQ(request("DELETE", entryUrl(*k, kOnu11 + ",3"), body), kDone) << body;
            EXPECT_EQ(calls(), (std::vector<std::string>{"ifc-id(gpon0/1/1)", call(k->del, {11, 3})})) << body;
            EXPECT_EQ(stored(*k, 11, 3), -1) << body;
        }
        put(*k, {{11, 3, 1, 0}});
        EXPECT_EQ(request("DELETE", entryUrl(*k, kOnu11 + ",3")), kDone);
        EXPECT_EQ(calls(), (std::vector<std::string>{"ifc-id(gpon0/1/1)", call(k->del, {11, 3})}));
        EXPECT_EQ(stored(*k, 11, 3), -1);
        // Refused: no such port any more.
        const std::string admin = k->prefix + "AdminState";
        // The daemon's not-found code and message come back as 400/161.
        EXPECT_EQ(request("DELETE", entryUrl(*k, kOnu11 + ",3")),
                  error(400, 161, ONU_EQ_NOT_FOUND, k->module + ": Error: Setting value. '" + admin + "'; No such ONU"));
        calls();
        // A trailing character on the port refuses the URL with 17.
        EXPECT_EQ(request("DELETE", entryUrl(*k, kOnu11 + ",3x")), error(500, 17, 0, k->table + ": Invalid HTTP URL parameter; "));
        EXPECT_EQ(request("DELETE", entryUrl(*k, kOnu11)),
                  error(400, 341, 0, k->module + ": Value is missing. '" + k->portDetail + "'; "));
        EXPECT_EQ(calls(), std::vector<std::string>{});
        EXPECT_EQ(request("PUT", entryUrl(*k, kOnu11 + ",3")), error(501, 12, 0, k->module + ": HTTP method not supported; "));
        // With the delete RPC failing, the port is reported by its admin state member with code
        // 30.
        sim().failCall(ONU_PROG, k->del);
        EXPECT_EQ(request("DELETE", entryUrl(*k, kOnu11 + ",3")),
                  error(500, 30, 0, k->module + ": RPC call not successful '" + admin + "'; "));
        sim().clearFaults();
    }
}

// No SetUp per Kind: these requests touch no daemon state. Each debugGet reports what the call
// before it set, so the order matters.
TEST_F(OnuVideo, DebugChildren) {
    for (const Kind* k : kKinds) {
        SCOPED_TRACE(k->table);
        EXPECT_EQ(request("POST", k->table + "/debugEnable"),
                  error(500, 10, 0, k->module + ": Invalid HTTP request; Debug enable"));
        EXPECT_EQ(get(k->table + "/debugGet"), error(500, 10, 0, k->table + ": Invalid HTTP request; Debug enabled"));
        EXPECT_EQ(get(k->table + "/debugDisable"), error(500, 10, 0, k->module + ": Invalid HTTP request; Debug disable"));
        EXPECT_EQ(get(k->table + "/debugGet"), error(500, 10, 0, k->table + ": Invalid HTTP request; Debug disabled"));
        EXPECT_EQ(get(k->table + "/other"), error(400, 14, 0, k->table + ": URL has invalid file path; "));
    }
}

}  // namespace
