// VELMARON-MSAN-MIB ONU configuration table end to end: the ONUs of the stand-in ONU manager as
// GET shows them, and the calls each PATCH makes, in their order and with their arguments.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface.h"
#include "onu.h"
#include "progs/onu_state.h"
#include "reply.h"
#include "restconf_client.h"

namespace {

namespace fs = std::filesystem;
using e2e::error;
using e2e::kAdmin;
using e2e::kDone;
using nodesim::Onu;

// Table path with the module prefix; kEntry and the three ONU keys build on it, and every "/" of
// an interface name inside a key is written as %2F.
const std::string kTable = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuCfgTable";
const std::string kEntry = kTable + "/msanOnuCfgEntry";
// The key is the ONU's interface name; the name lookups in the expected call lists show it
// decoded, so kOnu11 is looked up as gpon0/1/1.
const std::string kOnu11 = kEntry + "=gpon0%2F1%2F1";  // interface ids 11, 12 and 13 of the default node
const std::string kOnu12 = kEntry + "=gpon0%2F1%2F2";
const std::string kOnu13 = kEntry + "=gpon0%2F2%2F1";
// Directory whose regular files are the only names PATCH accepts as a default configuration file;
// ConfigDirectory fills it for the suites.
const char* const kConfigDirectory = "/opt/qn4751/neroot/active/etc/config/onu-default";

// Wraps entries in the module's table reply, the form every successful GET of this table is
// compared with; an empty list is what a read that finds no ONU returns.
Reply onus(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanOnuCfgTable", "msanOnuCfgEntry", entries);
}

// One entry as GET shows it. `secret` is the password, or on XGSPON boards the registration
// identifier.
struct Shown {
    std::string name;
    std::string secret;
    // The defaults are what an ONU with nothing set shows; the five-thousand-ONU test builds its
    // expected entries from a default Shown with only the name filled in.
    int pm = 2;
    std::string serial;
    int admin = 1;
    int dhcp = 2;
    std::string address = "0.0.0.0", mask = "0.0.0.0", gateway = "0.0.0.0";
    std::string file;
    // 6 is the status shown when the ONU has no equipment configuration, as SendConfigStatus
    // checks.
    int status = 6;
};
// Builds the entry in the member order GET uses. With xgspon the secret keeps its place but under
// the registration identifier's name. SendConfig, OnuResync and OnuResetFactoryDefault are always
// shown as 2, whatever a PATCH wrote.
std::string entry(const Shown& s, bool xgspon = false) {
    // Quotes without escaping, so no value used here may hold a quote or a backslash.
    auto text = [](const std::string& t) { return "\"" + t + "\""; };
    return R"({"msanOnuCfgIfName":)" + text(s.name) +
           (xgspon ? R"(,"msanOnuCfgRegistrationid":)" : R"(,"msanOnuCfgPassword":)") + text(s.secret) +
           R"(,"msanOnuCfgEnablePm":)" + std::to_string(s.pm) + R"(,"msanOnuCfgSerialNumber":)" + text(s.serial) +
           R"(,"msanOnuCfgAdminState":)" + std::to_string(s.admin) + R"(,"msanOnuCfgOnuDhcpMode":)" +
           std::to_string(s.dhcp) + R"(,"msanOnuCfgOnuIpAddress":)" + text(s.address) +
           R"(,"msanOnuCfgOnuIPMask":)" + text(s.mask) + R"(,"msanOnuCfgOnuDefaultGateway":)" + text(s.gateway) +
           R"(,"msanOnuCfgDefaultConfigFile":)" + text(s.file) + R"(,"msanOnuCfgSendConfig":2)" +
           R"(,"msanOnuCfgSendConfigStatus":)" + std::to_string(s.status) +
           R"(,"msanOnuCfgOnuResync":2,"msanOnuCfgOnuResetFactoryDefault":2})";
}

// The default node's ONUs.
const Shown kFlat12{"gpon0/1/1", "flat12-pw", 1, "VLMN0A1B2C3D", 1, 2,
                    "10.20.1.11", "255.255.255.0", "10.20.1.1", "residential.cfg", 1};
const Shown kFlat14{"gpon0/1/2", "flat14", 2, "VLMN0A1B2C3E", 1, 1, "0.0.0.0", "0.0.0.0", "0.0.0.0", "", 6};
const Shown kShop{"gpon0/2/1", "shop0001", 1, "VLMN00B00001", 1, 2, "0.0.0.0", "0.0.0.0", "0.0.0.0", "business.cfg", 4};

// Prints a host-order address most significant byte first: 0xC0A80507 gives 192.168.5.7.
std::string dotted(u_int a) {
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 255) + "." + std::to_string((a >> 8) & 255) +
           "." + std::to_string(a & 255);
}

// The calls of the ONU manager and the interface daemon, in order, with their arguments.
std::string describe(const nodesim::CallRecord& c) {
    // Decodes the whole argument as one unsigned int; used for procedures whose only argument is
    // an id.
    auto number = [&] { return std::to_string(*c.decode<u_int>((xdrproc_t)xdr_u_int)); };
    // Lower-case hexadecimal without leading zeros, so an argument of 0x340 prints as 340.
    auto hex = [](u_int v) {
        char text[16];
        std::snprintf(text, sizeof text, "%x", v);
        return std::string(text);
    };
    const std::string p = std::to_string(c.procedure);
    // Interface daemon calls get short names; ONU manager calls print their procedure number and
    // decoded arguments, which is the form of every expected call list below.
    if (c.program == INTERFACE_PROG) {
        switch (c.procedure) {
        case RPC_INTERFACE_ID_GET:
            // The lookup receives the decoded name, so a key of gpon0%2F9%2F9 shows as
            // ifc-id(gpon0/9/9).
            return "ifc-id(" + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)) + ")";
        case RPC_INTERFACE_TYPE_GET:
            return "ifc-type(" + number() + ")";
        case RPC_INTERFACE_SLOT_PORT_INTF_GET:
            return "ifc-name(" + number() + ")";
        case RPC_INTERFACE_STATE_SET: {
            auto a = c.decode<rpc_interface_state_set_1_argument>((xdrproc_t)xdr_rpc_interface_state_set_1_argument);
            // arg1 is the interface id; in the expected lists an admin state of 2 in the body
            // arrives here as 0 and a state of 1 as 1.
            return "ifc-state(" + std::to_string(a->arg1) + "," + std::to_string(a->arg2) + ")";
        }
        default:
            // Any other interface procedure still shows by number, so an unexpected call makes a
            // list differ rather than vanish.
            return "ifc " + p;
        }
    }
    switch (c.procedure) {
    case RPC_ONUCONFIG_GET_PER_PARTES:
    case RPC_ONUCONFIG_NEXT_GET_PER_PARTES: {
        auto a = c.decode<rpc_onuconfig_get_per_partes_1_argument>((xdrproc_t)xdr_rpc_onuconfig_get_per_partes_1_argument);
        // Three words in hexadecimal, then the id in decimal, as in 44(18001a0,340,1,11).
        return p + "(" + hex(a->arg1) + "," + hex(a->arg2) + "," + hex(a->arg3) + "," + std::to_string(a->arg4) + ")";
    }
    case RPC_ONUCONFIG_FIRST_GET_PER_PARTES: {
        auto a = c.decode<rpc_onuconfig_first_get_per_partes_1_argument>(
            (xdrproc_t)xdr_rpc_onuconfig_first_get_per_partes_1_argument);
        return p + "(" + hex(a->arg1) + "," + hex(a->arg2) + "," + hex(a->arg3) + ")";
    }
    case RPC_ONUCONFIG_PASSWORD_SET:
    case RPC_ONUCONFIG_SERIAL_NUMBER_SET:
    // These three are decoded with one layout, text first and then the id; the text is printed as
    // it arrives.
    case RPC_ONUCONFIG_REGISTRATIONID_SET: {
        auto a = c.decode<rpc_onuconfig_password_set_1_argument>((xdrproc_t)xdr_rpc_onuconfig_password_set_1_argument);
        return p + "(" + a->arg1 + "," + std::to_string(a->arg2) + ")";
    }
    case RPC_ONUCONFIG_DHCP_CLIENT_SET:
    case RPC_ONUCONFIG_PERFORMANCE_MONITORING_SET:
    case RPC_ONUCONFIG_RESET_FACTORY_DEFAULT:
    // Four procedures decoded with one two-field layout and printed in field order, so the id is
    // first for some, as 61(11,4), and second for others, as 29(1,12).
    case RPC_ONUCONFIG_OMCIMIB_RESYNC: {
        auto a = c.decode<rpc_onuconfig_omcimib_resync_1_argument>((xdrproc_t)xdr_rpc_onuconfig_omcimib_resync_1_argument);
        return p + "(" + std::to_string(a->arg1) + "," + std::to_string(a->arg2) + ")";
    }
    case RPC_ONUCONFIG_NETWORK_IP_MASK_SET: {
        auto a = c.decode<rpc_onuconfig_network_ip_mask_set_1_argument>(
            (xdrproc_t)xdr_rpc_onuconfig_network_ip_mask_set_1_argument);
        return p + "(" + dotted(a->arg1) + "," + dotted(a->arg2) + "," + std::to_string(a->arg3) + ")";
    }
    case RPC_ONUCONFIG_NETWORK_GW_SET: {
        auto a = c.decode<rpc_onuconfig_network_gw_set_1_argument>((xdrproc_t)xdr_rpc_onuconfig_network_gw_set_1_argument);
        return p + "(" + dotted(a->arg1) + "," + std::to_string(a->arg2) + ")";
    }
    case RPC_ONUEQUIP_ONU_CONFIG_FILENAME_SET: {
        auto a = c.decode<rpc_onuequip_onu_config_filename_set_1_argument>(
            (xdrproc_t)xdr_rpc_onuequip_onu_config_filename_set_1_argument);
        // The id then the file name as sent, as 100(12,new.cfg).
        return p + "(" + std::to_string(a->arg1) + "," + a->arg2 + ")";
    }
    case RPC_ONUCONFIG_RESET:
    case RPC_ONUCONFIG_RESET_BACKUP_IMAGE:
    case RPC_ONUEQUIP_ONU_CONFIG_GET:
    case RPC_ONUEQUIP_ONU_CONFIG_FILENAME_DELETE:
    case RPC_ONUEQUIP_ONU_CONFIG_SEND_CONFIG:
        // Procedures whose argument is only the id.
        return p + "(" + number() + ")";
    default:
        // Unlisted ONU manager procedures show by number alone, without arguments.
        return "onu " + p;
    }
}

using Calls = std::vector<std::string>;
// The expected list for requests refused before any daemon is asked, not even the name lookup.
const Calls kNoCalls;

// What one ONU's reading asks, after its name or id is known.
Calls readOne(const std::string& name, unsigned id) {
    const std::string n = std::to_string(id);
    // A keyed read asks in this order: the name-to-id lookup, a 104 call with the id, then a 44
    // call with three fixed words and the id; the words are compared as text only.
    return {"ifc-id(" + name + ")", "104(" + n + ")", "44(18001a0,340,1," + n + ")"};
}
// A full-table read: one 45 call starts it, then for each ONU in store order its name from the
// interface daemon, a 104 call and a 46 call with the same id. walk({}) is just the starting call.
Calls walk(const std::vector<unsigned>& ids) {
    Calls out{"45(18001a0,140,1)"};
    for (unsigned id : ids) {
        const std::string n = std::to_string(id);
        out.insert(out.end(), {"ifc-name(" + n + ")", "104(" + n + ")", "46(18001a0,140,1," + n + ")"});
    }
    return out;
}

// The board identity file names a board type that would win over the ports daemon's, and the
// board's features are fixed at Apache's first request: each board kind has a server of its
// own, and the file is moved aside meanwhile.
struct BoardStack : e2e::Stack {
    // Renamed to this name plus ".onu-test" while the stack lives.
    static constexpr const char* kBoardIdFile = "/tmp/get_board_id";
    nodesim::Snapshot seed;
    // True only if the rename succeeded, so the destructor moves back only a file this object
    // moved.
    bool boardFileMoved = false;

    explicit BoardStack(int boardType) {
        std::error_code ec;
        // The comma expression renames and then tests the error code; a missing file or a failed
        // rename leaves the flag false and the file untouched.
        boardFileMoved = fs::exists(kBoardIdFile) && (fs::rename(kBoardIdFile, std::string(kBoardIdFile) + ".onu-test", ec), !ec);
        auto lock = sim.lock();
        // Set under the lock before the snapshot, so every restore in SetUp keeps this board type.
        sim.node().boardType = boardType;
        // The state each test starts from; SetUp and ReadsThatFail restore it.
        seed = sim.snapshot();
    }
    ~BoardStack() {
        std::error_code ec;
        // Moved back with an error code, so a failed rename never throws from the destructor.
        if (boardFileMoved) fs::rename(std::string(kBoardIdFile) + ".onu-test", kBoardIdFile, ec);
    }
};

// The node's default configuration directory with two files and a folder; what the suite made
// goes again after it, what was there stays.
class ConfigDirectory {
public:
    ConfigDirectory() {
        // Walks up to the highest ancestor that does not exist yet; that one root is what the
        // destructor removes with everything under it. If the whole path already exists,
        // createdRoot_ stays empty and only made_ is undone.
        for (fs::path p = kConfigDirectory; !p.empty() && p != p.root_path() && !fs::exists(p); p = p.parent_path())
            createdRoot_ = p;
        fs::create_directories(kConfigDirectory);
        for (const char* name : {"new.cfg", "residential.cfg"}) {
            const fs::path file = fs::path(kConfigDirectory) / name;
            // A file already present keeps its content and is not recorded, so the destructor
            // never removes it.
            if (fs::exists(file)) continue;
            std::ofstream(file) << "# ONU defaults\n";
            made_.push_back(file);
        }
        const fs::path folder = fs::path(kConfigDirectory) / "folder.cfg";
        // create_directory returns false for a folder already there, so only one made here is
        // recorded; the folder gives DefaultConfigFiles a name that is not a regular file.
        if (fs::create_directory(folder)) made_.push_back(folder);
    }
    ~ConfigDirectory() {
        std::error_code ec;
        // Removal with an error code reports failures through ec instead of throwing.
        for (const auto& p : made_) fs::remove(p, ec);
        // Only reached when this object created part of the path; anything there before stays.
        if (!createdRoot_.empty()) fs::remove_all(createdRoot_, ec);
    }

private:
    fs::path createdRoot_;
    std::vector<fs::path> made_;
};

class OnuCfg : public ::testing::Test {
protected:
    // The directory is made before the stack starts; TearDownTestSuite deletes in the reverse
    // order.
    static void start(int boardType) {
        directory = new ConfigDirectory;
        stack = new BoardStack(boardType);
    }
    static void TearDownTestSuite() {
        delete stack;
        stack = nullptr;
        delete directory;
        directory = nullptr;
    }
    void SetUp() override {
        {
            auto lock = sim().lock();
            // Restored under the lock so the simulator is not read while its state is replaced.
            sim().restore(stack->seed);
        }
        sim().clearFaults();
        // Cleared so the first calls() of a test sees only that test's requests.
        sim().clearCalls();
    }

    // Valid only between start and TearDownTestSuite, since stack is null outside them.
    static nodesim::Simulator& sim() { return stack->sim; }
    static Reply request(const std::string& method, const std::string& path, const std::string& body = "") {
        // Every request is sent with the admin credentials under /restconf/data/; only the reply
        // is kept.
        return httpRequest(stack->apache.url("/restconf/data/" + path), method, kAdmin, body).reply;
    }
    static Reply get(const std::string& path) { return request("GET", path); }
    static Reply patch(const std::string& path, const std::string& body) { return request("PATCH", path, body); }

    // Keeps ONU manager and interface daemon calls only, in the order made, and clears the record,
    // so each list covers the requests since the previous calls().
    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls())
            if (c.program == ONU_PROG || c.program == INTERFACE_PROG) out.push_back(describe(c));
        sim().clearCalls();
        return out;
    }
    static void onu(unsigned id, const std::function<void(Onu&)>& edit) {
        auto lock = sim().lock();
        // find is dereferenced unchecked, so the id must be in the store.
        edit(*sim().state<nodesim::OnuManager>().onus.find(id));
    }
    // The ONU manager refuses `procedure` with `status` and a text, and changes nothing.
    static void refuse(unsigned long procedure, int status) {
        auto lock = sim().lock();
        // Assignment replaces an earlier refusal of the same procedure, which the status loops
        // rely on.
        sim().state<nodesim::OnuManager>().refusals[procedure] = {status, "refused by the ONU manager"};
    }

    // Shared by both board suites: each suite's SetUpTestSuite fills them and its
    // TearDownTestSuite deletes them, so one suite's stack is gone before the next is built.
    static inline BoardStack* stack = nullptr;
    static inline ConfigDirectory* directory = nullptr;
};

class GponBoard : public OnuCfg {
protected:
    // The board type the stack is built with; the two suites differ only in it.
    static void SetUpTestSuite() { start(1); }
};

class XgsponBoard : public OnuCfg {
protected:
    static void SetUpTestSuite() { start(13); }
};

// ---- reading ----------------------------------------------------------------------------

TEST_F(GponBoard, EveryOnuAndOne) {
    // Store order is the order of interface ids 11, 12, 13.
    const Reply all = onus({entry(kFlat12), entry(kFlat14), entry(kShop)});
    EXPECT_EQ(get(kTable), all);
    EXPECT_EQ(calls(), walk({11, 12, 13}));
    // A key with one encoded separator, another case or no key at all is no key: every ONU.
    for (const std::string& path : {kEntry, kEntry + "=gpon0%2F1", kEntry + "=GPON0%2F1%2F1", kEntry + "="}) {
        // Each of these paths reads the whole table with the same walk, not a keyed read.
        EXPECT_EQ(get(path), all) << path;
        EXPECT_EQ(calls(), walk({11, 12, 13})) << path;
    }

    // A full key makes the three-call keyed read instead of the walk.
    EXPECT_EQ(get(kOnu12), onus({entry(kFlat14)}));
    EXPECT_EQ(calls(), readOne("gpon0/1/2", 12));
    // The key as the expression takes it: trailing text is not read.
    EXPECT_EQ(get(kOnu11 + "x"), onus({entry(kFlat12)}));
    // The lookup gets the name without the trailing text.
    EXPECT_EQ(calls(), readOne("gpon0/1/1", 11));

    // A member after the key shows that member only; one the table does not know, nothing.
    EXPECT_EQ(get(kOnu11 + "/msanOnuCfgSerialNumber"), onus({R"({"msanOnuCfgSerialNumber":"VLMN0A1B2C3D"})"}));
    // On this board the registration identifier is no member of the entry, so asking for it shows
    // an empty object.
    EXPECT_EQ(get(kOnu11 + "/msanOnuCfgRegistrationid"), onus({"{}"}));
    EXPECT_EQ(get(kEntry + "/msanOnuCfgIfName"),
              onus({R"({"msanOnuCfgIfName":"gpon0/1/1"})", R"({"msanOnuCfgIfName":"gpon0/1/2"})",
                    R"({"msanOnuCfgIfName":"gpon0/2/1"})"}));
    // "fields": the members in the query's order, a member named twice twice; the path's member
    // plays no part; "fields" alone is the whole entry.
    EXPECT_EQ(get(kEntry + "?fields=msanOnuCfgAdminState;msanOnuCfgIfName"),
              onus({R"({"msanOnuCfgAdminState":1,"msanOnuCfgIfName":"gpon0/1/1"})",
                    R"({"msanOnuCfgAdminState":1,"msanOnuCfgIfName":"gpon0/1/2"})",
                    R"({"msanOnuCfgAdminState":1,"msanOnuCfgIfName":"gpon0/2/1"})"}));
    // With "fields" the path's member is ignored and a duplicate name is shown twice.
    EXPECT_EQ(get(kOnu13 + "/msanOnuCfgIfName?fields=msanOnuCfgOnuDhcpMode;msanOnuCfgOnuDhcpMode"),
              onus({R"({"msanOnuCfgOnuDhcpMode":2,"msanOnuCfgOnuDhcpMode":2})"}));
    EXPECT_EQ(get(kOnu13 + "?fields"), onus({entry(kShop)}));
    // The depth query is refused only because there is an entry to show; with an empty store the
    // same query succeeds.
    EXPECT_EQ(get(kOnu13 + "?depth=1"), error(500, 13, 0, "Onu Config: Invalid HTTP URL query filter; "));
}

TEST_F(GponBoard, EmptyStoreAndRefusedFirstRead) {
    {
        auto lock = sim().lock();
        // Only the ONU store is emptied; the interfaces stay.
        sim().state<nodesim::OnuManager>().onus.clear();
    }
    EXPECT_EQ(get(kTable), onus({}));
    // An empty store ends the walk after its starting call.
    EXPECT_EQ(calls(), Calls{"45(18001a0,140,1)"});
    EXPECT_EQ(get(kEntry + "?depth=1"), onus({}));

    // Both statuses give the same 134 reply, with the manager's status passed through as the
    // detail code.
    for (int status : {1, 13}) {
        refuse(RPC_ONUCONFIG_FIRST_GET_PER_PARTES, status);
        EXPECT_EQ(get(kTable), error(400, 134, status,
                                     "Onu Config: Interface: Invalid ONU interface 'ONU Config - all'; "
                                     "refused by the ONU manager"));
    }
}

TEST_F(GponBoard, KeysThatNameNoOnu) {
    {
        auto lock = sim().lock();
        // A non-ONU interface named eth0/1/1 with id 40: the name lookup finds it, but the ONU
        // manager has no such ONU.
        nodesim::Interface port;
        port.slot = "eth0";
        port.slotNumber = 2;
        port.port = 1;
        port.subPort = 1;
        port.type = RPC_IFC_TYPE_ETHERNET_OTHER;
        port.id = 40;
        sim().node().interfaces.put(port);
    }
    // An interface that is no ONU: no equipment configuration, then the record is refused.
    EXPECT_EQ(get(kEntry + "=eth0%2F1%2F1"),
              error(400, 134, ONU_EQ_NOT_FOUND, "Onu Config: Interface: Invalid ONU interface 'ONU Config - eth0/1/1'; No such ONU"));
    // The read gets through all three calls before the ONU manager's refusal ends it.
    EXPECT_EQ(calls(), readOne("eth0/1/1", 40));
    // An interface the interface daemon does not know.
    EXPECT_EQ(get(kEntry + "=gpon0%2F9%2F9?fields=msanOnuCfgIfName"),
              error(400, 131, RPC_IFC_NOT_FOUND, "Onu Config: Interface: Invalid interface 'msanOnuCfgIfName'; "));
    // An unknown name stops the read after the lookup alone.
    EXPECT_EQ(calls(), Calls{"ifc-id(gpon0/9/9)"});
}

// Each pair is a stored hexadecimal text and what GET shows: a byte that is not printable shows as
// "*", and a text with nothing printable, an empty one or an odd-length one such as "7" shows as
// the empty text.
TEST_F(GponBoard, PasswordsShownPrintable) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"616263", "abc"}, {"61016263", "a*bc"}, {"80ff7e", "**~"}, {"0102", ""}, {"", ""}, {"7", ""},
    };
    for (const auto& c : cases) {
        // The lambda captures the case by reference, which is safe because onu runs it before
        // returning.
        onu(11, [&](Onu& o) { nodesim::putText(o.config.cfgPassword, c.stored); });
        EXPECT_EQ(get(kOnu11 + "?fields=msanOnuCfgPassword"),
                  onus({std::string(R"({"msanOnuCfgPassword":")") + c.shown + "\"}"}))
            << c.stored;
    }
}

TEST_F(GponBoard, SendConfigStatus) {
    const struct {
        int stored;
        int shown;
    } cases[] = {{0, 2}, {1, 2}, {2, 1}, {3, 3}, {4, 4}};
    for (const auto& c : cases) {
        onu(11, [&](Onu& o) { o.configStatus = c.stored; });
        EXPECT_EQ(get(kOnu11 + "/msanOnuCfgSendConfigStatus"),
                  onus({R"({"msanOnuCfgSendConfigStatus":)" + std::to_string(c.shown) + "}"}))
            << c.stored;
    }
    // No equipment configuration: no file, status 6.
    onu(11, [](Onu& o) { o.configData = false; });
    // The file and the status are shown from the equipment configuration, so without one they fall
    // back to the empty name and 6.
    EXPECT_EQ(get(kOnu11 + "?fields=msanOnuCfgDefaultConfigFile;msanOnuCfgSendConfigStatus"),
              onus({R"({"msanOnuCfgDefaultConfigFile":"","msanOnuCfgSendConfigStatus":6})"}));

    // A status no number stands for fails every read that shows it, and only those.
    onu(12, [](Onu& o) {
        o.configData = true;
        // 5 has no shown number, so building any reply that holds the status fails.
        o.configStatus = 5;
    });
    const Reply unknown = error(500, 20, 0, "Onu Config: JSON - creating error 'msanOnuCfgSendConfigStatus'; ");
    // The keyed read, the table read and a fields query naming the status fail alike.
    EXPECT_EQ(get(kOnu12), unknown);
    EXPECT_EQ(get(kTable), unknown);
    EXPECT_EQ(get(kOnu12 + "?fields=msanOnuCfgSendConfig;msanOnuCfgSendConfigStatus"), unknown);
    // A read that leaves the status out still succeeds for the same ONU.
    EXPECT_EQ(get(kOnu12 + "/msanOnuCfgSerialNumber"), onus({R"({"msanOnuCfgSerialNumber":"VLMN0A1B2C3E"})"}));

    // Another refusal of the equipment configuration is a failed read, not "none".
    refuse(RPC_ONUEQUIP_ONU_CONFIG_GET, ONU_EQ_ERROR);
    // Unlike the refusal that ends in ONU_EQ_NOT_FOUND, this one fails the read with 160 and
    // passes the status on.
    const Reply failed = error(500, 160, ONU_EQ_ERROR, "Onu Config: Error: Getting value.; refused by the ONU manager");
    // One refused ONU also fails the whole-table read.
    EXPECT_EQ(get(kOnu11), failed);
    EXPECT_EQ(get(kTable), failed);
}

TEST_F(GponBoard, ReadsThatFail) {
    // The name of a walked ONU that the interface daemon does not know ends the walk.
    {
        auto lock = sim().lock();
        // Only the interface is removed; ONU 12 stays in the store.
        sim().node().interfaces.remove(12u);
    }
    EXPECT_EQ(get(kTable), error(400, 131, RPC_IFC_NOT_FOUND, "BLL interfaces: Interface: Invalid interface 'Interface'; "));
    // The walk stops at the failed name lookup; ONU 13 is never asked for.
    EXPECT_EQ(calls(), Calls({"45(18001a0,140,1)", "ifc-name(11)", "104(11)", "46(18001a0,140,1,11)", "ifc-name(12)"}));

    sim().stopProgram(ONU_PROG);
    // The message names the part that failed: the whole-table read, a keyed read, or the first
    // setter of a PATCH.
    EXPECT_EQ(get(kTable), error(500, 30, 0, "Onu Config: RPC call not successful 'ONU Config - all'; "));
    EXPECT_EQ(get(kOnu11), error(500, 30, 0, "Onu Config: RPC call not successful; "));
    // The lookup still answers, so the PATCH fails only at its first setter call.
    EXPECT_EQ(patch(kOnu11, R"({"msanOnuCfgEnablePm":2})"),
              error(500, 30, 0, "Onu Config: RPC call not successful 'Enable PM'; "));
    sim().startProgram(ONU_PROG);
    sim().stopProgram(INTERFACE_PROG);
    // With the interface daemon stopped, the keyed read fails at the lookup and the walk at its
    // first name.
    EXPECT_EQ(get(kOnu11), error(500, 30, 0, "Onu Config: RPC call not successful 'msanOnuCfgIfName'; "));
    EXPECT_EQ(get(kTable), error(500, 30, 0, "BLL interfaces: RPC call not successful 'Interface'; "));
    sim().startProgram(INTERFACE_PROG);
    // Restarting both programs is enough for reads to succeed again.
    EXPECT_EQ(get(kOnu11), onus({entry(kFlat12)}));
    {
        auto lock = sim().lock();
        // Restoring the seed brings back the full three-ONU store.
        sim().restore(stack->seed);
    }
    EXPECT_EQ(get(kTable), onus({entry(kFlat12), entry(kFlat14), entry(kShop)}));
}

TEST_F(GponBoard, FiveThousandOnusAreListedAndOneMoreFails) {
    std::vector<std::string> expected;
    {
        auto lock = sim().lock();
        auto& interfaces = sim().node().interfaces;
        auto& store = sim().state<nodesim::OnuManager>().onus;
        interfaces.clear();
        store.clear();
        for (unsigned id = 1; id <= 5001; ++id) {
            nodesim::Interface i;
            i.slot = "gpon0";
            // 128 sub-ports per port: id 129 gives port 2, sub-port 1.
            i.port = 1 + (id - 1) / 128;
            i.subPort = 1 + (id - 1) % 128;
            i.type = RPC_IFC_TYPE_ONU;
            i.id = id;
            interfaces.put(i);
            // The last id gets an interface but no ONU until after the first read.
            if (id == 5001) continue;
            Onu o;
            o.id = id;
            store.put(o);
            Shown s;
            // The name comes from the interface, so expected entries follow the same scheme.
            s.name = i.name();
            expected.push_back(entry(s));
        }
    }
    // All 5000 default ONUs appear in one reply.
    EXPECT_EQ(get(kTable), onus(expected));
    {
        auto lock = sim().lock();
        Onu o;
        o.id = 5001;
        sim().state<nodesim::OnuManager>().onus.put(o);
    }
    // With the 5001st ONU the read fails with 160 and no detail, even when only names are asked
    // for.
    EXPECT_EQ(get(kTable + "?fields=msanOnuCfgIfName"), error(500, 160, 0, "Onu Config: Error: Getting value.; "));
}

// ---- PATCH ------------------------------------------------------------------------------

TEST_F(GponBoard, EverySetterInItsOrder) {
    // The body's order is not the order of the calls.
    const std::string body =
        R"({"msanOnuCfgOnuResetFactoryDefault":1,"msanOnuCfgOnuResync":1,"msanOnuCfgSendConfigStatus":4,)"
        R"("msanOnuCfgSendConfig":1,"msanOnuCfgDefaultConfigFile":"new.cfg","msanOnuCfgOnuResetBackupImage":1,)"
        R"("msanOnuCfgOnuReset":1,"msanOnuCfgOnuDefaultGateway":"192.168.0.1","msanOnuCfgOnuIPMask":"255.255.0.0",)"
        R"("msanOnuCfgOnuIpAddress":"192.168.5.7","msanOnuCfgOnuDhcpMode":2,"msanOnuCfgAdminState":2,)"
        R"("msanOnuCfgSerialNumber":"ABCD12345678","msanOnuCfgEnablePm":1,"msanOnuCfgPassword":"n3w-Pass",)"
        R"("msanOnuCfgRegistrationid":"not on this board","msanOnuCfgIfName":"gpon0/1/2","unknown":[1]})";
    // The IfName member equal to the key is accepted, and the unknown member and the registration
    // identifier are ignored on this board.
    EXPECT_EQ(patch(kOnu12, body), kDone);
    // Fixed order after the lookup: password, PM, serial, admin state through the interface
    // daemon, DHCP, address with mask, gateway, two reset calls, file, send, then the type check
    // before the resync and the factory reset last.
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/1/2)", "24(6e33772d50617373,12)", "29(1,12)", "25(4142434412345678,12)",
                              "ifc-state(12,0)", "26(2,12)", "27(192.168.5.7,255.255.0.0,12)", "28(192.168.0.1,12)",
                              "22(12)", "41(12)", "100(12,new.cfg)", "106(12)", "ifc-type(12)", "61(12,4)",
                              "59(12,0)"}));
    // The written send status is not stored; the status shown comes from the send itself.
    EXPECT_EQ(get(kOnu12), onus({entry({"gpon0/1/2", "n3w-Pass", 1, "ABCD12345678", 2, 2, "192.168.5.7",
                                        "255.255.0.0", "192.168.0.1", "new.cfg", 2})}));

    // The other values of each member; requests of value 2 send nothing.
    calls();
    // Action members set to 2 send nothing, and an empty password is sent as empty text.
    EXPECT_EQ(patch(kOnu12, R"({"msanOnuCfgEnablePm":2,"msanOnuCfgSerialNumber":"0123456789abcdef",)"
                            R"("msanOnuCfgAdminState":1,"msanOnuCfgOnuDhcpMode":1,"msanOnuCfgOnuReset":2,)"
                            R"("msanOnuCfgOnuResetBackupImage":2,"msanOnuCfgSendConfig":2,)"
                            R"("msanOnuCfgOnuResetFactoryDefault":2,"msanOnuCfgPassword":""})"),
              kDone);
    // Without address members DHCP mode 1 sends only its own call.
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/1/2)", "24(,12)", "29(2,12)", "25(0123456789abcdef,12)", "ifc-state(12,1)",
                              "26(1,12)"}));
    // An empty body changes nothing.
    EXPECT_EQ(patch(kOnu12, ""), kDone);
    // An empty body still makes the name lookup.
    EXPECT_EQ(calls(), Calls{"ifc-id(gpon0/1/2)"});
}

TEST_F(GponBoard, AddressOrMaskAloneKeepsTheOther) {
    EXPECT_EQ(patch(kOnu11, R"({"msanOnuCfgOnuIpAddress":"10.20.1.99"})"), kDone);
    // An address alone first reads the ONU's stored mask with a 44 call, then sends both together.
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/1/1)", "44(18001a0,340,1,11)", "27(10.20.1.99,255.255.255.0,11)"}));
    EXPECT_EQ(patch(kOnu11, R"({"msanOnuCfgOnuIPMask":"255.255.0.0"})"), kDone);
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/1/1)", "44(18001a0,340,1,11)", "27(10.20.1.99,255.255.0.0,11)"}));
    EXPECT_EQ(patch(kOnu11, R"({"msanOnuCfgOnuIPMask":"255.0.0.0","msanOnuCfgOnuIpAddress":"10.1.1.1"})"), kDone);
    // Both given: no read is needed.
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/1/1)", "27(10.1.1.1,255.0.0.0,11)"}));
    // A read refused: nothing is sent.
    refuse(RPC_ONUCONFIG_GET_PER_PARTES, ONU_EQ_ERROR);
    // A refused read stops the change before anything is sent.
    EXPECT_EQ(patch(kOnu11, R"({"msanOnuCfgOnuIpAddress":"10.20.1.11"})"),
              error(500, 160, ONU_EQ_ERROR, "Onu Config: Error: Getting value. 'ONU IP Address / Mask'; refused by the ONU manager"));
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/1/1)", "44(18001a0,340,1,11)"}));
}

TEST_F(GponBoard, RefusedMembersSendNothing) {
    // Code 43 maps to 409, every other to 500; the member, when named, goes in quotes before the
    // ";".
    auto invalid = [](int code, const std::string& text, const std::string& member) {
        return error(code == 43 ? 409 : 500, code, 0, "Onu Config: " + text + (member.empty() ? "" : " '" + member + "'") + "; ");
    };
    const std::string badData = "LOGGING - JSON parsing: setting invalid data";
    const struct {
        std::string body;
        Reply reply;
    } cases[] = {
        {R"({"msanOnuCfgPassword":"12345678901"})",
         invalid(27, "LOGGING - JSON parsing: string too long", "msanOnuCfgPassword")},
        {R"({"msanOnuCfgPassword":"ab\u0007c"})", invalid(28, badData, "msanOnuCfgPassword")},
        {R"({"msanOnuCfgPassword":"\u00e9t\u00e9"})", invalid(28, badData, "msanOnuCfgPassword")},
        {R"({"msanOnuCfgIfName":"gpon0/1/1","msanOnuCfgEnablePm":3})",
         invalid(21, "JSON - parsing error", "msanOnuCfgEnablePm")},
        {R"({"msanOnuCfgEnablePm":1,"msanOnuCfgOnuResync":0})", invalid(21, "JSON - parsing error", "msanOnuCfgOnuResync")},
        {R"({"msanOnuCfgAdminState":"1"})",
         invalid(24, "LOGGING - JSON parsing: invalid data type (long) in", "msanOnuCfgAdminState")},
        {R"({"msanOnuCfgOnuDhcpMode":1.5})",
         invalid(24, "LOGGING - JSON parsing: invalid data type (long) in", "msanOnuCfgOnuDhcpMode")},
        {R"({"msanOnuCfgOnuReset":4294967297})", invalid(32, "LOGGING - JSON parsing: value is out of range!", "msanOnuCfgOnuReset")},
        {R"({"msanOnuCfgSerialNumber":"ABC"})", invalid(28, badData, "msanOnuCfgSerialNumber")},
        {R"({"msanOnuCfgSerialNumber":"ABCD1234567G"})", invalid(28, badData, "msanOnuCfgSerialNumber")},
        {R"({"msanOnuCfgSerialNumber":"AB\tD12345678"})", invalid(28, badData, "msanOnuCfgSerialNumber")},
        {R"({"msanOnuCfgSerialNumber":"0123456789ABCDEX"})", invalid(28, badData, "msanOnuCfgSerialNumber")},
        {R"({"msanOnuCfgOnuIpAddress":"256.1.1.1"})", invalid(28, badData, "msanOnuCfgOnuIpAddress")},
        {R"({"msanOnuCfgOnuIPMask":"255.255.255.0 "})", invalid(28, badData, "msanOnuCfgOnuIPMask")},
        {R"({"msanOnuCfgOnuDefaultGateway":"10.1.1"})", invalid(28, badData, "msanOnuCfgOnuDefaultGateway")},
        {R"({"msanOnuCfgIfName":"gpon0/1/2","msanOnuCfgEnablePm":1})", invalid(43, "Different profile name", "msanOnuCfgIfName")},
        {R"({"msanOnuCfgIfName":""})", invalid(43, "Different profile name", "msanOnuCfgIfName")},
        {R"({"msanOnuCfgIfName":11})", invalid(22, "LOGGING - JSON parsing: invalid data type (String) in", "msanOnuCfgIfName")},
        {R"({"msanOnuCfgDefaultConfigFile":null})",
         invalid(22, "LOGGING - JSON parsing: invalid data type (String) in", "msanOnuCfgDefaultConfigFile")},
        {"[]", invalid(21, "JSON - parsing error", "")},
        {"5", invalid(21, "JSON - parsing error", "")},
        {R"({"msanOnuCfgEnablePm":1)", invalid(21, "JSON - parsing error", "")},
    };
    // Every body is refused before any daemon is asked, so nothing reaches the ONU manager or the
    // lookup.
    for (const auto& c : cases) {
        // A bad member is named even when valid members come before it, as with EnablePm 3 after a
        // matching IfName.
        EXPECT_EQ(patch(kOnu11, c.body), c.reply) << c.body;
        EXPECT_EQ(calls(), kNoCalls) << c.body;
    }
}

TEST_F(GponBoard, KeysOfWrites) {
    // Without a full key every PATCH is refused with 41, even when the body's IfName names an ONU.
    for (const std::string& path : {kEntry, kEntry + "=gpon0%2F1", kEntry + "=", kTable}) {
        EXPECT_EQ(patch(path, R"({"msanOnuCfgIfName":"gpon0/1/1","msanOnuCfgEnablePm":2})"),
                  error(404, 41, 0, "Onu Config: Missing profile name; "))
            << path;
    }
    // A key taken only in part would name another ONU.
    for (const std::string& path : {kOnu11 + "x", kOnu11 + "%2F1", kOnu11 + "x/msanOnuCfgEnablePm"}) {
        // Unlike GET, writes refuse a key with trailing text, and POST gets 17 before any method
        // check.
        EXPECT_EQ(patch(path, R"({"msanOnuCfgEnablePm":2})"),
                  error(500, 17, 0, "msanOnuCfgTable: Invalid HTTP URL parameter; "))
            << path;
        EXPECT_EQ(request("POST", path, "{}"), error(500, 17, 0, "msanOnuCfgTable: Invalid HTTP URL parameter; "))
            << path;
    }
    EXPECT_EQ(calls(), kNoCalls);
    // An interface the daemon does not know is refused by the lookup, after the body.
    EXPECT_EQ(patch(kEntry + "=gpon0%2F9%2F9", R"({"msanOnuCfgEnablePm":2})"),
              error(400, 132, RPC_IFC_NOT_FOUND, "BLL interfaces: Error getting interface data. 'Interface'; "));
    // Here the body is valid, so the unknown interface is only found by the lookup.
    EXPECT_EQ(calls(), Calls{"ifc-id(gpon0/9/9)"});
    for (const char* method : {"POST", "DELETE", "PUT"})
        EXPECT_EQ(request(method, kOnu11, "{}"), error(501, 12, 0, "Onu Config: HTTP method not supported; ")) << method;
    // A sub-path the table does not know is refused before any call.
    EXPECT_EQ(get(kTable + "/msanOnuCfgAttributeEntry"), error(400, 14, 0, "msanOnuCfgTable: URL has invalid file path; "));
    EXPECT_EQ(calls(), kNoCalls);
}

TEST_F(GponBoard, ResyncAndFactoryReset) {
    // Resync 2 is refused as an invalid value, but only after the lookup.
    EXPECT_EQ(patch(kOnu11, R"({"msanOnuCfgOnuResync":2})"),
              error(400, 163, 0, "Onu Config: Error: Invalid value. 'msanOnuCfgOnuResync'; "));
    EXPECT_EQ(calls(), Calls{"ifc-id(gpon0/1/1)"});
    EXPECT_EQ(patch(kOnu11, R"({"msanOnuCfgOnuResync":1})"), kDone);
    // A resync first asks the interface type.
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/1/1)", "ifc-type(11)", "61(11,4)"}));
    {
        auto lock = sim().lock();
        // A VGEM interface makes the resync refused after the type check, with no resync call.
        sim().node().interfaceByName("gpon0/1/2")->type = RPC_IFC_TYPE_ONU_VGEM;
    }
    EXPECT_EQ(patch(kOnu12, R"({"msanOnuCfgOnuResync":1})"),
              error(400, 131, 0, "Onu Config: Interface: Invalid interface 'msanOnuCfgIfName'; "));
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/1/2)", "ifc-type(12)"}));

    // The ONU manager's statuses: 1 and 3 to 9 by the shared table, any other 161.
    const struct {
        int status;
        int code;
        int http;
        const char* text;
    } cases[] = {
        {1, 260, 500, "Error: General error occurred."},
        {2, 161, 400, "Error: Setting value."},
        {3, 262, 409, "Error: Resource already exists."},
        {4, 263, 404, "Error: Resource doesn't exist."},
        {5, 264, 400, "Error: Invalid value."},
        {6, 265, 400, "Error: Wrong interface."},
        {7, 267, 404, "Error: Serial number doesn't exist.."},
        {8, 266, 409, "Error: Serial number already exists."},
        {9, 268, 409, "Error: Serial number already exists on another interface."},
        {13, 161, 400, "Error: Setting value."},
    };
    // Each case replaces the previous refusal; statuses 2 and 13 fall outside the shared table and
    // give 161.
    for (const auto& c : cases) {
        refuse(RPC_ONUCONFIG_RESET_FACTORY_DEFAULT, c.status);
        EXPECT_EQ(patch(kOnu11, R"({"msanOnuCfgOnuResetFactoryDefault":1})"),
                  error(c.http, c.code, c.status,
                        std::string("Onu Config: ") + c.text + " 'ONU Reset Factory Default'; refused by the ONU manager"))
            << c.status;
    }
    // The resync call uses the same status table, so status 7 gives 267.
    refuse(RPC_ONUCONFIG_OMCIMIB_RESYNC, 7);
    EXPECT_EQ(patch(kOnu11, R"({"msanOnuCfgOnuResync":1})"),
              error(404, 267, 7, "Onu Config: Error: Serial number doesn't exist.. 'ONU Resync'; refused by the ONU manager"));
}

TEST_F(GponBoard, DefaultConfigFiles) {
    // The file is set before the configuration is sent, as in the full setter order.
    EXPECT_EQ(patch(kOnu12, R"({"msanOnuCfgDefaultConfigFile":"new.cfg","msanOnuCfgSendConfig":1})"), kDone);
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/1/2)", "100(12,new.cfg)", "106(12)"}));
    EXPECT_EQ(get(kOnu12 + "?fields=msanOnuCfgDefaultConfigFile;msanOnuCfgSendConfigStatus"),
              onus({R"({"msanOnuCfgDefaultConfigFile":"new.cfg","msanOnuCfgSendConfigStatus":2})"}));
    calls();
    // An empty file name sends the delete call, procedure 102, instead of setting a name.
    EXPECT_EQ(patch(kOnu12, R"({"msanOnuCfgDefaultConfigFile":""})"), kDone);
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/1/2)", "102(12)"}));
    EXPECT_EQ(get(kOnu12 + "/msanOnuCfgDefaultConfigFile"), onus({R"({"msanOnuCfgDefaultConfigFile":""})"}));
    calls();

    // Only a regular file of the directory, named exactly.
    for (const char* name : {"missing.cfg", "folder.cfg", "../onu-default/new.cfg", "NEW.cfg", "new.cfg "}) {
        // Each name is refused with 564 before any file call: absent, a folder, a path with "..",
        // another case, or a trailing space.
        EXPECT_EQ(patch(kOnu12, std::string(R"({"msanOnuCfgDefaultConfigFile":")") + name + "\"}"),
                  error(404, 564, 0, "Onu Config: Error: File doesn't exist. 'ONU Default Config File'; "))
            << name;
        EXPECT_EQ(calls(), Calls{"ifc-id(gpon0/1/2)"}) << name;
    }
    // The file calls' refusals are 161 whatever the status.
    refuse(RPC_ONUEQUIP_ONU_CONFIG_FILENAME_SET, 7);
    // The manager's status is passed through as the detail, while the code stays 161.
    EXPECT_EQ(patch(kOnu12, R"({"msanOnuCfgDefaultConfigFile":"residential.cfg"})"),
              error(400, 161, 7, "Onu Config: Error: Setting value. 'ONU Default Config File'; refused by the ONU manager"));
}

TEST_F(GponBoard, ARefusalMidChainKeepsWhatWasSent) {
    refuse(RPC_ONUCONFIG_SERIAL_NUMBER_SET, ONU_EQ_ERROR);
    // The PM call went out first and is kept; the admin state comes after the serial number in the
    // order, so it is never sent.
    EXPECT_EQ(patch(kOnu11, R"({"msanOnuCfgAdminState":2,"msanOnuCfgSerialNumber":"ABCD12345678","msanOnuCfgEnablePm":2})"),
              error(400, 46, ONU_EQ_ERROR, "Onu Config: Error setting value 'Serial Number'; refused by the ONU manager"));
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/1/1)", "29(2,11)", "25(4142434412345678,11)"}));
    // The read shows PM already changed, while the serial number and the admin state keep their
    // old values.
    EXPECT_EQ(get(kOnu11 + "?fields=msanOnuCfgEnablePm;msanOnuCfgSerialNumber;msanOnuCfgAdminState"),
              onus({R"({"msanOnuCfgEnablePm":2,"msanOnuCfgSerialNumber":"VLMN0A1B2C3D","msanOnuCfgAdminState":1})"}));
}

// ---- board kinds ------------------------------------------------------------------------

TEST_F(GponBoard, TheRegistrationIdentifierIsNotRead) {
    // On this board the registration identifier is neither type-checked nor sent.
    EXPECT_EQ(patch(kOnu13, R"({"msanOnuCfgRegistrationid":5})"), kDone);
    EXPECT_EQ(calls(), Calls{"ifc-id(gpon0/2/1)"});
}

TEST_F(XgsponBoard, TheRegistrationIdentifierTakesThePasswordsPlace) {
    Shown flat12 = kFlat12, flat14 = kFlat14, shop = kShop;
    // These ONUs have no registration identifier, so their secret shows as the empty text.
    flat12.secret = flat14.secret = "";
    shop.secret = "shop-reg-0001";
    EXPECT_EQ(get(kTable), onus({entry(flat12, true), entry(flat14, true), entry(shop, true)}));
    // On this board the password is no member, so asking for it shows an empty object.
    EXPECT_EQ(get(kOnu13 + "/msanOnuCfgPassword"), onus({"{}"}));
    calls();

    const std::string id72(72, 'r');
    // 72 characters are accepted, and the password member is ignored even though its value is a
    // number.
    EXPECT_EQ(patch(kOnu13, R"({"msanOnuCfgRegistrationid":")" + id72 + R"(","msanOnuCfgPassword":5})"), kDone);
    // Procedure 1024 takes the identifier text and the id.
    EXPECT_EQ(calls(), Calls({"ifc-id(gpon0/2/1)", "1024(" + id72 + ",13)"}));
    EXPECT_EQ(get(kOnu13 + "/msanOnuCfgRegistrationid"), onus({R"({"msanOnuCfgRegistrationid":")" + id72 + "\"}"}));
    calls();
    // A 73rd character is refused before any call.
    EXPECT_EQ(patch(kOnu13, R"({"msanOnuCfgRegistrationid":")" + id72 + "s\"}"),
              error(500, 27, 0, "Onu Config: LOGGING - JSON parsing: string too long 'msanOnuCfgRegistrationid'; "));
    EXPECT_EQ(calls(), kNoCalls);
    refuse(RPC_ONUCONFIG_REGISTRATIONID_SET, 5);
    // This refusal gives 46 with the status passed through, not the shared status table of the
    // resync and factory reset calls.
    EXPECT_EQ(patch(kOnu13, R"({"msanOnuCfgRegistrationid":""})"),
              error(400, 46, 5, "Onu Config: Error setting value 'Registration ID'; refused by the ONU manager"));
}

}  // namespace
