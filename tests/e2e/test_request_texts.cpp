// Texts across modules end to end: a body text holding a NUL, a URL key or a body that is not
// UTF-8 are refused before any daemon call and change nothing; a daemon text that is not UTF-8
// still leaves every reply valid JSON. One table of each MIB and a Gen A module, since the
// checks are the core's and no class should get around them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bridge.h"
#include "erps.h"
#include "http.h"
#include "hxJson.h"
#include "igmp.h"
#include "network.h"
#include "onuqos.h"
#include "progs/bridge_state.h"
#include "progs/erps_state.h"
#include "progs/igmp_state.h"
#include "progs/network_state.h"
#include "progs/onuqos_state.h"
#include "progs/secprofile_state.h"
#include "restconf_client.h"
#include "secprofile.h"
#include "sim.h"

namespace {

using e2e::error;

const std::string kMib = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/";
const std::string kTconts = kMib + "msanOnuTcontProfileTable";
const std::string kTcont = kTconts + "/msanOnuTcontProfileEntry";
const std::string kAcls = kMib + "msanMulticastAccessListTable";
const std::string kAcl = kAcls + "/msanMulticastAccessListEntry";
const std::string kBasic = "VELMARON-MSAN-BASICCONF-MIB:VELMARON-MSAN-BASICCONF-MIB/";
const std::string kMacs = kBasic + "aclMacTable";
const std::string kMac = kMacs + "/aclMacEntry";
const std::string kCommunity = kBasic + "agentSnmpCommunityConfigTable/agentSnmpCommunityConfigEntry";
const std::string kSntpServers = kBasic + "agentSntpClientUcastServerTable";
const std::string kRing = "ietf-erp:erp-config/rings/ring=ring1";
const std::string kFffd = "\xEF\xBF\xBD";

class RequestTexts : public e2e::RestconfSuite<e2e::Stack> {
protected:
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().reset();
            nodesim::OnuTcontProfile ab;
            ab.name = "ab";
            sim().state<nodesim::OnuQosProfiles>().tconts = std::vector<nodesim::OnuTcontProfile>{ab};
            sim().state<nodesim::Igmp>().acls = std::vector<nodesim::McastAcl>{{"iptv", {}}};
            sim().state<nodesim::Bridge>().acls = {{"lab", BRIDGE_ACL_TYPE_MAC, false}};
            sim().state<nodesim::Network>().snmpCommunities[0] = {"public", 1};
            nodesim::erps::Instance one;
            one.id = 1;
            one.rapsVlan = 100;
            one.dataVlans = {10};
            sim().state<nodesim::Erps>().instances = std::vector<nodesim::erps::Instance>{one};
        }
        sim().clearFaults();
        logIn(kTcont + "=ab");
    }


    // What the daemons the requests address hold, as text.
    static std::vector<std::string> held() {
        auto lock = sim().lock();
        std::vector<std::string> out;
        for (const auto& p : sim().state<nodesim::OnuQosProfiles>().tconts) out.push_back("tcont " + p.name);
        for (const auto& a : sim().state<nodesim::Igmp>().acls) out.push_back("mcast " + a.name);
        for (const auto& g : sim().state<nodesim::Igmp>().namedGroups) out.push_back("group " + g.name);
        for (const auto& p : sim().state<nodesim::SecProfiles>().profiles) out.push_back("security " + p.name);
        for (const auto& a : sim().state<nodesim::Bridge>().acls) out.push_back("acl " + a.name);
        for (const auto& c : sim().state<nodesim::Network>().snmpCommunities) out.push_back("community " + c.name);
        for (const auto& c : sim().state<nodesim::Network>().sntpServers) out.push_back("sntp " + c.server);
        for (const auto& i : sim().state<nodesim::Erps>().instances)
            out.push_back("erp " + std::to_string(i.id) + " " + std::to_string(i.dataVlans.size()));
        return out;
    }
    // Calls to the programs of the tables the requests address (not the login's).
    static size_t tableCalls() {
        return sim().calls(ONUQOS_PROG).size() + sim().calls(IGMP_PROG).size() + sim().calls(BRIDGE_PROG).size() +
               sim().calls(NETWORK_PROG).size() + sim().calls(ERPS_PROG).size() + sim().calls(SECPROFILE_PROG).size();
    }
};

bool strictJson(const std::string& text) {
    rapidjson::Document doc;
    return hxParseJsonText(text, doc);
}

TEST_F(RequestTexts, RefusedBeforeAnyCallAndNothingChanges) {
    const std::vector<std::string> before = held();
    const std::string nul = "ab\\u0000cd";  // JSON's escape of the NUL
    const Reply tcontNul = error(500, 27, 0,
                                 "ONU TCONT profile: LOGGING - JSON parsing: string too long 'msanOnuTcontProfileName'; ");
    const Reply tcontParse = error(500, 21, 0, "ONU TCONT profile: JSON - parsing error; ");
    const Reply kPathUndecodable = error(500, 17, 0, "HX Main: Invalid HTTP URL parameter; ");
    const struct {
        std::string method, path, body;
        Reply reply;
    } cases[] = {
        // A NUL in a body text: a member, a body-named key on a create and on a delete, one
        // that names the URL's key in front of the NUL, a Gen A member read after the entry.
        {"POST", kTconts, R"({"msanOnuTcontProfileName":")" + nul + R"(","msanOnuTcontProfileTcontType":3})", tcontNul},
        {"DELETE", kTconts, R"({"msanOnuTcontProfileName":"ab\u0000x"})", tcontNul},
        {"DELETE", kTconts, R"([{"msanOnuTcontProfileName":"ab\u0000"}])", tcontNul},
        {"POST", kCommunity + "=nms", R"({"agentSnmpCommunityAccessMode":2,"agentSnmpCommunityName":"nms\u0000x"})",
         error(500, 27, 0, "SNMP Community Config: LOGGING - JSON parsing: string too long 'agentSnmpCommunityName'; ")},
        // Classes whose body failures carry a read's name and detail: the member is still named.
        {"POST", kMib + "msanSecurityProfileTable/msanSecurityProfileEntry=p1",
         R"({"msanSecurityProfileName":"p1\u0000x"})", error(500, 27, 0, "Security profile: LOGGING - JSON parsing: string too long 'msanSecurityProfileName'; ")},
        {"POST", kSntpServers, R"({"agentSntpClientUcastServerAddress":"192.0.2.9\u0000x"})",
         error(500, 27, 0,
               "Agent SNTP Client Unicast Server: LOGGING - JSON parsing: string too long "
               "'agentSntpClientUcastServerAddress'; ")},
        {"PATCH", kRing + "/instances/instance=1,100", R"({"vlan-ids":"10\u000020"})",
         error(500, 27, 0, "instance: LOGGING - JSON parsing: string too long 'vlan-ids'; ")},
        // A URL key that is not UTF-8 once decoded, on every method: the path names nothing.
        {"GET", kAcl + "=zz%FF", "", kPathUndecodable},
        {"POST", kAcl + "=zz%FF", "", kPathUndecodable},
        {"DELETE", kAcl + "=iptv%C0%AF", "",
         kPathUndecodable},
        {"POST", kMac + "=lab%ED%A0%80", "", kPathUndecodable},
        {"PATCH", kCommunity + "=public%FF", R"({"agentSnmpCommunityAccessMode":2})",
         kPathUndecodable},
        {"GET", "ietf-erp:erp-config/rings/ring=ring%FF", "", kPathUndecodable},
        // A body that is not UTF-8 is no JSON text.
        {"POST", kMib + "msanMulticastGroupTable/msanMulticastGroupEntry=300,232.3.3.9",
         "{\"msanMulticastGroupName\":\"p\xff\"}", error(500, 21, 0, "Multicast ACL Group: JSON - parsing error; ")},
        {"POST", kCommunity + "=nms", "{\"agentSnmpCommunityName\":\"nms\xc3\"}",
         error(500, 21, 0, "SNMP Community Config: JSON - parsing error; ")},
        {"PATCH", kRing + "/instances/instance=1,100", "{\"vlan-ids\":\"1\xed\xa0\x80\"}",
         error(500, 21, 0, "instance: JSON - parsing error; ")},
        // Nor is one whose escapes decode to what is not UTF-8: a lone low surrogate, a high one
        // alone, a low then a high; in a member, a member's name, a text nested below, a Gen A member.
        {"POST", kTconts, R"({"msanOnuTcontProfileName":"lab\udcff","msanOnuTcontProfileTcontType":3})", tcontParse},
        {"POST", kTconts, R"({"msanOnuTcontProfileName":"lab\ud800","msanOnuTcontProfileTcontType":3})", tcontParse},
        {"POST", kTconts, R"({"msanOnuTcontProfileName":"lab\uDC00\uD800","msanOnuTcontProfileTcontType":3})",
         tcontParse},
        {"DELETE", kTconts, R"([{"msanOnuTcontProfileName":"ab\udc00"}])", tcontParse},
        {"POST", kTconts, R"({"msanOnuTcontProfileName":"lab","x\udc00":1})", tcontParse},
        {"POST", kTconts, R"({"msanOnuTcontProfileName":"lab","x":{"y":[1,"\udc00"]}})", tcontParse},
        {"POST", kCommunity + "=nms", R"({"agentSnmpCommunityAccessMode":2,"agentSnmpCommunityName":"nms\udc00"})",
         error(500, 21, 0, "SNMP Community Config: JSON - parsing error; ")},
        {"PATCH", kRing + "/instances/instance=1,100", R"({"vlan-ids":"10\udc00"})",
         error(500, 21, 0, "instance: JSON - parsing error; ")},
        {"PATCH", kRing + "/instances/instance=1,100", R"({"vlan-ids":"10\udc00\ud800"})",
         error(500, 21, 0, "instance: JSON - parsing error; ")},
        {"PATCH", kRing + "/instances/instance=1,100", R"({"vlan-ids":"10\ud800"})",
         error(500, 21, 0, "instance: JSON - parsing error; ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + " " + c.path + " " + c.body);
        sim().clearCalls();
        EXPECT_EQ(request(c.method, c.path, c.body), c.reply);
        EXPECT_EQ(tableCalls(), 0u);
        EXPECT_EQ(held(), before);
    }
    // The tables read afterwards as before, as JSON any strict parser takes.
    for (const std::string& table : {kTconts, kAcls, kMacs, std::string("ietf-erp:erp-config/rings")}) {
        const Reply r = get(table);
        EXPECT_EQ(r.status, 200) << table;
        EXPECT_TRUE(strictJson(r.body)) << table << ": " << r.body;
    }
    EXPECT_EQ(get(kAcls), e2e::mibTable("VELMARON-MSAN-MIB", "msanMulticastAccessListTable",
                                        "msanMulticastAccessListEntry", {R"({"msanMulticastAccessListName":"iptv"})"}));
}

TEST_F(RequestTexts, ValidUtf8PassesUnchanged) {
    EXPECT_EQ(request("POST", kAcl + "=caf%C3%A9"), (Reply{200, "text/html", ""}));
    EXPECT_EQ(request("POST", kAcl + "=%E2%82%AC", "{\"msanMulticastAccessListName\":\"\xE2\x82\xAC\"}"),
              (Reply{200, "text/html", ""}));
    // A surrogate pair escapes one character beyond the first plane.
    EXPECT_EQ(request("POST", kAcl + "=%F0%9F%93%BA", R"({"msanMulticastAccessListName":"\ud83d\udcfa"})"),
              (Reply{200, "text/html", ""}));
    std::vector<std::string> names;
    {
        auto lock = sim().lock();
        for (const auto& a : sim().state<nodesim::Igmp>().acls) names.push_back(a.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"iptv", "caf\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x93\xBA"}));
    EXPECT_EQ(get(kAcl + "=caf%C3%A9"),
              e2e::mibTable("VELMARON-MSAN-MIB", "msanMulticastAccessListTable", "msanMulticastAccessListEntry",
                            {"{\"msanMulticastAccessListName\":\"caf\xC3\xA9\"}"}));
}

TEST_F(RequestTexts, DaemonTextsThatAreNotUtf8AreRepairedInReplies) {
    {
        auto lock = sim().lock();
        sim().state<nodesim::Igmp>().acls = std::vector<nodesim::McastAcl>{{"tv\xff", {}}, {"caf\xC3\xA9", {}}};
        sim().state<nodesim::Bridge>().acls = {{"lab\xc3", BRIDGE_ACL_TYPE_MAC, false}};
    }
    const Reply acls = get(kAcls);
    EXPECT_EQ(acls, e2e::mibTable("VELMARON-MSAN-MIB", "msanMulticastAccessListTable", "msanMulticastAccessListEntry",
                                  {R"({"msanMulticastAccessListName":"tv)" + kFffd + "\"}",
                                   "{\"msanMulticastAccessListName\":\"caf\xC3\xA9\"}"}));
    EXPECT_TRUE(strictJson(acls.body));
    const Reply macs = get(kMacs);
    EXPECT_EQ(macs, e2e::mibTable("VELMARON-MSAN-BASICCONF-MIB", "aclMacTable", "aclMacEntry",
                                  {R"({"aclMacName":"lab)" + kFffd + R"(","aclMacUsage":2})"}));
    EXPECT_TRUE(strictJson(macs.body));
    // A read changes nothing the daemon holds.
    auto lock = sim().lock();
    EXPECT_EQ(sim().state<nodesim::Igmp>().acls.begin()->name, "tv\xff");
}

}  // namespace
