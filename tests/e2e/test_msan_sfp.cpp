// VELMARON-MSAN-MIB SFP information and diagnostics tables end to end: the modules of the
// stand-in SFP daemon, reached through the interface daemon's list, and what both tables show.
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface.h"
#include "progs/sfp_state.h"
#include "restconf_client.h"
#include "sfp.h"

namespace {

using e2e::error;
using e2e::ok;
using nodesim::SfpModule;

// Every path below starts from this module and container prefix; the table paths add the table and
// entry names, and a key is appended to them as "=name", or as "/name" in one case.
const std::string kTop = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
const std::string kInfo = kTop + "msanSfpInfoTable/msanSfpInfoEntry";
const std::string kDiag = kTop + "msanSfpDiagnosticsTable/msanSfpDiagnosticsEntry";

// Builds the expected success reply for one table: the entries are joined with commas inside the
// entry list, which is wrapped in the table, module and top objects. An empty vector gives "[]",
// the reply the list tests expect when no interface has a readable module.
Reply table(const std::string& name, const std::string& entry, const std::vector<std::string>& entries) {
    std::string list;
    // A comma goes before every entry but the first, so {"a","b"} becomes "a,b".
    for (const auto& e : entries) list += (list.empty() ? "" : ",") + e;
    return ok(R"({"VELMARON-MSAN-MIB:":{"VELMARON-MSAN-MIB":{")" + name + R"(":{")" + entry + R"(":[)" + list +
              "]}}}}");
}
// Wraps info entries, as built by kEthernetInfo or kGponInfo, in the info table's reply.
Reply infos(const std::vector<std::string>& entries) { return table("msanSfpInfoTable", "msanSfpInfoEntry", entries); }
// Wraps diagnostics entries, as built by diagnostics(), in the diagnostics table's reply.
Reply diags(const std::vector<std::string>& entries) {
    return table("msanSfpDiagnosticsTable", "msanSfpDiagnosticsEntry", entries);
}

// Builds a simulated interface from its slot name and number, its port, its interface type and its
// id. subPort stays 0 except for the ONU in SetUp, which shares the GPON port's slot and port and
// is told apart by subPort 1.
nodesim::Interface port(const char* slot, unsigned slotNumber, unsigned number, int type, unsigned id,
                        unsigned subPort = 0) {
    nodesim::Interface i;
    i.slot = slot;
    i.slotNumber = slotNumber;
    i.port = number;
    i.subPort = subPort;
    i.type = type;
    i.id = id;
    return i;
}

// The first module: an Ethernet port's, identification padded with blanks.
SfpModule ethernetModule() {
    // Each quantity array is read as current, minimum, maximum, then status at index 3. The test
    // expects the values here to become kEthernetDiag. Voltage 33000 shows as 3, bias 65 as 7, and
    // a maximum above 6550000, like rxPower's 6550001, shows as -129.
    SfpModule m;
    m.number = 1;
    m.bitRate = 1300;
    m.range = 10;
    m.wavelength = 1310;
    // The expected entry shows the vendor as "OPTIMOD" and the blank revision as "", so trailing
    // blanks and tabs are cut before display.
    m.vendor = "OPTIMOD  \t ";
    m.revision = "    ";
    m.serialNumber = "OM2219A0142";
    m.manufacturingDate[0] = 2015;
    m.manufacturingDate[1] = 3;
    m.manufacturingDate[2] = 5;
    // Status 0 on all five quantities is shown as status 1 in kEthernetDiag.
    for (int* q : {m.temperature, m.voltage, m.biasCurrent, m.txPower, m.rxPower}) q[3] = 0;
    m.temperature[0] = 41;
    m.temperature[1] = -5;
    m.temperature[2] = 70;
    m.voltage[0] = 33000;
    m.voltage[1] = 31350;
    m.voltage[2] = 34650;
    m.biasCurrent[0] = 65;
    m.biasCurrent[1] = 4;
    m.biasCurrent[2] = 131000;
    m.txPower[0] = 5000;
    m.txPower[1] = 4999;
    m.txPower[2] = 6550000;
    m.rxPower[0] = 1200;
    m.rxPower[1] = 0;
    m.rxPower[2] = 6550001;
    return m;
}

// The second: a GPON OLT port's, every field filled to its end.
SfpModule gponModule() {
    // Holds the largest unsigned bit rate and range. The test expects the bit rate as -1, a signed
    // 32-bit number, and the range as the string "4294967295". Its 20-character vendor and serial
    // number are shown unchanged.
    SfpModule m;
    m.number = 17;
    m.bitRate = 0xFFFFFFFFu;
    m.range = 0xFFFFFFFFu;
    m.wavelength = 1490;
    m.vendor = "ABCDEFGHIJKLMNOPQRST";
    m.revision = "R2.0.1 x";
    m.serialNumber = "0123456789abcdefghij";
    m.manufacturingDate[0] = 2000;
    m.manufacturingDate[1] = 12;
    m.manufacturingDate[2] = 31;
    // Signal 1 is shown as 2. State 3 is shown as info state 3 with interface type 2, and rxPower
    // status 1 as RxPowerStatus 2.
    m.signal = 1;
    m.state = 3;
    m.rxPower[3] = 1;
    return m;
}

// Expected info entry for cage 1 on port ge0/1. Day 5, month 3, year 2015 becomes "5 MAR 2015",
// and range 10 is shown as a string, not a number.
const std::string kEthernetInfo =
    R"({"ifName":"ge0/1","msanSfpInfoState":2,"msanSfpInfoInterfaceType":4,"msanSfpInfoNominalBitrate":1300,)"
    R"("msanSfpInfoNominalRange":"10","msanSfpInfoVendor":"OPTIMOD","msanSfpInfoRevisionNr":"",)"
    R"("msanSfpInfoSerialNr":"OM2219A0142","msanSfpInfoManufacturingDate":"5 MAR 2015","msanSfpInfoWavelength":1310})";
// Expected info entry for cage 17 on port gpon0/1.
const std::string kGponInfo =
    R"({"ifName":"gpon0/1","msanSfpInfoState":3,"msanSfpInfoInterfaceType":2,"msanSfpInfoNominalBitrate":-1,)"
    R"("msanSfpInfoNominalRange":"4294967295","msanSfpInfoVendor":"ABCDEFGHIJKLMNOPQRST",)"
    R"("msanSfpInfoRevisionNr":"R2.0.1 x","msanSfpInfoSerialNr":"0123456789abcdefghij",)"
    R"("msanSfpInfoManufacturingDate":"31 DEC 2000","msanSfpInfoWavelength":1490})";

// A diagnostics object: the signal; current, minimum and maximum of temperature, voltage,
// bias current, transmit and receive power; their five statuses.
std::string diagnostics(const std::string& name, const std::vector<int>& values) {
    // The 21 leaf suffixes, in the order the values vector must follow.
    static const char* const kLeaves[] = {
        "Signal",         "TempCurrent",    "TempMin",          "TempMax",       "VoltageCurrent",
        "VoltageMin",     "VoltageMax",     "TxBiasCrrCurrent", "TxBiasCrrMin",  "TxBiasCrrMax",
        "TxPowerCurrent", "TxPowerMin",     "TxPowerMax",       "RxPowerCurrent", "RxPowerMin",
        "RxPowerMax",     "TempStatus",     "VoltageStatus",    "TxBiasStatus",  "TxPowerStatus",
        "RxPowerStatus"};
    std::string out = R"({"ifName":")" + name + "\"";
    // Stops at the shorter of the leaf list and the values, so a shorter vector gives an entry
    // with only the leading leaves.
    for (size_t i = 0; i < std::size(kLeaves) && i < values.size(); ++i)
        out += std::string(",\"msanSfpDiagnostics") + kLeaves[i] + "\":" + std::to_string(values[i]);
    return out + "}";
}
// Traced from ethernetModule: temperatures pass unchanged. Voltage 33000, 31350 and 34650 all show
// as 3. Bias 65 shows as 7, 4 as 0, and 131000 as 13100. Tx power 5000 shows as 1, 4999 as 0, and
// 6550000 as 655. Rx power 1200 shows as 0, and its 6550001 as -129.
const std::string kEthernetDiag =
    diagnostics("ge0/1", {1, 41, -5, 70, 3, 3, 3, 7, 0, 13100, 1, 0, 655, 0, 0, -129, 1, 1, 1, 1, 1});
// Every measured value is 0. RxPowerStatus is 2 because the GPON module's rx status is 1.
const std::string kGponDiag =
    diagnostics("gpon0/1", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2});

class SfpTest : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // Board 12 (its slot 1 cages numbered from 17; the board type is read once per process,
    // so every test has it). Interfaces: Ethernet ports 1 to 4 on slot 0 (cages 1 to 4: a
    // module, an empty cage, one the daemon refuses, a number it does not know), a GPON OLT
    // port on slot 1 (cage 17), an ONU and an out-of-band port (no cage).
    void SetUp() override {
        {
            // The lock is held for every write to the simulated node and SFP state and released at
            // the end of this block.
            auto lock = sim().lock();
            sim().reset();
            // The board type is read once per process, so each test must set the same value.
            sim().node().boardType = 12;
            sim().node().interfaces = std::vector<nodesim::Interface>{
                port("ge0", 0, 1, RPC_IFC_TYPE_ETHERNET, 1),  port("ge0", 0, 2, RPC_IFC_TYPE_ETHERNET, 2),
                port("ge0", 0, 3, RPC_IFC_TYPE_ETHERNET, 3),  port("ge0", 0, 4, RPC_IFC_TYPE_ETHERNET, 4),
                port("gpon0", 1, 1, RPC_IFC_TYPE_GPON_OLT, 5), port("gpon0", 1, 1, RPC_IFC_TYPE_ONU, 6, 1),
                port("eth0", 2, 1, RPC_IFC_TYPE_ETHERNET_OTHER, 7),
            };
            SfpModule empty;
            empty.number = 2;
            empty.present = false;
            SfpModule refused;
            refused.number = 3;
            refused.result = SFP_ERROR;
            // Cage 4 is not in the daemon's list, so reading it fails with SFP_NOT_FOUND, while
            // cage 3 answers SFP_ERROR. The ONU and the out-of-band port have no cage entry here.
            sim().state<nodesim::Sfps>().cages = std::vector<SfpModule>{ethernetModule(), empty, refused, gponModule()};
        }
        // Calls made before the test begins are dropped, so cagesAsked() and calls() see only the
        // test's own requests.
        sim().clearCalls();
        sim().clearFaults();
    }

    // Edits one cage's module under the lock. The result of find is dereferenced without a check,
    // so the cage must be one set up in SetUp. Edits last until the next SetUp, so the cases of
    // one test build on each other.
    static void change(unsigned cage, const std::function<void(SfpModule&)>& edit) {
        auto lock = sim().lock();
        edit(*sim().state<nodesim::Sfps>().cages.find(cage));
    }
    // The cages the SFP daemon was asked for, in order.
    static std::vector<unsigned> cagesAsked() {
        std::vector<unsigned> out;
        for (const auto& c : sim().calls(SFP_PROG))
            if (c.procedure == RPC_SFP_GET_SFP_MODULE_INFO) out.push_back(*c.decode<u_int>((xdrproc_t)xdr_u_int));
        return out;
    }
};

// Every Ethernet and GPON OLT cage is asked in list order: the empty, refused and unknown ones
// too, but not the ONU or the out-of-band port. Only cages 1 and 17 yield entries.
const std::vector<unsigned> kEveryCage{1, 2, 3, 4, 17};

TEST_F(SfpTest, TheListHoldsTheInterfacesWithAReadableModule) {
    // The cages that fail are left out of the list without failing the request.
    EXPECT_EQ(get(kInfo), infos({kEthernetInfo, kGponInfo}));
    EXPECT_EQ(cagesAsked(), kEveryCage);
    EXPECT_EQ(get(kDiag), diags({kEthernetDiag, kGponDiag}));

    // Keys the expression does not take (a plain "/", upper case before the first "%") are
    // no key: the whole list.
    for (const char* key : {"=ge0/1", "=GE0%2F1", "=ge0%2f", "="}) {
        // Cleared on each pass so that each key is checked against its own cage requests.
        sim().clearCalls();
        EXPECT_EQ(get(kInfo + key), infos({kEthernetInfo, kGponInfo})) << key;
        EXPECT_EQ(cagesAsked(), kEveryCage) << key;
    }
    // "fields" chooses the leaves of each; a first token other than "fields" is refused at
    // the first interface listed.
    EXPECT_EQ(get(kInfo + "?fields=msanSfpInfoVendor;ifName"),
              infos({R"({"msanSfpInfoVendor":"OPTIMOD","ifName":"ge0/1"})",
                     R"({"msanSfpInfoVendor":"ABCDEFGHIJKLMNOPQRST","ifName":"gpon0/1"})"}));
    // Cage 1's rx status 0 shows as 1, and cage 17's rx status 1 shows as 2.
    EXPECT_EQ(get(kDiag + "?fields=msanSfpDiagnosticsRxPowerCurrent;msanSfpDiagnosticsRxPowerStatus"),
              diags({R"({"msanSfpDiagnosticsRxPowerCurrent":0,"msanSfpDiagnosticsRxPowerStatus":1})",
                     R"({"msanSfpDiagnosticsRxPowerCurrent":0,"msanSfpDiagnosticsRxPowerStatus":2})"}));
    // The error text names "SFP Info" here; the same text is used for the diagnostics table's
    // write errors in BareTablesEntryNamesAndWrites.
    EXPECT_EQ(get(kInfo + "?select=ifName"), error(500, 13, 0, "SFP Info: Invalid HTTP URL query filter; "));
    // With no module anywhere the list is empty, whatever the query.
    change(1, [](SfpModule& m) { m.present = false; });
    change(17, [](SfpModule& m) { m.result = SFP_ERROR; });
    EXPECT_EQ(get(kInfo), infos({}));
    EXPECT_EQ(get(kDiag + "?select=ifName"), diags({}));
}

TEST_F(SfpTest, OneInterfaceByItsKey) {
    // Each case gives a path, the exact reply and the cages the daemon must have been asked, in
    // order.
    const struct {
        std::string path;
        Reply reply;
        std::vector<unsigned> cages;
    } cases[] = {
        {kInfo + "=ge0%2F1", infos({kEthernetInfo}), {1}},
        {kInfo + "/gpon0%2F1", infos({kGponInfo}), {17}},
        {kDiag + "=gpon0%2F1", diags({kGponDiag}), {17}},
        // A leaf after the key is no leaf: the whole entry.
        {kInfo + "=ge0%2F1/msanSfpInfoVendor", infos({kEthernetInfo}), {1}},
        {kInfo + "=ge0%2F1?fields=msanSfpInfoSerialNr", infos({R"({"msanSfpInfoSerialNr":"OM2219A0142"})"}), {1}},
        {kInfo + "=ge0%2F2", error(404, 6200, 0, "SFP: Error: No transceiver module present.; "), {2}},
        {kDiag + "=ge0%2F2?fields=ifName", error(404, 6200, 0, "SFP: Error: No transceiver module present.; "), {2}},
        {kInfo + "=ge0%2F3", error(400, 340, SFP_ERROR, "SFP: Invalid value.; "), {3}},
        {kInfo + "=ge0%2F4", error(400, 340, SFP_NOT_FOUND, "SFP: Invalid value.; "), {4}},
        // No cage: an ONU, an out-of-band port.
        {kInfo + "=gpon0%2F1%2F1", error(400, 131, 0, "SFP: Interface: Invalid interface; "), {}},
        {kDiag + "=eth0%2F1", error(400, 131, 0, "SFP: Interface: Invalid interface; "), {}},
        // An interface the interface daemon does not know: no module is read.
        {kInfo + "=ge9%2F9", error(400, 132, RPC_IFC_NOT_FOUND, "BLL interfaces: Error getting interface data. 'Interface'; "), {}},
        {kDiag + "=ge9%2F9?fields=ifName",
         error(400, 132, RPC_IFC_NOT_FOUND, "BLL interfaces: Error getting interface data. 'Interface'; "), {}},
    };
    for (const auto& c : cases) {
        sim().clearCalls();
        // The path is streamed so that a failure names its case.
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        // An empty vector here means no module was read at all, as for interfaces without a cage
        // or unknown to the interface daemon.
        EXPECT_EQ(cagesAsked(), c.cages) << c.path;
    }
}

TEST_F(SfpTest, ManufacturingDates) {
    // From these cases: a year before 2000, a month outside 1 to 12 or a day outside 1 to 31 gives
    // "N/A". Days are not checked against their month, so February 31 is shown.
    const struct {
        unsigned year, month, day;
        const char* shown;
    } cases[] = {
        {2015, 3, 5, "5 MAR 2015"},  {2000, 1, 1, "1 JAN 2000"},  {2000, 12, 31, "31 DEC 2000"},
        {2023, 2, 31, "31 FEB 2023"}, {2000, 1, 0, "N/A"},         {2000, 1, 32, "N/A"},
        {2000, 0, 1, "N/A"},          {2000, 13, 1, "N/A"},        {1999, 12, 31, "N/A"},
        {0, 0, 0, "N/A"},
    };
    for (const auto& c : cases) {
        // All three date parts are set on each pass, so earlier cases leave nothing behind.
        change(1, [&](SfpModule& m) {
            m.manufacturingDate[0] = c.year;
            m.manufacturingDate[1] = c.month;
            m.manufacturingDate[2] = c.day;
        });
        EXPECT_EQ(get(kInfo + "=ge0%2F1?fields=msanSfpInfoManufacturingDate"),
                  infos({std::string(R"({"msanSfpInfoManufacturingDate":")") + c.shown + "\"}"}))
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST_F(SfpTest, StateAndInterfaceType) {
    // Expected mappings: state 0 gives interface type 4, other states give 2. State -1 shows as 1
    // whatever the statuses. Otherwise an alarmed quantity gives 3 and none gives 2, for both 0
    // and 7.
    const struct {
        int state;     // the module's own state
        int alarmed;   // the quantity whose status is 1 (-1: none)
        int shownState;
        int shownType;
    } cases[] = {
        {0, -1, 2, 4},
        {7, -1, 2, 2},
        {0, 0, 3, 4},
        {0, 4, 3, 4},
        {-1, -1, 1, 2},
        {-1, 2, 1, 2},  // its own state wins over an alarmed quantity
    };
    for (const auto& c : cases) {
        change(1, [&](SfpModule& m) {
            m.state = c.state;
            int* quantities[] = {m.temperature, m.voltage, m.biasCurrent, m.txPower, m.rxPower};
            // The chosen quantity's status is set to 1 and the others to 2, so with alarmed -1
            // every status is 2.
            for (int k = 0; k < 5; ++k) quantities[k][3] = k == c.alarmed ? 1 : 2;
        });
        EXPECT_EQ(get(kInfo + "=ge0%2F1?fields=msanSfpInfoState;msanSfpInfoInterfaceType"),
                  infos({R"({"msanSfpInfoState":)" + std::to_string(c.shownState) + R"(,"msanSfpInfoInterfaceType":)" +
                         std::to_string(c.shownType) + "}"}))
            << c.state << " " << c.alarmed;
    }
}

TEST_F(SfpTest, DiagnosticConversionsAtTheirBoundaries) {
    using Set = std::function<void(SfpModule&)>;
    // Each case edits one field of cage 1 and checks only the matching leaf. Earlier edits stay in
    // place but touch other leaves or are overwritten.
    const struct {
        const char* leaf;
        Set set;
        int shown;
    } cases[] = {
        {"TempCurrent", [](SfpModule& m) { m.temperature[0] = -128; }, -128},
        {"TempCurrent", [](SfpModule& m) { m.temperature[0] = 128; }, 128},
        {"TempMin", [](SfpModule& m) { m.temperature[1] = 129; }, -129},
        {"TempMax", [](SfpModule& m) { m.temperature[2] = -129; }, -129},
        {"VoltageCurrent", [](SfpModule& m) { m.voltage[0] = 32999; }, 3},
        {"VoltageCurrent", [](SfpModule& m) { m.voltage[0] = 35000; }, 4},
        {"VoltageMin", [](SfpModule& m) { m.voltage[1] = 0; }, 0},
        {"VoltageMin", [](SfpModule& m) { m.voltage[1] = -1; }, -129},
        {"VoltageMax", [](SfpModule& m) { m.voltage[2] = 6550000; }, 655},
        {"VoltageMax", [](SfpModule& m) { m.voltage[2] = 6550001; }, -129},
        {"TxBiasCrrCurrent", [](SfpModule& m) { m.biasCurrent[0] = 14; }, 1},
        {"TxBiasCrrCurrent", [](SfpModule& m) { m.biasCurrent[0] = 15; }, 2},
        {"TxBiasCrrMin", [](SfpModule& m) { m.biasCurrent[1] = -1; }, -129},
        {"TxBiasCrrMax", [](SfpModule& m) { m.biasCurrent[2] = 131000; }, 13100},
        {"TxBiasCrrMax", [](SfpModule& m) { m.biasCurrent[2] = 131001; }, -129},
        {"TxPowerCurrent", [](SfpModule& m) { m.txPower[0] = 5000; }, 1},
        {"TxPowerMin", [](SfpModule& m) { m.txPower[1] = 4999; }, 0},
        {"TxPowerMax", [](SfpModule& m) { m.txPower[2] = 6550001; }, -129},
        {"RxPowerCurrent", [](SfpModule& m) { m.rxPower[0] = 5000; }, 1},
        {"RxPowerMin", [](SfpModule& m) { m.rxPower[1] = 4999; }, 0},
        {"RxPowerMax", [](SfpModule& m) { m.rxPower[2] = 6550000; }, 655},
        {"TempStatus", [](SfpModule& m) { m.temperature[3] = 0; }, 1},
        {"VoltageStatus", [](SfpModule& m) { m.voltage[3] = 1; }, 2},
        {"TxBiasStatus", [](SfpModule& m) { m.biasCurrent[3] = 2; }, 3},
        {"TxPowerStatus", [](SfpModule& m) { m.txPower[3] = -1; }, 3},
        {"RxPowerStatus", [](SfpModule& m) { m.rxPower[3] = 1; }, 2},
        {"Signal", [](SfpModule& m) { m.signal = 0; }, 1},
        {"Signal", [](SfpModule& m) { m.signal = 1; }, 2},
    };
    for (const auto& c : cases) {
        change(1, c.set);
        const std::string leaf = std::string("msanSfpDiagnostics") + c.leaf;
        EXPECT_EQ(get(kDiag + "=ge0%2F1?fields=" + leaf),
                  diags({"{\"" + leaf + "\":" + std::to_string(c.shown) + "}"}))
            << leaf << " " << c.shown;
    }
}

TEST_F(SfpTest, ADaemonThatDoesNotAnswerFailsTheListInsteadOfEmptyingIt) {
    // With the SFP daemon stopped, the list and the keyed read both fail with the same error
    // instead of skipping every cage.
    sim().stopProgram(SFP_PROG);
    const Reply sfpDown = error(500, 30, 0, "SFP: RPC call not successful; ");
    EXPECT_EQ(get(kInfo), sfpDown);
    EXPECT_EQ(get(kDiag), sfpDown);
    EXPECT_EQ(get(kInfo + "=ge0%2F1"), sfpDown);
    sim().startProgram(SFP_PROG);
    // The SFP daemon is started again first, so this error comes from the interface daemon's list
    // request.
    sim().stopProgram(INTERFACE_PROG);
    EXPECT_EQ(get(kDiag), error(500, 30, 0, "BLL interfaces: RPC call not successful 'Next interface'; "));
    sim().startProgram(INTERFACE_PROG);
    // Once both daemons are running again, the full list returns without a new SetUp.
    EXPECT_EQ(get(kInfo), infos({kEthernetInfo, kGponInfo}));
}

TEST_F(SfpTest, BareTablesEntryNamesAndWrites) {
    // A bare table path gives the same error for each method, with or without a query, before the
    // method is checked.
    for (const char* method : {"GET", "PATCH", "POST", "DELETE"}) {
        EXPECT_EQ(request(method, kTop + "msanSfpInfoTable", "{}"),
                  error(400, 136, 0, "msanSfpInfoTable: No interface specified; "))
            << method;
        EXPECT_EQ(request(method, kTop + "msanSfpDiagnosticsTable?fields=ifName", "{}"),
                  error(400, 136, 0, "msanSfpDiagnosticsTable: No interface specified; "))
            << method;
    }
    // An entry name from the other table is refused as an invalid path.
    EXPECT_EQ(get(kTop + "msanSfpInfoTable/msanSfpDiagnosticsEntry"),
              error(400, 14, 0, "msanSfpInfoTable: URL has invalid file path; "));
    EXPECT_EQ(get(kTop + "msanSfpDiagnosticsTable/msanSfpInfoEntry=ge0%2F1"),
              error(400, 14, 0, "msanSfpDiagnosticsTable: URL has invalid file path; "));
    // Calls from the bare table requests are dropped, so the check at the end covers only the
    // writes.
    sim().clearCalls();
    for (const char* method : {"PATCH", "POST", "DELETE"}) {
        // Writes are refused with the same "SFP Info" text on both tables, with or without a key,
        // and even with an upper-case key.
        for (const std::string& path : {kInfo, kInfo + "=ge0%2F1", kDiag + "=ge0%2F1", kDiag + "=GE0%2F1"})
            EXPECT_EQ(request(method, path, R"({"ifName":"ge0/1"})"),
                      error(501, 12, 0, "SFP Info: HTTP method not supported; "))
                << method << " " << path;
    }
    // No writes reach either daemon.
    EXPECT_TRUE(sim().calls().empty());
}

}  // namespace
