// The management network and ACS containers of VELMARON-MSAN-MIB end to end: what they show,
// and which setters a PATCH calls with what, in which order.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acs.h"
#include "apache.h"
#include "http.h"
#include "network.h"
#include "progs/acs_state.h"
#include "progs/network_state.h"
#include "restconf_client.h"
#include "sim.h"

namespace {

using e2e::error;
using e2e::kDone;
using e2e::ok;

// Builds the expected reply for one container of the module. The name nests under the module's
// top-level object, and leaves is pasted in raw, so it must already be comma-separated JSON
// members.
Reply container(const std::string& name, const std::string& leaves) {
    return ok(R"({"VELMARON-MSAN-MIB:":{"VELMARON-MSAN-MIB":{")" + name + "\":{" + leaves + "}}}}");
}

class MsanNetworkTest : public e2e::RestconfSuite<e2e::Stack, e2e::kMsanMib> {
protected:
    // Resets the simulator state under its lock, then clears the recorded calls and injected
    // faults, so each test starts from the simulator's default values with an empty call log and
    // no rewritten replies.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().reset();
        }
        sim().clearCalls();
        sim().clearFaults();
    }

    // Callers read or change these fields while holding sim().lock(), as the tests below do.
    static nodesim::Network& network() { return sim().state<nodesim::Network>(); }
    // The calls of a program other than reads, by procedure and with their two numbers.
    static std::vector<std::string> sets(unsigned long program) {
        std::vector<std::string> out;
        // Each recorded call becomes one string. Address, DNS, vendor and option-82 calls show a
        // short name plus their two decoded arguments; the other calls that are kept show only
        // their procedure number.
        for (const auto& c : sim().calls(program)) {
            switch (c.procedure) {
            case RPC_NETWORK_SET_IP: {
                auto a = c.decode<rpc_network_set_ip_1_argument>((xdrproc_t)xdr_rpc_network_set_ip_1_argument);
                out.push_back("ip " + std::to_string(a->arg1) + " " + std::to_string(a->arg2));
                break;
            }
            case RPC_NETWORK_SET_DNS_SERVERS: {
                auto a = c.decode<rpc_network_set_dns_servers_1_argument>(
                    (xdrproc_t)xdr_rpc_network_set_dns_servers_1_argument);
                out.push_back("dns " + std::to_string(a->arg1) + " " + std::to_string(a->arg2));
                break;
            }
            case RPC_NETWORK_SET_VENDOR:
            // Vendor and option-82 calls are decoded with the same argument type, so the prefix is
            // chosen from the procedure.
            case RPC_NETWORK_SET_OPTION82: {
                auto a =
                    c.decode<rpc_network_set_vendor_1_argument>((xdrproc_t)xdr_rpc_network_set_vendor_1_argument);
                out.push_back(std::string(c.procedure == RPC_NETWORK_SET_VENDOR ? "vendor " : "option82 ") +
                              std::to_string(a->arg1) + " " + std::to_string(a->arg2));
                break;
            }
            default:
                // For the network program, every procedure other than the gateway and domain-name
                // setters is dropped here, which keeps reads out of the list. For the ACS program
                // only the current-info call is dropped. Calls of any other program are all kept
                // as numbers.
                if (program == NETWORK_PROG && c.procedure != RPC_NETWORK_SET_GATEWAY &&
                    c.procedure != RPC_NETWORK_SET_DOMAINNAME)
                    break;
                if (program == ACS_PROG && c.procedure == RPC_ACS_GET_CURRENT_INFO) break;
                out.push_back(std::to_string(c.procedure));
            }
        }
        return out;
    }
};

constexpr unsigned kAddress = 0xC0A80A14;  // 192.168.10.20
constexpr unsigned kMask = 0xFFFFFF00;

TEST_F(MsanNetworkTest, NetworkGlobalShowsTheZeroAddressWhileDhcpIsOn) {
    {
        auto lock = sim().lock();
        network().dhcp = true;
        network().dhcpOption82 = true;
    }
    EXPECT_EQ(get("msanNetworkGlobal"),
              container("msanNetworkGlobal",
                        R"("msanNetworkIPAddress":"0.0.0.0","msanNetworkSubnetMask":"255.255.255.0",)"
                        R"("msanNetworkDefaultGateway":"192.168.10.1","msanNetworkDhcpSrvVendorSpecific":2,)"
                        R"("msanNetworkDhcpClientLocalOpt82":1)"));
    // A leaf name after '=' narrows the reply to that leaf inside the same container.
    EXPECT_EQ(get("msanNetworkGlobal=msanNetworkDhcpClientLocalOpt82"),
              container("msanNetworkGlobal", R"("msanNetworkDhcpClientLocalOpt82":1)"));

    // The address not shown is still the one sent with a new mask, in one call.
    EXPECT_EQ(request("PATCH", "msanNetworkGlobal", R"({"msanNetworkSubnetMask":"255.255.0.0"})"), kDone);
    EXPECT_EQ(sets(NETWORK_PROG), (std::vector<std::string>{"ip " + std::to_string(kAddress) + " 4294901760"}));
}

TEST_F(MsanNetworkTest, NetworkGlobalPatchCallsTheFourSettersInOrder) {
    // The body lists the members in reverse order of the expected calls, so the checked order
    // comes from the server, not from the JSON.
    EXPECT_EQ(request("PATCH", "msanNetworkGlobal",
                      R"({"msanNetworkDhcpClientLocalOpt82":1,"msanNetworkDhcpSrvVendorSpecific":1,)"
                      R"("msanNetworkDefaultGateway":"10.0.0.1","msanNetworkSubnetMask":"255.0.0.0",)"
                      R"("msanNetworkIPAddress":"10.0.0.9"})"),
              kDone);
    // The DHCP options go with the protocol flag as read (off).
    EXPECT_EQ(sets(NETWORK_PROG),
              (std::vector<std::string>{"ip 167772169 4278190080", std::to_string(RPC_NETWORK_SET_GATEWAY), "vendor 0 1",
                                        "option82 0 1"}));
    {
        auto lock = sim().lock();
        EXPECT_EQ(network().gateway, 0x0A000001u);
        EXPECT_TRUE(network().dhcpVendorOption);
    }

    // Each refused body must produce its exact error reply and no setter call. The second row
    // pairs a valid mask with a bad address, showing that the mask is not sent on its own.
    const struct {
        const char* body;
        Reply reply;
    } refused[] = {
        {R"({"msanNetworkDhcpSrvVendorSpecific":0})",
         error(500, 21, 0, "Agent Network Config Group: JSON - parsing error 'DHCP Server Vendor Specific'; ")},
        {R"({"msanNetworkSubnetMask":"255.255.0.0","msanNetworkIPAddress":"10.0.0.256"})",
         error(500, 28, 0, "Agent Network Config Group: LOGGING - JSON parsing: setting invalid data 'IP Address'; ")},
        {R"({"msanNetworkDefaultGateway":"10.0.0"})",
         error(500, 28, 0,
               "Agent Network Config Group: LOGGING - JSON parsing: setting invalid data 'Default Gateway'; ")},
        {R"({"msanNetworkIPAddress":10})",
         error(500, 22, 0,
               "Agent Network Config Group: LOGGING - JSON parsing: invalid data type (String) in 'IP Address'; ")},
    };
    for (const auto& c : refused) {
        // Clearing per case makes the emptiness check see only that one request.
        sim().clearCalls();
        EXPECT_EQ(request("PATCH", "msanNetworkGlobal", c.body), c.reply) << c.body;
        EXPECT_TRUE(sets(NETWORK_PROG).empty()) << c.body;
    }
}

TEST_F(MsanNetworkTest, AcsGlobalSendsPairsWholeAndStopsAtTheFirstRefusal) {
    {
        auto lock = sim().lock();
        sim().state<nodesim::Acs>().enabled = true;
        sim().state<nodesim::Acs>().url = "https://acs.example.net/";
    }
    // The name servers, domain and status come from the state. A status of 1 goes with enabled
    // being true.
    EXPECT_EQ(get("msanAcsGlobal"),
              container("msanAcsGlobal",
                        R"("msanAcsServerUrl":"https://acs.example.net/","msanPrimaryDnsIpAddress":"192.168.10.2",)"
                        R"("msanSecondaryDnsIpAddress":"9.9.9.9","msanAcsDomainName":"access.example.net",)"
                        R"("msanAcsClientStatus":1)"));

    EXPECT_EQ(request("PATCH", "msanAcsGlobal", R"({"msanSecondaryDnsIpAddress":"1.1.1.1"})"), kDone);
    EXPECT_EQ(sets(NETWORK_PROG), (std::vector<std::string>{"dns 3232238082 16843009"}));

    sim().clearCalls();
    // A status of 2 leads to a disable call and a status of 1 to an enable call, one ACS call
    // each.
    EXPECT_EQ(request("PATCH", "msanAcsGlobal", R"({"msanAcsClientStatus":2})"), kDone);
    EXPECT_EQ(request("PATCH", "msanAcsGlobal", R"({"msanAcsClientStatus":1})"), kDone);
    EXPECT_EQ(sets(ACS_PROG),
              (std::vector<std::string>{std::to_string(RPC_ACS_DISABLE), std::to_string(RPC_ACS_ENABLE)}));

    // All five: name servers, domain, URL, client state; a refused name server stops there.
    const std::string all = R"({"msanAcsClientStatus":2,"msanAcsDomainName":"lab.example","msanAcsServerUrl":"u",)"
                            R"("msanSecondaryDnsIpAddress":"8.8.4.4","msanPrimaryDnsIpAddress":"8.8.8.8"})";
    sim().clearCalls();
    EXPECT_EQ(request("PATCH", "msanAcsGlobal", all), kDone);
    EXPECT_EQ(sets(NETWORK_PROG),
              (std::vector<std::string>{"dns 134744072 134743044", std::to_string(RPC_NETWORK_SET_DOMAINNAME)}));
    EXPECT_EQ(sets(ACS_PROG),
              (std::vector<std::string>{std::to_string(RPC_ACS_SET_URL), std::to_string(RPC_ACS_DISABLE)}));

    sim().clearCalls();
    // The DNS setter's result is rewritten to NETWORK_ERROR. The request then fails with a 400
    // carrying that code after exactly one network call, and no ACS call follows.
    sim().onReply<rpcNetworkResult>(NETWORK_PROG, RPC_NETWORK_SET_DNS_SERVERS,
                                    [](rpcNetworkResult& r) { r = NETWORK_ERROR; });
    EXPECT_EQ(request("PATCH", "msanAcsGlobal", all),
              error(400, 161, NETWORK_ERROR,
                    "BLL Network: Error: Setting value. 'DNS IP Addresses (primary, secondary)'; "));
    EXPECT_EQ(sets(NETWORK_PROG).size(), 1u);
    EXPECT_TRUE(sets(ACS_PROG).empty());

    // A URL the daemon's field cannot hold is refused whole, before any call.
    sim().clearFaults();
    sim().clearCalls();
    EXPECT_EQ(request("PATCH", "msanAcsGlobal", R"({"msanAcsServerUrl":")" + std::string(150, 'u') + "\"}"),
              error(500, 27, 0, "ACS Global: LOGGING - JSON parsing: string too long 'ACS Server URL'; "));
    EXPECT_EQ(request("PATCH", "msanAcsGlobal", R"({"msanAcsClientStatus":3})"),
              error(500, 21, 0, "ACS Global: JSON - parsing error 'ACS Client Status'; "));
    // Neither refused request reached a setter in either program.
    EXPECT_TRUE(sets(NETWORK_PROG).empty());
    EXPECT_TRUE(sets(ACS_PROG).empty());
}

}  // namespace
