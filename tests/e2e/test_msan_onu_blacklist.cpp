// VELMARON-MSAN-MIB ONU blacklist end to end: the stand-in OLT manager's blacklist as GET shows
// it, by port order, with its keys, member forms and refusals.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "olt.h"
#include "progs/olt_blacklist_state.h"
#include "restconf_client.h"

namespace {

using e2e::error;

const std::string kTable = "msanOnuBlackListTable";
const std::string kEntry = kTable + "/msanOnuBlackListEntry";

// A blacklist entry: the serial number as nibble values, the password as hexadecimal text.
rpcBlackListEntry listed(unsigned port, const std::vector<int>& nibbles, const std::string& password, int cause) {
    rpcBlackListEntry e{};
    e.port = port;
    for (size_t i = 0; i < nibbles.size() && i < 16; ++i) e.serialNumber[i] = static_cast<char>(nibbles[i]);
    std::strncpy(e.password, password.c_str(), sizeof e.password);
    std::strncpy(e.text, "not shown", sizeof e.text);
    e.cause = static_cast<rpcBlackListCause>(cause);
    return e;
}
// "ABCD" and 0000002A.
const std::vector<int> kAbcd{4, 1, 4, 2, 4, 3, 4, 4, 0, 0, 0, 0, 0, 0, 2, 10};

std::string shown(unsigned port, const std::string& serial, const std::string& password, int cause) {
    return R"({"msanOnuBlackListIfName":"0/)" + std::to_string(port) + R"(","msanOnuBlackListSerialNumber":")" + serial +
           R"(","msanOnuBlackListPassword":")" + password + R"(","msanOnuBlackListCause":)" + std::to_string(cause) + "}";
}

class OnuBlackList : public e2e::RestconfSuite<e2e::Stack, e2e::kMsanMib> {
protected:
    void SetUp() override {
        set({});
        sim().clearFaults();
        sim().clearCalls();
    }
    static Reply list(const std::vector<std::string>& entries) {
        return e2e::mibTable("VELMARON-MSAN-MIB", kTable, "msanOnuBlackListEntry", entries);
    }
    static void set(const std::vector<rpcBlackListEntry>& entries) {
        auto lock = sim().lock();
        sim().state<nodesim::OltBlackList>().entries = entries;
    }
    static size_t dumps() {
        size_t n = 0;
        for (const auto& c : sim().calls()) n += c.program == OLT_PROG && c.procedure == RPC_BLACKLIST_DUMP;
        sim().clearCalls();
        return n;
    }
};

TEST_F(OnuBlackList, ListsTheBlacklistByPort) {
    EXPECT_EQ(get(kTable), list({}));
    EXPECT_EQ(dumps(), 1u);

    // Ports 7, 2, 7 are written 2, 7, 7; entries of one port keep the daemon's order. A port 0
    // ends the list.
    set({listed(7, kAbcd, "6f6e65", 0), listed(2, kAbcd, "74776f", 6), listed(7, kAbcd, "", 3),
         listed(0, kAbcd, "", 1), listed(3, kAbcd, "", 1)});
    const std::string two = shown(2, "ABCD0000002A", "two", 7);
    const std::string sevenA = shown(7, "ABCD0000002A", "one", 1);
    const std::string sevenB = shown(7, "ABCD0000002A", "", 4);
    EXPECT_EQ(get(kTable), list({two, sevenA, sevenB}));
    EXPECT_EQ(get(kEntry), list({two, sevenA, sevenB}));
    EXPECT_EQ(dumps(), 2u);

    // A key keeps its port's entries; every entry is named "0/<port>".
    EXPECT_EQ(get(kEntry + "=0%2F7"), list({sevenA, sevenB}));
    EXPECT_EQ(get(kEntry + "=1%2F7"), list({}));
    EXPECT_EQ(get(kEntry + "=0%2F7?fields=msanOnuBlackListCause;msanOnuBlackListIfName"),
              list({R"({"msanOnuBlackListCause":1,"msanOnuBlackListIfName":"0/7"})",
                    R"({"msanOnuBlackListCause":4,"msanOnuBlackListIfName":"0/7"})"}));
    EXPECT_EQ(get(kEntry + "=0%2F2/msanOnuBlackListSerialNumber"),
              list({R"({"msanOnuBlackListSerialNumber":"ABCD0000002A"})"}));
    // Two "/" in a path key name no port (no read); a query reads and finds none.
    dumps();
    EXPECT_EQ(get(kEntry + "=0%2F1%2F7"), error(400, 131, 0, "OnuBlackList: Interface: Invalid interface; "));
    EXPECT_EQ(dumps(), 0u);
    EXPECT_EQ(get(kEntry + "=0%2F1%2F7?fields"), list({}));
    EXPECT_EQ(dumps(), 1u);
}

TEST_F(OnuBlackList, HoldsAllPlaces) {
    std::vector<rpcBlackListEntry> full;
    for (unsigned i = 0; i < 1024; ++i) full.push_back(listed(1024 - i, kAbcd, "", 0));
    full.push_back(listed(5000, kAbcd, "", 0));  // beyond the reply's places
    set(full);
    const Reply reply = get(kTable);
    ASSERT_EQ(reply.status, 200);
    size_t count = 0;
    for (size_t at = reply.body.find("msanOnuBlackListIfName"); at != std::string::npos;
         at = reply.body.find("msanOnuBlackListIfName", at + 1))
        ++count;
    EXPECT_EQ(count, 1024u);
    EXPECT_LT(reply.body.find("\"0/1\""), reply.body.find("\"0/1024\""));
    EXPECT_EQ(reply.body.find("\"0/5000\""), std::string::npos);
}

TEST_F(OnuBlackList, MembersAndTheirForms) {
    // Serial numbers from nibble values (a value above 15 is no digit); passwords decoded, what
    // is not printable as "*", a password of nothing printable as the empty text.
    set({listed(1, {5, 6, 4, 12, 4, 13, 4, 14, 0, 10, 1, 11, 2, 12, 3, 13}, "61017a", 0),
         listed(2, {4, 1, 4, 2, 4, 3, 4, 4, 0, 0, 0, 0, 0, 0, 2, 16}, "0102", 6),
         listed(3, kAbcd, "4142434445464748494a", 2)});
    EXPECT_EQ(get(kTable), list({shown(1, "VLMN0A1B2C3D", "a*z", 1), shown(2, "ABCD0000002?", "", 7),
                                 shown(3, "ABCD0000002A", "ABCDEFGHIJ", 3)}));
    EXPECT_EQ(get(kTable + "?fields"), get(kTable));

    // A cause without a number fails the read, detail-less.
    set({listed(1, kAbcd, "", 0), listed(4, kAbcd, "", 7)});
    EXPECT_EQ(get(kTable), error(500, 20, 0, "OnuBlackList: JSON - creating error; "));
    EXPECT_EQ(get(kEntry + "=0%2F1"), list({shown(1, "ABCD0000002A", "", 1)}));
}

TEST_F(OnuBlackList, Refusals) {
    // A wrong first token only where there is an entry to show.
    EXPECT_EQ(get(kTable + "?depth=1"), list({}));
    set({listed(1, kAbcd, "", 0)});
    EXPECT_EQ(get(kTable + "?depth=1"), error(500, 13, 0, "OnuBlackList: Invalid HTTP URL query filter; "));
    for (const char* method : {"POST", "PATCH", "DELETE", "PUT"})
        EXPECT_EQ(request(method, kEntry + "=0%2F1"), error(501, 12, 0, "OnuBlackList: HTTP method not supported; "))
            << method;
    EXPECT_EQ(get(kTable + "/other"), error(400, 14, 0, "msanOnuBlackListTable: URL has invalid file path; "));

    sim().onReply<rpcBlackListGetAll>(OLT_PROG, RPC_BLACKLIST_DUMP, [](rpcBlackListGetAll& r) {
        r.result.code = static_cast<rpcGponRes>(3);
        std::strncpy(r.result.message, "busy", sizeof r.result.message);
    });
    EXPECT_EQ(get(kTable), error(500, 160, 3, "OnuBlackList: Error: Getting value.; busy"));
    sim().clearFaults();
    sim().failCall(OLT_PROG, RPC_BLACKLIST_DUMP);
    EXPECT_EQ(get(kTable), error(500, 30, 0, "OnuBlackList: RPC call not successful; "));
}

}  // namespace
