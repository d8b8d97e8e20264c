// VELMARON-MSAN-MIB hardware nodes end to end: the board, the processor in total and per core,
// memory, disks and temperature sensors, read from the stand-in system information and ports
// daemons through Apache.
#include <sys/sysinfo.h>

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ports.h"
#include "progs/ports_state.h"
#include "progs/sysinfo_state.h"
#include "restconf_client.h"
#include "sysinfo.h"

namespace {

using e2e::error;
using e2e::ok;
using nodesim::SystemInfo;

// A node's document inside the module wrappers.
Reply doc(const std::string& node, const std::string& value) {
    // Wraps one node's JSON value in the module's two nested objects. For example, doc("msanCpu",
    // "{}") is {"VELMARON-MSAN-MIB:":{"VELMARON-MSAN-MIB":{"msanCpu":{}}}}.
    return ok(R"({"VELMARON-MSAN-MIB:":{"VELMARON-MSAN-MIB":{")" + node + "\":" + value + "}}}");
}
// A table's document with the given entry objects.
Reply table(const std::string& name, const std::string& entry, const std::vector<std::string>& entries) {
    std::string list;
    // Joins the entries with commas, with no comma before the first: {"a","b"} gives a,b. An empty
    // vector gives an empty list.
    for (const auto& e : entries) list += (list.empty() ? "" : ",") + e;
    return doc(name, "{\"" + entry + "\":[" + list + "]}");
}

class HardwareTest : public e2e::RestconfSuite<e2e::Stack, e2e::kMsanMib> {
protected:
    void SetUp() override {
        // Each test starts from reset daemon state, an empty call log, no injected faults and no
        // logged lines.
        sim().reset();
        sim().clearCalls();
        sim().clearFaults();
        stack->syslog.clear();
    }

    template <class Change>
    static void seed(Change change) {
        // Runs the change on the system information state while holding the simulator's lock.
        auto lock = sim().lock();
        change(sim().state<SystemInfo>());
    }
    // The procedures called, in order.
    static std::vector<unsigned long> called(unsigned long program) {
        std::vector<unsigned long> out;
        // Only the given program's calls are listed, so the other daemon's calls never disturb the
        // comparison.
        for (const auto& c : sim().calls(program)) out.push_back(c.procedure);
        return out;
    }
    static std::vector<unsigned long> times(size_t n, unsigned long procedure) {
        // n copies of one procedure. For example, times(3, RPC_GET_MEM_USAGE) is three memory
        // readings.
        return std::vector<unsigned long>(n, procedure);
    }
};

// ---- board ----------------------------------------------------------------------------

Reply boards(const std::vector<std::string>& entries) { return table("msanBoardConfTable", "msanBoardConfEntry", entries); }

class BoardTest : public HardwareTest {
protected:
    void SetUp() override {
        HardwareTest::SetUp();
        seed([](SystemInfo& s) {
            s.hardware[0] = "SN0042";
            s.hardware[1] = std::string(64, 'A');  // a full field, without NUL
            // The third hardware field appears in no leaf of the expected entry.
            s.hardware[2] = "not shown";
            s.boardPosition = 200;
        });
        // Type 11 is shown as "KQL".
        setBoardType(11);
    }
    // A nonzero status makes the ports daemon refuse the board-type call. The default of 0 lets it
    // answer.
    static void setBoardType(int type, int status = 0) {
        auto lock = sim().lock();
        sim().node().boardType = type;
        sim().state<nodesim::Ports>().boardTypeStatus = status;
    }
    // The number is always 1. The actual ID carries all 64 characters of the unterminated field,
    // and the serial number comes from the first field.
    const std::string kBoard = R"({"msanBoardConfNr":1,"msanBoardConfPosition":200,"msanBoardConfType":"KQL",)"
                               R"("msanBoardConfActualId":")" + std::string(64, 'A') +
                               R"(","msanBoardConfSerialNr":"SN0042"})";
};

TEST_F(BoardTest, OneEntryWhateverTheKey) {
    // Any key, even the non-numeric "x%2Fy", as well as a trailing slash or a bare "fields", gives
    // the same single entry.
    const char* const paths[] = {"msanBoardConfTable", "msanBoardConfTable/", "msanBoardConfTable/msanBoardConfEntry",
                                 "msanBoardConfTable/msanBoardConfEntry=3", "msanBoardConfTable/msanBoardConfEntry=x%2Fy",
                                 "msanBoardConfTable/msanBoardConfEntry=3?fields"};
    for (const char* path : paths) {
        sim().clearCalls();
        EXPECT_EQ(get(path), boards({kBoard})) << path;
        // Hardware record and position from the system information daemon, then the board type.
        EXPECT_EQ(called(SYSINFO_PROG), (std::vector<unsigned long>{RPC_GET_HW_DATA, RPC_SYS_INFO_GET_MY_BOARD_POS}));
        EXPECT_EQ(called(PORTS_PROG), (std::vector<unsigned long>{RPC_GET_BOARD_TYPE})) << path;
    }
    EXPECT_EQ(get("msanBoardConfTable/msanBoardConfEntry=3/msanBoardConfType"),
              boards({R"({"msanBoardConfType":"KQL"})"}));
    EXPECT_EQ(get("msanBoardConfTable?fields=msanBoardConfPosition"), boards({R"({"msanBoardConfPosition":200})"}));
    EXPECT_EQ(get("msanBoardConfTable?fields=msanBoardConfSerialNr;msanBoardConfNr"),
              boards({R"({"msanBoardConfSerialNr":"SN0042","msanBoardConfNr":1})"}));
    // An unknown leaf gives an entry with no members.
    EXPECT_EQ(get("msanBoardConfTable/msanBoardConfEntry/colour"), boards({"{}"}));

    // An empty serial field shows as an empty string, not as a missing leaf.
    seed([](SystemInfo& s) { s.hardware[0] = ""; });
    EXPECT_EQ(get("msanBoardConfTable/msanBoardConfEntry/msanBoardConfSerialNr"),
              boards({R"({"msanBoardConfSerialNr":""})"}));
}

// Of these codes, 1 and 20 are accepted, while 0 and 21 are refused with code 152.
TEST_F(BoardTest, BoardTypeCodes) {
    const struct {
        int type;
        Reply reply;
    } cases[] = {
        {1, boards({R"({"msanBoardConfType":"KQA"})"})},  {8, boards({R"({"msanBoardConfType":"KQH"})"})},
        {9, boards({R"({"msanBoardConfType":"KQJ"})"})},  {13, boards({R"({"msanBoardConfType":"KQN"})"})},
        {14, boards({R"({"msanBoardConfType":"KQP"})"})}, {19, boards({R"({"msanBoardConfType":"KQV"})"})},
        {20, boards({R"({"msanBoardConfType":"KQ2"})"})},
        {0, error(400, 152, 0, "Board Configuration: Error: Invalid board type.; ")},
        {21, error(400, 152, 0, "Board Configuration: Error: Invalid board type.; ")},
    };
    for (const auto& c : cases) {
        setBoardType(c.type);
        EXPECT_EQ(get("msanBoardConfTable/msanBoardConfEntry/msanBoardConfType"), c.reply) << c.type;
    }
    // A refusal of the ports daemon carries its status.
    setBoardType(11, PORTS_ERROR);
    EXPECT_EQ(get("msanBoardConfTable"), error(400, 151, PORTS_ERROR, "Board Configuration: Error: Getting board type.; "));
}

TEST_F(BoardTest, RefusalsAndWrites) {
    // A position refused by the daemon is 150; one that never came is no reply (30). Neither
    // asks for the board type.
    seed([](SystemInfo& s) { s.boardPositionAnswer = SystemInfo::Answer::Refused; });
    EXPECT_EQ(get("msanBoardConfTable"), error(400, 150, 0, "Board Configuration: Error: Getting board position.; "));
    seed([](SystemInfo& s) { s.boardPositionAnswer = SystemInfo::Answer::Dropped; });
    EXPECT_EQ(get("msanBoardConfTable"), error(500, 30, 0, "Board Configuration: RPC call not successful; "));
    // The call log has not been cleared since SetUp, so this covers both failed position reads.
    EXPECT_TRUE(called(PORTS_PROG).empty());
    seed([](SystemInfo& s) { s.boardPositionAnswer = SystemInfo::Answer::Reply; });
    EXPECT_EQ(get("msanBoardConfTable"), boards({kBoard}));

    // A query not led by "fields" is refused with code 13.
    EXPECT_EQ(get("msanBoardConfTable?select=msanBoardConfNr"),
              error(500, 13, 0, "Board Configuration: Invalid HTTP URL query filter; "));
    // An unknown name after the table is refused with code 14, tagged with the table's name.
    EXPECT_EQ(get("msanBoardConfTable/msanBoardRow"), error(400, 14, 0, "msanBoardConfTable: URL has invalid file path; "));
    sim().clearCalls();
    for (const char* method : {"POST", "PATCH", "DELETE"})
        EXPECT_EQ(request(method, "msanBoardConfTable/msanBoardConfEntry=1", R"({"msanBoardConfNr":2})"),
                  error(501, 12, 0, "Board Configuration: HTTP method not supported; "))
            << method;
    // Neither daemon is called by a refused write.
    EXPECT_TRUE(sim().calls().empty());
}

// ---- processor ------------------------------------------------------------------------

Reply cpu(const std::string& leaves) { return doc("msanCpu", "{" + leaves + "}"); }
Reply cores(const std::vector<std::string>& entries) { return table("msanCpuDetailTable", "msanCpuDetailEntry", entries); }

// For example, core(3) has ID 3, current 13, maximum 4294967295, minimum 3 and average 23.
std::string core(unsigned id) {
    const std::string n = std::to_string(id);
    return R"({"msanCpuDetailId":)" + n + R"(,"msanCpuDetailCurUsage":)" + std::to_string(10 + id) +
           R"(,"msanCpuDetailMaxUsage":4294967295,"msanCpuDetailMinUsage":)" + n + R"(,"msanCpuDetailAvgUsage":)" +
           std::to_string(20 + id) + "}";
}

class CpuTest : public HardwareTest {
protected:
    // As many cores as this host has online, each answering; core i: current 10 + i, maximum
    // 2^32 - 1, minimum i, average 20 + i.
    void SetUp() override {
        HardwareTest::SetUp();
        // The number of processors this host has online, which sets how long the expected core
        // table is.
        online = static_cast<unsigned>(get_nprocs());
        ASSERT_GT(online, 0u);
        seed([&](SystemInfo& s) {
            // The totals in the order current, maximum, minimum, average, read back as 7,
            // 4294967295, 1 and 33.
            s.cpu = {7, 4294967295u, 1, 33};
            s.cores.clear();
            for (unsigned i = 0; i < online; ++i) s.cores.push_back({10 + i, 4294967295u, i, 20 + i});
        });
    }
    static std::vector<std::string> coreList(unsigned count) {
        std::vector<std::string> out;
        for (unsigned i = 0; i < count; ++i) out.push_back(core(i));
        return out;
    }
    // The core numbers asked for, in order.
    static std::vector<int> coresAsked() {
        // Decodes the int core number each per-core load call was given.
        std::vector<int> out;
        for (const auto& c : sim().calls(SYSINFO_PROG))
            if (c.procedure == RPC_GET_CPU_LOAD_CORE) out.push_back(*c.decode<int>((xdrproc_t)xdr_int));
        return out;
    }
    unsigned online = 0;
};

TEST_F(CpuTest, ProcessorAsAWhole) {
    const std::string all =
        R"("msanCpuCurUsage":7,"msanCpuMaxUsage":4294967295,"msanCpuMinUsage":1,"msanCpuAvgUsage":33)";
    EXPECT_EQ(get("msanCpu"), cpu(all));
    // One load call per read of the container.
    EXPECT_EQ(called(SYSINFO_PROG), (std::vector<unsigned long>{RPC_GET_CPU_LOAD}));
    EXPECT_EQ(get("msanCpu/msanCpuMaxUsage"), cpu(R"("msanCpuMaxUsage":4294967295)"));
    // An unknown leaf gives the container with no leaves.
    EXPECT_EQ(get("msanCpu/colour"), cpu(""));
    EXPECT_EQ(get("msanCpu?fields"), cpu(all));
    EXPECT_EQ(get("msanCpu?fields=msanCpuAvgUsage;msanCpuCurUsage"),
              cpu(R"("msanCpuAvgUsage":33,"msanCpuCurUsage":7)"));
    // This container answers 14, not 13, for a query not led by "fields".
    EXPECT_EQ(get("msanCpu?select=msanCpuCurUsage"), error(400, 14, 0, "CPU: URL has invalid file path; "));

    // A refused CPU reading carries the daemon's status 4 in the error.
    seed([](SystemInfo& s) { s.cpuStatus = 4; });
    EXPECT_EQ(get("msanCpu"), error(400, 153, 4, "CPU: Error: Cannot get CPU info.; "));
    EXPECT_EQ(request("PATCH", "msanCpu", R"({"msanCpuCurUsage":1})"),
              error(501, 12, 0, "CPU: HTTP method not supported; "));
}

TEST_F(CpuTest, EveryOnlineCoreInIndexOrder) {
    EXPECT_EQ(get("msanCpuDetailTable"), cores(coreList(online)));
    std::vector<int> every;
    for (unsigned i = 0; i < online; ++i) every.push_back(static_cast<int>(i));
    // Every online core is asked for, once, from 0 upward.
    EXPECT_EQ(coresAsked(), every);

    // A key keeps its core from the whole reading; a key beyond the cores keeps none.
    const std::string last = std::to_string(online - 1);
    // Keying the last core still reads all cores and keeps only the keyed one.
    EXPECT_EQ(get("msanCpuDetailTable/msanCpuDetailEntry=" + last), cores({core(online - 1)}));
    // A key equal to the core count names no core and gives an empty table, not an error.
    EXPECT_EQ(get("msanCpuDetailTable/msanCpuDetailEntry=" + std::to_string(online)), cores({}));
    EXPECT_EQ(get("msanCpuDetailTable/msanCpuDetailEntry=0/msanCpuDetailAvgUsage"),
              cores({R"({"msanCpuDetailAvgUsage":20})"}));
    EXPECT_EQ(get("msanCpuDetailTable/msanCpuDetailEntry=0?fields=msanCpuDetailMinUsage;msanCpuDetailId"),
              cores({R"({"msanCpuDetailMinUsage":0,"msanCpuDetailId":0})"}));
    // The first query token is checked for each core listed: with none listed nothing is refused.
    EXPECT_EQ(get("msanCpuDetailTable/msanCpuDetailEntry=0?select=msanCpuDetailId"),
              error(500, 13, 0, "CPU Detail: Invalid HTTP URL query filter; "));
    // The key checks that follow refuse even "%31", an encoded 1, whereas a disk key accepts "%32"
    // as 2.
    EXPECT_EQ(get("msanCpuDetailTable/msanCpuDetailEntry=9999?select=msanCpuDetailId"), cores({}));

    // Core numbers are whole numbers within int.
    for (const char* key : {"abc", "1x", "2147483648", "99999999999", "%31"})
        EXPECT_EQ(get(std::string("msanCpuDetailTable/msanCpuDetailEntry=") + key),
                  error(500, 17, 0, "msanCpuDetailTable: Invalid HTTP URL parameter; "))
            << key;
    EXPECT_EQ(request("POST", "msanCpuDetailTable/msanCpuDetailEntry=1"),
              error(501, 12, 0, "CPU Detail: HTTP method not supported; "));
}

TEST_F(CpuTest, ARefusedCoreEndsTheTable) {
    // The daemon refuses core 2 (or the last core on a smaller host): the cores before it.
    const unsigned refused = online > 2 ? 2 : online - 1;
    // The daemon keeps records only for the cores below `refused`, so the call for core `refused`
    // is answered with a refusal.
    seed([&](SystemInfo& s) { s.cores.resize(refused); });
    EXPECT_EQ(get("msanCpuDetailTable"), cores(coreList(refused)));
    // On eight cores, `refused` is 2: cores 0, 1 and 2 are asked and 0 and 1 listed. On one core,
    // `refused` is 0: core 0 is asked and none is listed.
    EXPECT_EQ(coresAsked().size(), refused + 1);
    EXPECT_EQ(get("msanCpuDetailTable/msanCpuDetailEntry=" + std::to_string(refused)), cores({}));
}

// ---- memory and disks -----------------------------------------------------------------

Reply memory(const std::string& leaves) { return doc("msanMemory", "{" + leaves + "}"); }
Reply disks(const std::vector<std::string>& entries) { return table("msanDiskTable", "msanDiskEntry", entries); }

class StorageTest : public HardwareTest {
protected:
    void SetUp() override {
        HardwareTest::SetUp();
        seed([](SystemInfo& s) {
            // The largest unsigned 32-bit value, to show that the total prints without a sign.
            s.memoryTotal = 4294967295u;
            s.memoryAllocated = 300;
            s.memoryFree = 700;
            // Three numbers per disk: total, used, free. Disk 1 is 11, 12, 13, and disk 3 is
            // 4294967295, 2147483648, 33.
            s.disks = {11, 12, 13, 21, 22, 23, 4294967295u, 2147483648u, 33};
        });
    }
    // The JSON order is total, free, used, which differs from the order the daemon gives them in.
    const std::string kDisk1 = R"({"msanDiskType":1,"msanDiskTotalSpace":11,"msanDiskFreeSpace":13,"msanDiskUsedSpace":12})";
    const std::string kDisk2 = R"({"msanDiskType":2,"msanDiskTotalSpace":21,"msanDiskFreeSpace":23,"msanDiskUsedSpace":22})";
    const std::string kDisk3 =
        R"({"msanDiskType":3,"msanDiskTotalSpace":4294967295,"msanDiskFreeSpace":33,"msanDiskUsedSpace":2147483648})";
};

TEST_F(StorageTest, MemoryFreeIsTheThirdNumberAndAllocatedTheSecond) {
    // Shown as total, free, allocated, from seeded values 4294967295, 700 and 300.
    EXPECT_EQ(get("msanMemory"),
              memory(R"("msanMemoryTotal":4294967295,"msanMemoryFree":700,"msanMemoryAllocated":300)"));
    EXPECT_EQ(called(SYSINFO_PROG), (std::vector<unsigned long>{RPC_GET_MEM_USAGE}));

    // The URL's leaf wins over a query; each query token, "fields" included, is one reading.
    const struct {
        const char* path;
        Reply reply;
        size_t reads;
    } cases[] = {
        {"msanMemory/msanMemoryFree?fields=msanMemoryTotal", memory(R"("msanMemoryFree":700)"), 1},
        {"msanMemory?fields", memory(R"("msanMemoryTotal":4294967295,"msanMemoryFree":700,"msanMemoryAllocated":300)"), 1},
        {"msanMemory?fields=msanMemoryAllocated;msanMemoryTotal",
         memory(R"("msanMemoryAllocated":300,"msanMemoryTotal":4294967295)"), 3},
        {"msanMemory?select=msanMemoryFree", error(500, 13, 0, "Memory: Invalid HTTP URL query filter; "), 0},
    };
    for (const auto& c : cases) {
        // Clearing the call log per case lets each case count its own readings.
        sim().clearCalls();
        EXPECT_EQ(get(c.path), c.reply) << c.path;
        EXPECT_EQ(called(SYSINFO_PROG), times(c.reads, RPC_GET_MEM_USAGE)) << c.path;
    }

    // A refused memory reading carries the daemon's status 2.
    seed([](SystemInfo& s) { s.memoryStatus = 2; });
    EXPECT_EQ(get("msanMemory"), error(400, 47, 2, "Memory: Error getting value; "));
    EXPECT_EQ(request("DELETE", "msanMemory"), error(501, 12, 0, "Memory: HTTP method not supported; "));
}

TEST_F(StorageTest, ThreeDisksFromOneReading) {
    // All three disks come from one disk-usage call.
    EXPECT_EQ(get("msanDiskTable"), disks({kDisk1, kDisk2, kDisk3}));
    EXPECT_EQ(called(SYSINFO_PROG), (std::vector<unsigned long>{RPC_GET_DISK_USAGE}));

    // A number outside disks 1 to 3 is refused as a bad disk type.
    const Reply noSuchDisk = error(400, 340, 0, "Disk: Invalid value. 'Disk type'; ");
    const Reply notANumber = error(500, 17, 0, "msanDiskTable: Invalid HTTP URL parameter; ");
    // "0", "4" and "-1" give code 340 plainly but an empty table with "?fields". "02" and "%32"
    // are read as 2. The encoded minus "%2D" and 2147483648 are not numbers.
    const struct {
        const char* key;
        Reply plain;       // GET of the entry with that key
        Reply withQuery;   // the same with "?fields"
    } cases[] = {
        {"2", disks({kDisk2}), disks({kDisk2})},
        {"%32", disks({kDisk2}), disks({kDisk2})},  // an encoded digit is that digit
        {"02", disks({kDisk2}), disks({kDisk2})},
        {"0", noSuchDisk, disks({})},
        {"4", noSuchDisk, disks({})},
        {"-1", noSuchDisk, disks({})},
        {"abc", notANumber, notANumber},
        {"2.5", notANumber, notANumber},
        {"%2D", notANumber, notANumber},
        {"2147483648", notANumber, notANumber},
    };
    for (const auto& c : cases) {
        const std::string path = std::string("msanDiskTable/msanDiskEntry=") + c.key;
        EXPECT_EQ(get(path), c.plain) << c.key;
        EXPECT_EQ(get(path + "?fields"), c.withQuery) << c.key;
    }
    EXPECT_EQ(get("msanDiskTable/msanDiskEntry=3/msanDiskFreeSpace"), disks({R"({"msanDiskFreeSpace":33})"}));
    // "fields" on the whole table gives that leaf for each of the three disks.
    EXPECT_EQ(get("msanDiskTable?fields=msanDiskUsedSpace"),
              disks({R"({"msanDiskUsedSpace":12})", R"({"msanDiskUsedSpace":22})", R"({"msanDiskUsedSpace":2147483648})"}));

    // A reading the daemon refuses shows no numbers.
    seed([](SystemInfo& s) { s.diskStatus = 3; });
    // A refused reading carries the daemon's status 3.
    EXPECT_EQ(get("msanDiskTable"), error(400, 47, 3, "Disk: Error getting value; "));
    // Key 4 gets the refused reading instead of code 340, because the reading comes before the key
    // check.
    EXPECT_EQ(get("msanDiskTable/msanDiskEntry=4"), error(400, 47, 3, "Disk: Error getting value; "));
    EXPECT_EQ(request("POST", "msanDiskTable/msanDiskEntry=1"), error(501, 12, 0, "Disk: HTTP method not supported; "));
}

// ---- temperatures ---------------------------------------------------------------------

Reply sensors(const std::vector<std::string>& entries) {
    return table("msanDiagnosticsTempTable", "msanDiagnosticsTempEntry", entries);
}

class TemperatureTest : public HardwareTest {
protected:
    // Slots 0, 1 and 5 in use; slot 2 holds a sensor that is not.
    void SetUp() override {
        HardwareTest::SetUp();
        seed([](SystemInfo& s) {
            // Empties every slot before the four below are filled.
            s.sensors = {};
            // Each sensor holds its name, current value, critical underheat, underheat, overheat
            // and critical overheat thresholds, and whether it is in use.
            s.sensors[0] = {"CPU", 52, -10, 0, 85, 95, true};
            s.sensors[1] = {"ABCDEFGHIJ", -40, -55, -45, -5, 0, true};
            // A sensor with data whose in-use flag is false.
            s.sensors[2] = {"PSU", 30, 0, 5, 60, 70, false};
            s.sensors[5] = {"PHY", 47, -10, 0, 90, 100, true};
        });
    }
    // For example, sensor("5", "PHY", values) puts the ID and name first and then the value
    // members as given.
    static std::string sensor(const char* id, const char* name, const char* values) {
        return std::string(R"({"msanDiagnosticsTempSensorID":)") + id + R"(,"msanDiagnosticsTempSensorName":")" + name +
               "\"," + values + "}";
    }
    const std::string kSlot0 = sensor("0", "CPU",
                                      R"("msanDiagnosticsTempCurrent":52,"msanDiagnosticsTempCriticUnderheatThreshold":-10,)"
                                      R"("msanDiagnosticsTempUnderheatThreshold":0,"msanDiagnosticsTempOverheatThreshold":85,)"
                                      R"("msanDiagnosticsTempCriticOverheatThreshold":95)");
    // A name of all ten characters has no NUL; negative values stay negative.
    const std::string kSlot1 = sensor("1", "ABCDEFGHIJ",
                                      R"("msanDiagnosticsTempCurrent":-40,"msanDiagnosticsTempCriticUnderheatThreshold":-55,)"
                                      R"("msanDiagnosticsTempUnderheatThreshold":-45,"msanDiagnosticsTempOverheatThreshold":-5,)"
                                      R"("msanDiagnosticsTempCriticOverheatThreshold":0)");
    const std::string kSlot5 = sensor("5", "PHY",
                                      R"("msanDiagnosticsTempCurrent":47,"msanDiagnosticsTempCriticUnderheatThreshold":-10,)"
                                      R"("msanDiagnosticsTempUnderheatThreshold":0,"msanDiagnosticsTempOverheatThreshold":90,)"
                                      R"("msanDiagnosticsTempCriticOverheatThreshold":100)");
    // An unused slot answers 404 with code 380.
    const Reply kNotUsed = error(404, 380, 0, "Diagnostic Temp: Sensor is not used.; ");
};

TEST_F(TemperatureTest, SlotsInUseInOrderAndOneByKey) {
    // Only slots in use are listed, in slot order 0, 1, 5; slot 2 is left out.
    EXPECT_EQ(get("msanDiagnosticsTempTable"), sensors({kSlot0, kSlot1, kSlot5}));
    EXPECT_EQ(get("msanDiagnosticsTempTable/msanDiagnosticsTempEntry?fields"), sensors({kSlot0, kSlot1, kSlot5}));

    // Key 2 and the empty slot 24 both answer "not used". Key 25 answers a failed reading instead,
    // and keys that are not int numbers are refused with code 17.
    const struct {
        const char* rest;
        Reply reply;
    } cases[] = {
        {"=5", sensors({kSlot5})},
        {"=5?fields", sensors({kSlot5})},
        {"=1/msanDiagnosticsTempOverheatThreshold", sensors({R"({"msanDiagnosticsTempOverheatThreshold":-5})"})},
        {"=0?fields=msanDiagnosticsTempSensorName;msanDiagnosticsTempSensorID",
         sensors({R"({"msanDiagnosticsTempSensorName":"CPU","msanDiagnosticsTempSensorID":0})"})},
        {"=0?select=msanDiagnosticsTempSensorID",
         error(500, 13, 0, "Diagnostic Temp: Invalid HTTP URL query filter; ")},
        {"=2", kNotUsed},
        {"=2?fields", kNotUsed},
        {"=24", kNotUsed},
        {"=25", error(500, 160, 0, "Diagnostic Temp: Error: Getting value.; ")},
        {"=abc", error(500, 17, 0, "msanDiagnosticsTempTable: Invalid HTTP URL parameter; ")},
        {"=2147483648", error(500, 17, 0, "msanDiagnosticsTempTable: Invalid HTTP URL parameter; ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get(std::string("msanDiagnosticsTempTable/msanDiagnosticsTempEntry") + c.rest), c.reply) << c.rest;

    // With no slot in use the table is empty.
    seed([](SystemInfo& s) { s.sensors = {}; });
    EXPECT_EQ(get("msanDiagnosticsTempTable"), sensors({}));
}

TEST_F(TemperatureTest, RefusedReadingAndWrites) {
    // A refused reading answers every key the same way, even 30, so the status is checked before
    // the key.
    seed([](SystemInfo& s) { s.sensorStatus = 3; });
    const Reply refused = error(500, 160, 3, "Diagnostic Temp: Error: Getting value.; ");
    EXPECT_EQ(get("msanDiagnosticsTempTable"), refused);
    EXPECT_EQ(get("msanDiagnosticsTempTable/msanDiagnosticsTempEntry=0"), refused);
    EXPECT_EQ(get("msanDiagnosticsTempTable/msanDiagnosticsTempEntry=30"), refused);

    sim().clearCalls();
    // Every write method is refused on both the table and the entry path.
    for (const char* method : {"POST", "PATCH", "DELETE"}) {
        const Reply notServed = error(501, 12, 0, "Diagnostic Temp: HTTP method not supported; ");
        EXPECT_EQ(request(method, "msanDiagnosticsTempTable", R"({"msanDiagnosticsTempCurrent":1})"), notServed);
        EXPECT_EQ(request(method, "msanDiagnosticsTempTable/msanDiagnosticsTempEntry=0"), notServed) << method;
    }
    // No refused write calls any daemon.
    EXPECT_TRUE(sim().calls().empty());
}

TEST_F(TemperatureTest, DebugVerbsSwitchTheTraces) {
    // The traced URL line for key 2: the entry name, the key, and an empty third element.
    const std::string urlLine = "elem1='msanDiagnosticsTempEntry', elem2='2', elem3='' ";
    auto readNotUsed = [&] {
        EXPECT_EQ(get("msanDiagnosticsTempTable/msanDiagnosticsTempEntry=2"), kNotUsed);
    };
    readNotUsed();
    // With debug off, no URL line appears within the wait of 300.
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());

    // The verbs answer for any method, as an error document carrying their info.
    EXPECT_EQ(request("POST", "msanDiagnosticsTempTable/debugEnable"),
              error(500, 10, 0, "Diagnostic Temp: Invalid HTTP request; Debug enable"));
    EXPECT_FALSE(stack->syslog.waitFor("msanDiagnosticsTempDebugSet:").empty());
    // The debug-set line records the flag moving from 0 to 1.
    EXPECT_FALSE(stack->syslog.waitFor("debug=from 0 to 1").empty());
    // "debugGet" is the table's own answer.
    EXPECT_EQ(request("DELETE", "msanDiagnosticsTempTable/debugGet"),
              error(500, 10, 0, "msanDiagnosticsTempTable: Invalid HTTP request; Debug enabled"));

    // The URL line, then one trace where the slot is found unused and one in each handler the
    // failure passes through.
    stack->syslog.clear();
    readNotUsed();
    const auto url = stack->syslog.waitFor(urlLine);
    ASSERT_EQ(url.size(), 1u);
    // Level 3 is LOG_ERR in syslog's numbering.
    EXPECT_EQ(url[0].level, 3);
    EXPECT_NE(url[0].text.find("msanDiagnosticsTempTable_:"), std::string::npos) << url[0].text;
    // Each function traces one line that ends with its name, a colon, a number, a space and an
    // optional newline.
    for (const std::string function : {"_getDataBySensorId", "http_GET_uriParameters", "http_methods"}) {
        const auto lines = stack->syslog.waitFor(" " + function + ":");
        ASSERT_EQ(lines.size(), 1u) << function;
        EXPECT_EQ(lines[0].level, 3) << function;
        EXPECT_TRUE(std::regex_search(lines[0].text, std::regex(" " + function + ":[0-9]+ \n?$"))) << lines[0].text;
    }
    // A reading that succeeds traces only its URL.
    stack->syslog.clear();
    // A slot in use answers 200.
    EXPECT_EQ(get("msanDiagnosticsTempTable/msanDiagnosticsTempEntry=5").status, 200);
    EXPECT_EQ(stack->syslog.waitFor("elem2='5'").size(), 1u);
    // A successful read reaches no failure trace in the method handler.
    EXPECT_TRUE(stack->syslog.waitFor(" http_methods:", 300).empty());

    EXPECT_EQ(get("msanDiagnosticsTempTable/debugDisable"),
              error(500, 10, 0, "Diagnostic Temp: Invalid HTTP request; Debug disable"));
    // Disabling records the flag moving from 1 to 0.
    EXPECT_FALSE(stack->syslog.waitFor("debug=from 1 to 0").empty());
    EXPECT_EQ(get("msanDiagnosticsTempTable/debugGet"),
              error(500, 10, 0, "msanDiagnosticsTempTable: Invalid HTTP request; Debug disabled"));
    stack->syslog.clear();
    readNotUsed();
    // After disabling, neither the URL line nor the slot trace appears.
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());
    EXPECT_TRUE(stack->syslog.waitFor("_getDataBySensorId", 300).empty());
}

// ---- the system information daemon down ----------------------------------------------

// The system information daemon stopped, and started again after the reads.
class DaemonDownTest : public HardwareTest {};

TEST_F(DaemonDownTest, EveryNodeAnswersNoReply) {
    // Every read below finds the system information daemon stopped.
    sim().stopProgram(SYSINFO_PROG);
    const struct {
        const char* path;
        const char* module;
    } cases[] = {
        {"msanBoardConfTable", "Board Configuration"},
        {"msanCpu", "CPU"},
        {"msanCpuDetailTable", "CPU Detail"},
        {"msanMemory", "Memory"},
        {"msanDiskTable", "Disk"},
        {"msanDiskTable/msanDiskEntry=7", "Disk"},
        {"msanDiagnosticsTempTable", "Diagnostic Temp"},
        {"msanDiagnosticsTempTable/msanDiagnosticsTempEntry=0", "Diagnostic Temp"},
    };
    // The replies are gathered before the restart, so the daemon is running again before any
    // expectation is checked. Disk key 7 and sensor key 0 still answer code 30, because the
    // reading comes before the key check.
    std::vector<Reply> replies;
    for (const auto& c : cases) replies.push_back(get(c.path));
    sim().startProgram(SYSINFO_PROG);
    for (size_t i = 0; i < replies.size(); ++i)
        EXPECT_EQ(replies[i], error(500, 30, 0, std::string(cases[i].module) + ": RPC call not successful; "))
            << cases[i].path;
    // The board's type is not asked for without its hardware record.
    EXPECT_TRUE(called(PORTS_PROG).empty());
}

}  // namespace
