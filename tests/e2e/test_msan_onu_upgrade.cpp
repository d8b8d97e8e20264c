// VELMARON-MSAN-MIB ONU upgrade task table end to end: the stand-in ONU manager's three task
// slots as GET shows them, and the calls each PATCH makes, in order, with what they carry.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "onu.h"
#include "progs/onu_state.h"
#include "reply.h"
#include "restconf_client.h"

namespace {

using e2e::error;
using e2e::kDone;
using Calls = std::vector<std::string>;
using Task = rpcOnuUpgradeTaskAndResultTable;

const std::string kTable = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuUpgradeTable";
const std::string kEntry = kTable + "/msanOnuUpgradeEntry";
const std::string kBitmap = "msanOnuUpgradeParticipantPortListBitMap";

// The 1025-byte bitmap in Base64: all zero, or with its first byte 0x80, or its last byte 0x01.
const std::string kNoPorts = std::string(1367, 'A') + "=";
const std::string kFirstPort = "gAAA" + std::string(1363, 'A') + "=";
const std::string kLastPort = std::string(1364, 'A') + "AAE=";

Reply tasks(const std::vector<std::string>& entries) {
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanOnuUpgradeTable", "msanOnuUpgradeEntry", entries);
}

struct Shown {
    int method, option, reboot;
    unsigned image;
    std::string time, rebootTime, ports;
};
std::string entry(const Shown& s) {
    return R"({"msanOnuUpgradeMethod":)" + std::to_string(s.method) + R"(,"msanOnuUpgradeOption":)" +
           std::to_string(s.option) + R"(,"msanOnuUpgradeRebootMode":)" + std::to_string(s.reboot) +
           R"(,"msanOnuUpgradeImageInstance":)" + std::to_string(s.image) + R"(,"msanOnuUpgradeScheduledTime":")" +
           s.time + R"(","msanOnuUpgradeRebootScheduledTime":")" + s.rebootTime + R"(",")" + kBitmap + R"(":")" +
           s.ports + "\"}";
}

template <size_t N>
std::string text(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// The non-zero bytes of a bitmap as "position:value" pairs.
std::string portsOf(const char (&ports)[1025]) {
    std::string out;
    char pair[16];
    for (int k = 0; k < 1025; ++k)
        if (ports[k] != 0) {
            std::snprintf(pair, sizeof pair, "%s%d:%02x", out.empty() ? "" : " ", k, static_cast<unsigned char>(ports[k]));
            out += pair;
        }
    return out;
}

std::string describe(const nodesim::CallRecord& c) {
    const std::string p = std::to_string(c.procedure);
    switch (c.procedure) {
    case RPC_ONUUPGRADETASKANDRESULT_GET:
    case RPC_ONUUPGRADETASKANDRESULT_DELETE_INTERFACE_ALL:
        return p + "(" + std::to_string(*c.decode<rpcOnuUpgradeMethod>((xdrproc_t)xdr_rpcOnuUpgradeMethod)) + ")";
    case RPC_ONUUPGRADETASKANDRESULT_SET: {
        auto t = c.decode<Task>((xdrproc_t)xdr_rpcOnuUpgradeTaskAndResultTable);
        char head[128];
        std::snprintf(head, sizeof head, "8(mask=%x,method=%d,option=%d,image=%u,reboot=%d,", t->mask, t->method,
                      t->option, t->imageInstance, t->rebootMode);
        return head + std::string("time=") + text(t->scheduledTime) +
               ",rebootTime=" + text(t->rebootScheduledTime) + ",ports=" + portsOf(t->ports) + ")";
    }
    default:
        return p;
    }
}

class OnuUpgrade : public e2e::RestconfSuite<e2e::Stack> {
protected:
    static void SetUpTestSuite() {
        e2e::Suite<e2e::Stack>::SetUpTestSuite();
        auto lock = sim().lock();
        // Method 1 in use, with its first port taking part; methods 2 and 3 free.
        Task& t = sim().state<nodesim::OnuManager>().tasks[0];
        t.method = ONU_UPGRADE_METHOD_1;
        t.option = ONU_UPGRADE_OPTION_1;
        t.rebootMode = ONU_REBOOT_MODE_2;
        t.imageInstance = 1;
        nodesim::putText(t.scheduledTime, "20261224");
        t.ports[0] = static_cast<char>(0x80);
        seed = sim().snapshot();
    }
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().restore(seed);
        }
        sim().clearFaults();
        sim().clearCalls();
    }


    static Calls calls() {
        Calls out;
        for (const auto& c : sim().calls())
            if (c.program == ONU_PROG) out.push_back(describe(c));
        sim().clearCalls();
        return out;
    }
    static Task task(int method) {
        auto lock = sim().lock();
        return sim().state<nodesim::OnuManager>().tasks[method - 1];
    }

    static inline nodesim::Snapshot seed;
};

const Shown kMethod1{1, 1, 2, 1, "20261224", "", kFirstPort};
const std::string kSet1 = "method=1,option=0,image=0,reboot=0,time=,rebootTime=,ports=";

TEST_F(OnuUpgrade, TasksInUse) {
    EXPECT_EQ(get(kTable), tasks({entry(kMethod1)}));
    EXPECT_EQ(calls(), Calls{"17"});
    EXPECT_EQ(get(kEntry + "?fields=msanOnuUpgradeMethod;msanOnuUpgradeScheduledTime"),
              tasks({R"({"msanOnuUpgradeMethod":1,"msanOnuUpgradeScheduledTime":"20261224"})"}));
    EXPECT_EQ(get(kEntry + "=1/" + kBitmap), tasks({"{\"" + kBitmap + "\":\"" + kFirstPort + "\"}"}));
    EXPECT_EQ(calls(), Calls({"17", "18(1)"}));
    {
        auto lock = sim().lock();
        Task& t = sim().state<nodesim::OnuManager>().tasks[1];
        t.method = ONU_UPGRADE_METHOD_2;
        t.option = ONU_UPGRADE_OPTION_2;
        t.rebootMode = ONU_REBOOT_MODE_3;
        t.imageInstance = 4000000000u;
        nodesim::putText(t.rebootScheduledTime, "23:30");
        t.ports[1024] = 1;
    }
    const Shown method2{2, 2, 3, 4000000000u, "", "23:30", kLastPort};
    EXPECT_EQ(get(kEntry + "=2"), tasks({entry(method2)}));
    EXPECT_EQ(calls(), Calls{"18(2)"});
    EXPECT_EQ(get(kTable), tasks({entry(kMethod1), entry(method2)}));
    // A keyed query shows that method's task.
    EXPECT_EQ(get(kEntry + "=2?fields=msanOnuUpgradeImageInstance"),
              tasks({R"({"msanOnuUpgradeImageInstance":4000000000})"}));
    EXPECT_EQ(get(kEntry + "=1?depth=1"), error(500, 13, 0, "ONU upgrade: Invalid HTTP URL query filter; "));

    // No task in use.
    {
        auto lock = sim().lock();
        for (Task& t : sim().state<nodesim::OnuManager>().tasks) t.method = ONU_UPGRADE_METHOD_NONE;
    }
    EXPECT_EQ(get(kTable), tasks({}));
    EXPECT_EQ(get(kTable + "?depth=1"), tasks({}));
}

TEST_F(OnuUpgrade, KeysThatNameNoMethod) {
    const Reply invalid = error(400, 273, 0, "ONU upgrade: Error: invalid parameter domain 'msanOnuUpgradeMethod'; ");
    const Reply notNumber = error(500, 17, 0, "msanOnuUpgradeTable: Invalid HTTP URL parameter; ");
    const struct {
        std::string key;
        Reply answer;
    } cases[] = {
        {"=0", invalid}, {"=4", invalid}, {"=12", invalid}, {"=9/msanOnuUpgradeOption", invalid},
        {"=one", notNumber}, {"=1x", notNumber}, {"=-1", notNumber},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(get(kEntry + c.key), c.answer) << c.key;
        EXPECT_EQ(get(kEntry + c.key + "?fields"), c.answer) << c.key;
        EXPECT_EQ(patch(kEntry + c.key, R"({"msanOnuUpgradeOption":2})"), c.answer) << c.key;
    }
    EXPECT_EQ(patch(kEntry, R"({"msanOnuUpgradeOption":2})"), invalid);
    EXPECT_EQ(patch(kTable, R"({"msanOnuUpgradeMethod":1,"msanOnuUpgradeOption":2})"), invalid);
    EXPECT_EQ(calls(), Calls{});
}

// A slot read by its method that holds no task: no value to show, and no task of that method.
TEST_F(OnuUpgrade, FreeSlotReadByKey) {
    EXPECT_EQ(get(kEntry + "=2"), error(500, 20, 0, "ONU upgrade: JSON - creating error 'msanOnuUpgradeMethod'; "));
    EXPECT_EQ(calls(), Calls{"18(2)"});
    EXPECT_EQ(get(kEntry + "=2?fields=msanOnuUpgradeOption"), tasks({}));
    EXPECT_EQ(get(kEntry + "=2/msanOnuUpgradeImageInstance"), tasks({R"({"msanOnuUpgradeImageInstance":0})"}));
}

TEST_F(OnuUpgrade, PatchSendsWhatTheBodyGives) {
    EXPECT_EQ(patch(kEntry + "=1", R"({"msanOnuUpgradeOption":2})"), kDone);
    EXPECT_EQ(calls(), Calls{"8(mask=2,method=1,option=2,image=0,reboot=0,time=,rebootTime=,ports=)"});
    EXPECT_EQ(task(1).option, ONU_UPGRADE_OPTION_2);
    EXPECT_EQ(task(1).rebootMode, ONU_REBOOT_MODE_2);

    // Every setting but the bitmap; the body's method agrees with the key. A time of eight
    // characters is whole.
    EXPECT_EQ(patch(kEntry + "=3", R"({"msanOnuUpgradeRebootScheduledTime":"04:00:00","msanOnuUpgradeMethod":3,)"
                                   R"("msanOnuUpgradeImageInstance":1,"msanOnuUpgradeScheduledTime":"20270101",)"
                                   R"("msanOnuUpgradeRebootMode":1,"msanOnuUpgradeOption":1})"),
              kDone);
    EXPECT_EQ(calls(), Calls{"8(mask=3e,method=3,option=1,image=1,reboot=1,time=20270101,rebootTime=04:00:00,ports=)"});
    EXPECT_EQ(get(kEntry + "=3"), tasks({entry({3, 1, 1, 1, "20270101", "04:00:00", kNoPorts})}));

    // A bitmap: the method's participants are read, removed, then set anew.
    calls();
    EXPECT_EQ(patch(kEntry + "=1", "{\"" + kBitmap + "\":\"" + kLastPort + "\"}"), kDone);
    EXPECT_EQ(calls(), Calls({"18(1)", "34(1)", "8(mask=40," + kSet1 + "1024:01)"}));
    EXPECT_EQ(get(kEntry + "=1/" + kBitmap), tasks({"{\"" + kBitmap + "\":\"" + kLastPort + "\"}"}));
    // Fewer bytes than the bitmap holds: the rest is 0.
    calls();
    EXPECT_EQ(patch(kEntry + "=1", "{\"" + kBitmap + "\":\"gAE=\"}"), kDone);
    EXPECT_EQ(calls(), Calls({"18(1)", "34(1)", "8(mask=40," + kSet1 + "0:80 1:01)"}));

    // An empty body sends the task with nothing to change.
    calls();
    EXPECT_EQ(patch(kEntry + "=2", ""), kDone);
    EXPECT_EQ(calls(), Calls{"8(mask=0,method=2,option=0,image=0,reboot=0,time=,rebootTime=,ports=)"});
}

TEST_F(OnuUpgrade, RefusedBodiesSendNothing) {
    auto invalid = [](const std::string& detail) {
        return error(400, 273, 0, "ONU upgrade: Error: invalid parameter domain '" + detail + "'; ");
    };
    const struct {
        std::string body;
        Reply answer;
    } cases[] = {
        {"{\"" + kBitmap + "\":\"" + std::string(1368, 'A') + "\"}", invalid(kBitmap)},  // 1026 bytes
        {"{\"" + kBitmap + "\":\"AA*A\"}", invalid(kBitmap)},
        {"{\"" + kBitmap + "\":\"AAA\"}", invalid(kBitmap)},
        {"{\"" + kBitmap + "\":\"A=AA\"}", invalid(kBitmap)},
        {R"({"msanOnuUpgradeScheduledTime":"202612240"})", invalid("msanOnuUpgradeScheduledTime")},
        {R"({"msanOnuUpgradeRebootScheduledTime":"2026122400"})", invalid("msanOnuUpgradeRebootScheduledTime")},
        {R"({"msanOnuUpgradeOption":3})", invalid("msanOnuUpgradeOption")},
        {R"({"msanOnuUpgradeRebootMode":0})", invalid("msanOnuUpgradeRebootMode")},
        {R"({"msanOnuUpgradeMethod":4})", invalid("msanOnuUpgradeMethod")},
        {R"({"msanOnuUpgradeMethod":3,"msanOnuUpgradeRebootMode":1})",
         error(409, 43, 0, "ONU upgrade: Different profile name 'msanOnuUpgradeMethod'; ")},
        {R"({"msanOnuUpgradeImageInstance":-1})",
         error(500, 32, 0, "ONU upgrade: LOGGING - JSON parsing: value is out of range! 'msanOnuUpgradeImageInstance'; ")},
        {R"({"msanOnuUpgradeOption":"2"})",
         error(500, 24, 0, "ONU upgrade: LOGGING - JSON parsing: invalid data type (long) in 'msanOnuUpgradeOption'; ")},
        {R"({"msanOnuUpgradeScheduledTime":1})",
         error(500, 22, 0, "ONU upgrade: LOGGING - JSON parsing: invalid data type (String) in 'msanOnuUpgradeScheduledTime'; ")},
        {R"([1])", error(500, 21, 0, "ONU upgrade: JSON - parsing error; ")},
        {R"({"msanOnuUpgradeOption":)", error(500, 21, 0, "ONU upgrade: JSON - parsing error; ")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(patch(kEntry + "=1", c.body), c.answer) << c.body.substr(0, 80);
        EXPECT_EQ(calls(), Calls{}) << c.body.substr(0, 80);
    }
    EXPECT_EQ(get(kEntry + "=1"), tasks({entry(kMethod1)}));
}

TEST_F(OnuUpgrade, RefusedSetPutsTheParticipantsBack) {
    // The daemon refuses the first set only: the participants are sent back.
    auto refusals = std::make_shared<int>(1);
    sim().onReply<rpcOnuEquipmentResult>(ONU_PROG, RPC_ONUUPGRADETASKANDRESULT_SET, [refusals](rpcOnuEquipmentResult& r) {
        if ((*refusals)-- <= 0) return;
        r.code = ONU_EQ_SERIAL_EXISTS;
        nodesim::putText(r.message, "refused by the ONU manager");
    });
    const std::string body = "{\"" + kBitmap + "\":\"" + kLastPort + "\",\"msanOnuUpgradeOption\":2}";
    EXPECT_EQ(patch(kEntry + "=1", body),
              error(409, 266, ONU_EQ_SERIAL_EXISTS, "ONU upgrade: Error: Serial number already exists.; refused by the ONU manager"));
    EXPECT_EQ(calls(), Calls({"18(1)", "34(1)", "8(mask=42,method=1,option=2,image=0,reboot=0,time=,rebootTime=,ports=1024:01)",
                              "8(mask=40," + kSet1 + "0:80)"}));
    EXPECT_EQ(portsOf(task(1).ports), "0:80");

    // Refused again when sent back: the answer says so.
    sim().clearFaults();
    {
        auto lock = sim().lock();
        sim().state<nodesim::OnuManager>().refusals[RPC_ONUUPGRADETASKANDRESULT_SET] = {ONU_EQ_ERROR, "busy"};
    }
    EXPECT_EQ(patch(kEntry + "=1", body),
              error(500, 260, ONU_EQ_ERROR, "ONU upgrade: Error: General error occurred.; busy; previous entry not restored"));
    // A refused removal changes nothing and sets nothing.
    {
        auto lock = sim().lock();
        sim().restore(seed);
        sim().state<nodesim::OnuManager>().refusals[RPC_ONUUPGRADETASKANDRESULT_DELETE_INTERFACE_ALL] = {ONU_EQ_ERROR, "busy"};
    }
    calls();
    EXPECT_EQ(patch(kEntry + "=1", body), error(500, 260, ONU_EQ_ERROR, "ONU upgrade: Error: General error occurred.; busy"));
    EXPECT_EQ(calls(), Calls({"18(1)", "34(1)"}));
    EXPECT_EQ(portsOf(task(1).ports), "0:80");
}

TEST_F(OnuUpgrade, StatusesAndSilence) {
    {
        auto lock = sim().lock();
        sim().state<nodesim::OnuManager>().refusals[RPC_ONUUPGRADETASKANDRESULT_GET_ALL] = {12, "odd"};
        sim().state<nodesim::OnuManager>().refusals[RPC_ONUUPGRADETASKANDRESULT_GET] = {ONU_EQ_WRONG_INTERFACE, "wrong"};
    }
    EXPECT_EQ(get(kTable), error(500, 160, 12, "ONU upgrade: Error: Getting value.; odd"));
    EXPECT_EQ(get(kEntry + "=1"), error(400, 265, ONU_EQ_WRONG_INTERFACE, "ONU upgrade: Error: Wrong interface.; wrong"));
    sim().stopProgram(ONU_PROG);
    const Reply silent = error(500, 30, 0, "ONU upgrade: RPC call not successful; ");
    EXPECT_EQ(get(kTable), silent);
    EXPECT_EQ(patch(kEntry + "=1", R"({"msanOnuUpgradeOption":2})"), silent);
    sim().startProgram(ONU_PROG);
}

TEST_F(OnuUpgrade, MethodsAndDebugChildren) {
    const Reply refused = error(501, 12, 0, "ONU upgrade: HTTP method not supported; ");
    for (const char* method : {"POST", "DELETE"})
        for (const std::string& path : {kTable, kEntry + "=1"}) EXPECT_EQ(request(method, path), refused) << method << path;
    EXPECT_EQ(calls(), Calls{});
    EXPECT_EQ(request("PATCH", kTable + "/debugGet"),
              error(500, 10, 0, "msanOnuUpgradeTable: Invalid HTTP request; Debug disabled"));
    EXPECT_EQ(request("DELETE", kTable + "/debugEnable"), error(500, 10, 0, "ONU upgrade: Invalid HTTP request; Debug enable"));
    EXPECT_EQ(get(kTable + "/debugGet"), error(500, 10, 0, "msanOnuUpgradeTable: Invalid HTTP request; Debug enabled"));
    stack->syslog.clear();
    get(kEntry + "=4");
    EXPECT_FALSE(stack->syslog.waitFor("elem1='msanOnuUpgradeEntry', elem2='4', elem3='' ").empty());
    EXPECT_EQ(request("POST", kTable + "/debugDisable"), error(500, 10, 0, "ONU upgrade: Invalid HTTP request; Debug disable"));
    EXPECT_EQ(get(kTable + "/debugX"), error(400, 14, 0, "msanOnuUpgradeTable: URL has invalid file path; "));
}

}  // namespace
