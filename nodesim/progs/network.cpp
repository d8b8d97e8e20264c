// Network daemon: the management network, DNS servers, domain name, SNTP servers and time zone,
// SNMP communities, trap receivers and port, the FTP server switch.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>

#include "network.h"
#include "network_state.h"
#include "nodefile.h"
#include "reply.h"
#include "sim.h"

using nodesim::freshReply;
using nodesim::putText;

namespace nodesim {

namespace {
// Registered under the node file member "network", which Network::load below reads.
const RegisterSection<Network> registered("network");
}  // namespace

void Network::load(const rapidjson::Value& member) {
    using namespace nodefile;
    // The member must be an object before any field is read; the quoted name labels it.
    object(member, "\"network\"");
    ipAddress = address(member, "ipAddress");
    netMask = address(member, "netMask");
    gateway = address(member, "gateway");
    dnsPrimary = address(member, "dnsPrimary");
    dnsSecondary = address(member, "dnsSecondary");
    domainName = text(member, "domainName", "");
    // A missing "mac" reads as all zeros, which parses. A malformed text throws NodeFileError
    // after the addresses, domain name and MAC text above have already been read.
    const std::string macText = text(member, "mac", "00:00:00:00:00:00");
    // %x reads each part into a full unsigned. The loop below keeps only its low byte, so a part
    // written 1ff is stored as ff.
    unsigned b[6];
    if (std::sscanf(macText.c_str(), "%x:%x:%x:%x:%x:%x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 6)
        throw NodeFileError("\"mac\" is not a MAC address");
    for (int k = 0; k < 6; ++k) mac[k] = static_cast<unsigned char>(b[k]);
    // The second MAC address follows the first, as on the node's boards.
    std::copy(std::begin(mac), std::end(mac), std::begin(secondMac));
    // Only the last byte is increased, with no carry into the fifth. A MAC ending in ff gives a
    // second MAC ending in 00, with the other five bytes the same.
    secondMac[5] = static_cast<unsigned char>(mac[5] + 1);
    dhcp = flag(member, "dhcp", false);
    dhcpVendorOption = flag(member, "dhcpVendorOption", false);
    dhcpOption82 = flag(member, "dhcpOption82", false);
    // The file's number is taken as it stands and missing means 1; only rpc_network_set_vlan
    // applies the 1 to 4094 range.
    mgmtVlan = number(member, "mgmtVlan", 1);
}

}  // namespace nodesim

namespace {
// Every procedure below reads and changes this one shared section through this call; the header
// requires Simulator::lock() around it.
nodesim::Network& management() { return nodesim::state<nodesim::Network>(); }
}  // namespace

// Only the address, mask, both MACs, the DHCP flags and the management VLAN go into this reply.
// Gateway, DNS and domain name have their own getters.
rpcNetworkInfo* rpc_network_get_network_info_1_svc(struct svc_req*) {
    static rpcNetworkInfo r;
    freshReply(r, (xdrproc_t)xdr_rpcNetworkInfo);
    const auto& m = management();
    r.ipAddress = m.ipAddress;
    r.netMask = m.netMask;
    for (int k = 0; k < 6; ++k) {
        r.macAddress[k] = m.mac[k];
        r.secondMacAddress[k] = m.secondMac[k];
    }
    r.dhcp = m.dhcp;
    r.dhcpVendorOption = m.dhcpVendorOption;
    r.mgmtVlan = m.mgmtVlan;
    r.dhcpOption82 = m.dhcpOption82;
    return &r;
}

// Both values are stored as sent, with no check; the result is a plain status, so no reply reset
// is needed.
rpcNetworkResult* rpc_network_set_ip_1_svc(rpcNetworkIpAddress address, rpcNetworkIpAddress mask, struct svc_req*) {
    static rpcNetworkResult r;
    management().ipAddress = address;
    management().netMask = mask;
    r = NETWORK_OK;
    return &r;
}

rpcNetworkResult* rpc_network_set_vlan_1_svc(unsigned int vlan, struct svc_req*) {
    static rpcNetworkResult r;
    // VLAN 0 and those above 4094 are no management VLAN.
    r = vlan >= 1 && vlan <= 4094 ? NETWORK_OK : NETWORK_ERROR;
    // A refused VLAN leaves the previous management VLAN in place. For example, 4095 answers
    // NETWORK_ERROR and mgmtVlan stays 1.
    if (r == NETWORK_OK) management().mgmtVlan = vlan;
    return &r;
}

rpcNetworkResult* rpc_network_set_protocol_1_svc(bool_t dhcp, struct svc_req*) {
    static rpcNetworkResult r;
    // Any nonzero bool_t counts as on.
    management().dhcp = dhcp != 0;
    r = NETWORK_OK;
    return &r;
}

rpcNetworkResult* rpc_network_set_gateway_1_svc(rpcNetworkIpAddress gateway, struct svc_req*) {
    static rpcNetworkResult r;
    management().gateway = gateway;
    r = NETWORK_OK;
    return &r;
}

// Both DHCP options come with the protocol flag the caller read; the daemon keeps the option.
rpcNetworkResult* rpc_network_set_vendor_1_svc(bool_t, bool_t on, struct svc_req*) {
    static rpcNetworkResult r;
    // The first bool_t, the protocol flag, is not looked at; only `on` is kept.
    management().dhcpVendorOption = on != 0;
    r = NETWORK_OK;
    return &r;
}

rpcNetworkResult* rpc_network_set_option82_1_svc(bool_t, bool_t on, struct svc_req*) {
    static rpcNetworkResult r;
    management().dhcpOption82 = on != 0;
    r = NETWORK_OK;
    return &r;
}

rpcNetworkIpResult* rpc_network_get_gateway_1_svc(struct svc_req*) {
    static rpcNetworkIpResult r;
    freshReply(r, (xdrproc_t)xdr_rpcNetworkIpResult);
    r.gateway = management().gateway;
    // The flag tells whether a gateway is set: while gateway is 0 (never set, or set to 0) the
    // flag is 0.
    r.flag = management().gateway != 0;
    return &r;
}

rpcNetworkResult* rpc_network_set_domainname_1_svc(char* name, struct svc_req*) {
    static rpcNetworkResult r;
    // A null name is taken as empty, which passes the length check and clears the domain name.
    std::string text = name ? name : "";
    // The daemon's record holds 99 characters and the terminating NUL.
    r = text.size() < 100 ? NETWORK_OK : NETWORK_ERROR;
    // A refused name leaves the previous one. For example, 99 characters are stored, while 100
    // answer NETWORK_ERROR.
    if (r == NETWORK_OK) management().domainName = text;
    return &r;
}

rpcStringResult* rpc_network_get_domainname_1_svc(struct svc_req*) {
    static rpcStringResult r;
    freshReply(r, (xdrproc_t)xdr_rpcStringResult);
    putText(r.text, management().domainName);
    return &r;
}

// The clock as text: what was last set, else the current local time. A text the reply's 30
// characters cannot hold is refused.
rpcNetworkResult* rpc_network_set_time_info_1_svc(char* text, struct svc_req*) {
    static rpcNetworkResult r;
    const std::string value = text ? text : "";
    // A text exactly as long as the field is accepted. An empty text is accepted too, and makes
    // the getter fall back to the local clock again.
    r = value.size() <= sizeof(rpcNetworkTimeResult::dateTime) ? NETWORK_OK : NETWORK_ERROR;
    if (r == NETWORK_OK) management().timeInfo = value;
    return &r;
}

rpcNetworkTimeResult* rpc_network_get_time_info_1_svc(struct svc_req*) {
    static rpcNetworkTimeResult r;
    freshReply(r, (xdrproc_t)xdr_rpcNetworkTimeResult);
    std::string text = management().timeInfo;
    // Empty means never set, or set to an empty text: the current local time is answered instead.
    if (text.empty()) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        char buf[32];
        localtime_r(&now, &local);
        // strftime returns the count of characters written; the fixed format needs 19 of the 32. A
        // return of 0 would leave the text empty.
        text.assign(buf, std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local));
    }
    putText(r.dateTime, text);
    r.code = NETWORK_OK;
    return &r;
}

rpcNetworkSWVersion* rpc_network_get_sw_data_1_svc(struct svc_req*) {
    static rpcNetworkSWVersion r;
    freshReply(r, (xdrproc_t)xdr_rpcNetworkSWVersion);
    const auto& v = management().swVersion;
    // The nine reply fields are listed in the same order as swVersion, so index k copies
    // swVersion[k]; the third is buildTime.
    char(*const fields[])[100] = {&r.text1, &r.text2, &r.buildTime, &r.text4, &r.text5,
                                  &r.text6, &r.text7, &r.text8, &r.text9};
    // std::size(fields) is 9, the size of swVersion, so every text is copied.
    for (size_t k = 0; k < std::size(fields); ++k) putText(*fields[k], v[k]);
    return &r;
}

namespace {
// One component record by cursor: the position's text and the next position; a cursor past
// the last (or negative) answers the end mark -1 without a component.
rpcNetworkSWVersionComp* componentAt(const std::vector<std::string>& list, int cursor) {
    static rpcNetworkSWVersionComp r;
    freshReply(r, (xdrproc_t)xdr_rpcNetworkSWVersionComp);
    // The end mark is preset, so a cursor out of range returns with no component filled in.
    r.next = -1;
    if (cursor < 0 || static_cast<size_t>(cursor) >= list.size()) return &r;
    putText(r.component, list[static_cast<size_t>(cursor)]);
    // Worked through for a list of two: cursor 0 answers next 1, cursor 1 answers next 2, and
    // cursor 2 answers -1. Callers walk from 0 until -1.
    r.next = cursor + 1;
    return &r;
}
}  // namespace

// Both component procedures go through componentAt and share its one static reply, so each call
// overwrites the other's answer.
rpcNetworkSWVersionComp* rpc_network_get_sw_comp_apl_data_1_svc(int cursor, struct svc_req*) {
    return componentAt(management().applicationComponents, cursor);
}

rpcNetworkSWVersionComp* rpc_network_get_sw_comp_plat_data_1_svc(int cursor, struct svc_req*) {
    return componentAt(management().platformComponents, cursor);
}

rpcNetworkResult* rpc_network_set_dns_servers_1_svc(rpcNetworkIpAddress primary, rpcNetworkIpAddress secondary,
                                                    struct svc_req*) {
    static rpcNetworkResult r;
    // Both servers are stored as sent. 0 is kept as an ordinary value.
    management().dnsPrimary = primary;
    management().dnsSecondary = secondary;
    r = NETWORK_OK;
    return &r;
}

rpcNetworkDnsInfo* rpc_network_get_dns_servers_1_svc(struct svc_req*) {
    static rpcNetworkDnsInfo r;
    freshReply(r, (xdrproc_t)xdr_rpcNetworkDnsInfo);
    r.primary = management().dnsPrimary;
    r.secondary = management().dnsSecondary;
    return &r;
}

rpcSntpConfigWSHost* rpc_network_sntp_getws_host_1_svc(struct svc_req*) {
    static rpcSntpConfigWSHost r;
    freshReply(r, (xdrproc_t)xdr_rpcSntpConfigWSHost);
    const auto& m = management();
    // sntpLead is answered as stored; the update procedure never changes it.
    r.lead = m.sntpLead;
    r.config.mode = m.sntpMode;
    // All four slots are copied in order, free ones included; a free slot goes out with an empty
    // server text.
    for (int k = 0; k < 4; ++k) {
        auto& slot = r.config.servers[k];
        putText(slot.server, m.sntpServers[k].server);
        slot.precedence = m.sntpServers[k].precedence;
        slot.sntpVersion = m.sntpServers[k].version;
        slot.value = m.sntpServers[k].value;
    }
    return &r;
}

// The whole configuration as sent: the mode and every slot; the leading number stays.
rpcNetworkResult* rpc_network_sntp_update_host_1_svc(rpcSntpConfigHost config, struct svc_req*) {
    static rpcNetworkResult r;
    auto& m = management();
    m.sntpMode = config.mode;
    // Every slot is overwritten, so sending an empty server text frees that slot.
    for (int k = 0; k < 4; ++k) {
        const auto& slot = config.servers[k];
        // strnlen bounds the read to the field, so a server text that fills the whole field with
        // no NUL is still taken, at full field length.
        m.sntpServers[k].server = std::string(slot.server, strnlen(slot.server, sizeof slot.server));
        m.sntpServers[k].precedence = slot.precedence;
        m.sntpServers[k].version = slot.sntpVersion;
        m.sntpServers[k].value = slot.value;
    }
    r = NETWORK_OK;
    return &r;
}

rpcSntpInfoWSHost* rpc_network_sntp_infowshost_1_svc(struct svc_req*) {
    static rpcSntpInfoWSHost r;
    freshReply(r, (xdrproc_t)xdr_rpcSntpInfoWSHost);
    const auto& m = management();
    r.lead = m.sntpLead;
    // The client's server is slot 0's server. The poll interval is sntpPollInterval, which no
    // procedure in this daemon sets.
    putText(r.info.client.server, m.sntpServers[0].server);
    r.info.unicast.pollInterval = m.sntpPollInterval;
    for (int k = 0; k < 4; ++k) putText(r.info.servers[k].server, m.sntpServers[k].server);
    return &r;
}

rpcNetworkSntpTimezone* rpc_network_get_sntp_timezone_info_1_svc(struct svc_req*) {
    static rpcNetworkSntpTimezone r;
    freshReply(r, (xdrproc_t)xdr_rpcNetworkSntpTimezone);
    // Every zone field is copied. `value` is never set, so it goes out as 0.
    const auto& z = management().timeZone;
    putText(r.name, z.name);
    r.offset = z.offset;
    r.dstOffset = z.dstOffset;
    r.dstStartMonth = z.start.month;
    r.dstStartWeek = z.start.week;
    r.dstStartDay = z.start.day;
    r.dstStartTime = z.start.time;
    r.dstEndMonth = z.end.month;
    r.dstEndWeek = z.end.week;
    r.dstEndDay = z.end.day;
    r.dstEndTime = z.end.time;
    r.value = z.value;
    return &r;
}

// The zone's offset and name; a name the record cannot hold (99 characters and the NUL) is
// refused, since the zone's reply could not carry it.
rpcNetworkResult* rpc_network_set_sntp_timezone_1_svc(int offset, char* name, struct svc_req*) {
    static rpcNetworkResult r;
    const std::string text = name ? name : "";
    r = text.size() < sizeof(rpcNetworkSntpTimezone::name) ? NETWORK_OK : NETWORK_ERROR;
    // A refused name leaves both the offset and the name unchanged; the two change together or not
    // at all.
    if (r == NETWORK_OK) {
        management().timeZone.offset = offset;
        management().timeZone.name = text;
    }
    return &r;
}

rpcNetworkResult* rpc_network_set_sntp_timezone_dst_offset_1_svc(int offset, struct svc_req*) {
    static rpcNetworkResult r;
    // Stored as sent, as hours * 100 + minutes, with no range check.
    management().timeZone.dstOffset = offset;
    r = NETWORK_OK;
    return &r;
}

namespace {
// Shared by the start and end setters: the whole rule is replaced at once. For example, month 3,
// week 5, day 0, time 200 stores {3, 5, 0, 200}.
rpcNetworkResult* setDstRule(nodesim::Network::DstRule& rule, u_int month, u_int week, u_int day, int time) {
    static rpcNetworkResult r;
    rule = {static_cast<int>(month), static_cast<int>(week), static_cast<int>(day), time};
    r = NETWORK_OK;
    return &r;
}
}  // namespace

rpcNetworkResult* rpc_network_set_sntp_timezone_dst_start_1_svc(u_int month, u_int week, u_int day, int time,
                                                                struct svc_req*) {
    return setDstRule(management().timeZone.start, month, week, day, time);
}

rpcNetworkResult* rpc_network_set_sntp_timezone_dst_end_1_svc(u_int month, u_int week, u_int day, int time,
                                                              struct svc_req*) {
    return setDstRule(management().timeZone.end, month, week, day, time);
}

namespace {

// A daemon's array of slots changed by one add-or-remove call: an add takes the first free slot
// and is refused for an entry a slot holds, one `fits` refuses and a full array; a removal is
// refused for an entry no slot holds.
template <class Slot, size_t N, class Free>
rpcNetworkResult changeSlots(Slot (&slots)[N], const Slot& entry, bool add, bool fits, Free isFree,
                             bool (*same)(const Slot&, const Slot&)) {
    // Free slots are skipped before `same` is asked, so an entry can only match a slot in use.
    auto held = std::find_if(std::begin(slots), std::end(slots),
                             [&](const Slot& s) { return !isFree(s) && same(s, entry); });
    // Both positions are found before anything changes, so an add sees the array as it was before
    // the call.
    auto free = std::find_if(std::begin(slots), std::end(slots), isFree);
    // A removal resets the slot to a default Slot. For both slot types that is free: the name is
    // empty, or the address is 0. `fits` is not looked at for a removal.
    if (!add && held != std::end(slots)) {
        *held = {};
        return NETWORK_OK;
    }
    // An add fails on a bad entry, on a duplicate, or on a full array; a removal of an entry no
    // slot holds also ends here. For example, a seventh community with all six slots taken answers
    // NETWORK_ERROR.
    if (!add || !fits || held != std::end(slots) || free == std::end(slots)) return NETWORK_ERROR;
    *free = entry;
    return NETWORK_OK;
}

}  // namespace

// SNMP communities, by exact name: a name a slot cannot hold (empty, or over 31 characters) is
// refused; the mode of a removal is not looked at.
rpcNetworkResult* rpc_network_snmpcommunity_add_1_svc(char* name, rpcSnmpCommunityAccess access, bool_t add,
                                                      struct svc_req*) {
    static rpcNetworkResult r;
    using Slot = nodesim::Network::SnmpCommunity;
    // The access is stored with an add. A removal ignores it, since `same` compares names only.
    const Slot entry{name ? name : "", static_cast<int>(access)};
    // The unary + turns the captureless lambda into the plain function pointer `same` expects.
    r = changeSlots(
        management().snmpCommunities, entry, add != 0,
        !entry.name.empty() && entry.name.size() < sizeof(rpcSnmpCommunity::name),
        [](const Slot& s) { return s.name.empty(); }, +[](const Slot& a, const Slot& b) { return a.name == b.name; });
    return &r;
}

rpcSnmpCommunityConfig* rpc_network_snmpcommunity_get_1_svc(struct svc_req*) {
    static rpcSnmpCommunityConfig r;
    freshReply(r, (xdrproc_t)xdr_rpcSnmpCommunityConfig);
    const auto& slots = management().snmpCommunities;
    // All six slots go out, free ones as an empty name. A slot freed by a removal also has access
    // 0.
    for (size_t k = 0; k < std::size(slots); ++k) {
        putText(r.communities[k].name, slots[k].name);
        r.communities[k].access = static_cast<rpcSnmpCommunityAccess>(slots[k].access);
    }
    return &r;
}

// SNMP trap receivers, by community and address (communities up to 99 characters); address 0,
// which marks a free slot, is never added.
rpcNetworkResult* rpc_network_snmptrap_add_1_svc(char* community, rpcNetworkIpAddress address, bool_t add,
                                                 struct svc_req*) {
    static rpcNetworkResult r;
    using Slot = nodesim::Network::SnmpTrapReceiver;
    // Matching needs the community and the address together, so the same address under two
    // communities fills two slots.
    const Slot entry{address, community ? community : ""};
    r = changeSlots(
        management().trapReceivers, entry, add != 0,
        address != 0 && entry.community.size() < sizeof(rpcSnmpManager::community),
        [](const Slot& s) { return s.address == 0; },
        +[](const Slot& a, const Slot& b) { return a.address == b.address && a.community == b.community; });
    return &r;
}

rpcSnmpTrapConfig* rpc_network_get_snmptrap_1_svc(struct svc_req*) {
    static rpcSnmpTrapConfig r;
    freshReply(r, (xdrproc_t)xdr_rpcSnmpTrapConfig);
    const auto& m = management();
    // All ten slots go out in slot order, free ones with address 0.
    for (size_t k = 0; k < std::size(m.trapReceivers); ++k) {
        r.managers[k].address = m.trapReceivers[k].address;
        putText(r.managers[k].community, m.trapReceivers[k].community);
    }
    r.port = m.trapPort;
    return &r;
}

// A UDP port: 0 and values above 65535 are refused.
rpcNetworkResult* rpc_network_snmptrap_port_1_svc(u_int port, struct svc_req*) {
    static rpcNetworkResult r;
    // For example, 162 is stored, while 0 and 65536 answer NETWORK_ERROR and leave trapPort
    // unchanged.
    r = port >= 1 && port <= 65535 ? NETWORK_OK : NETWORK_ERROR;
    if (r == NETWORK_OK) management().trapPort = static_cast<int>(port);
    return &r;
}

rpcNetworkResult* rpc_network_ftp_enable_1_svc(bool_t on, struct svc_req*) {
    static rpcNetworkResult r;
    management().ftpEnabled = on != 0;
    r = NETWORK_OK;
    return &r;
}

// 0 while the FTP server is enabled, 1 while it is disabled.
rpcNetworkResult* rpc_network_is_ftp_enabled_1_svc(struct svc_req*) {
    static rpcNetworkResult r;
    // The status serves as the answer itself: NETWORK_ERROR here means disabled, not a failed
    // call.
    r = management().ftpEnabled ? NETWORK_OK : NETWORK_ERROR;
    return &r;
}
