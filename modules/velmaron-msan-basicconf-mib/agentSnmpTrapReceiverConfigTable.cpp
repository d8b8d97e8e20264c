// The SNMP trap receiver table: only its variation points.
#include "agentSnmpTrapReceiverConfigTable.h"

#include "hxBll.h"
#include "hxRpcCall.h"
#include "hxYang.h"

namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2 {

using Receiver = agentSnmpTrapReceiverConfigTable::agentSnmpTrapReceiverConfigEntry;

// The entry, a key of a community and a dotted address (both or neither), a leaf.
const hxNode::Expression Receiver::kLevel = {
    "([a-zA-Z0-9\\-]+)(=([a-zA-Z0-9_\\ \\-]+,[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+))?(\\/([a-zA-Z0-9\\-]+))?", {1, 3, 5},
    3};

// The table's URL level hands every request to the entry's list level, which picks the method and
// key.
hxResult_t agentSnmpTrapReceiverConfigTable::agentSnmpTrapReceiverConfigTable_(uriParameters p, request_rec* r) {
    return Receiver::listLevel(p, r);
}

// The RPC client for the network daemon's program, which network_snmpTrapAdd uses for its add and
// remove calls.
CLIENT* Receiver::rpcNetworkRoutine() { return programClient<NETWORK_PROG>(); }

namespace {

// The version leaf shows 2 for every receiver, whatever the record holds, since the slot keeps no
// version.
void renderVersion(const Receiver::st_BllData&, rapidjson::Value& v, hxNode::Allocator&) { v.SetInt(2); }

std::string keyOf(const std::string& name, unsigned address) {
    std::string dotted;
    yang::ipv4_unsignedToString(address, dotted);
    return name + "," + dotted;
}

}  // namespace

const std::vector<hxNode::Leaf<Receiver::st_BllData>>& Receiver::leaves() {
    using R = st_BllData;
    // Built once, on the first call; the order here is the order of the leaves in bodies and in
    // GET output.
    static const std::vector<hxNode::Leaf<R>> table = [] {
        // The key's two parts. A body's address is compared with the key's as given; the address
        // shown is the slot's.
        hxNode::Leaf<R> address =
            hxNode::mib::writable("agentSnmpTrapReceiverIPAddress", &R::bodyAddress, "IP address").asKey();
        // The address leaf reads a body into bodyAddress but shows the numeric address, so GET
        // output comes from the slot and a body's text is only compared with the key.
        address.render = &hxNode::detail::renderIpv4<&R::address, R>;
        return std::vector<hxNode::Leaf<R>>{
            hxNode::mib::writable("agentSnmpTrapReceiverCommunityName", &R::name, "Trap name").asKey(),
            address,
            hxNode::computed<R>("agentSnmpTrapReceiverVersion", renderVersion),
        };
    }();
    return table;
}

hxResult_t Receiver::splitKey(const std::string& key, st_BllData& data) {
    const auto comma = key.find(',');
    unsigned address = 0;
    if (comma == std::string::npos || yang::ipv4_stringToUnsigned(key.substr(comma + 1), address) != 0)
        return fail(340, __LINE__, "IP address");
    data.name = key.substr(0, comma);
    data.address = address;
    return result();
}

// One daemon read gives every slot, and each used slot becomes one receiver, with its key built by
// keyOf.
hxResult_t Receiver::_getDataAll(std::vector<st_BllData>& receivers) {
    rpcSnmpTrapConfig traps{};
    hxResult_t res = hxBll::network::snmp_getSnmptrap(traps);
    if (res.code != 0) return res;
    for (const auto& slot : traps.managers) {
        // A zero address marks an unused slot, so no receiver is listed at 0.0.0.0.
        if (slot.address == 0) continue;  // a free slot
        st_BllData receiver;
        receiver.name = yrpc::textOfField(slot.community);
        receiver.address = slot.address;
        receiver.key = keyOf(receiver.name, receiver.address);
        receivers.push_back(receiver);
    }
    return res;
}

// The key is parsed before the daemon is asked, so a malformed key costs no RPC. A receiver
// matches only when both the community and the address match, and a key naming no slot gives 323.
hxResult_t Receiver::_getData(const std::string& key, st_BllData& data) {
    st_BllData wanted;
    hxResult_t res = splitKey(key, wanted);
    if (res.code != 0) return res;
    std::vector<st_BllData> receivers;
    res = _getDataAll(receivers);
    if (res.code != 0) return res;
    for (const auto& receiver : receivers)
        if (receiver.name == wanted.name && receiver.address == wanted.address) {
            data = receiver;
            return res;
        }
    return fail(kNotFoundCode, __LINE__, "Trap name");
}

// The receiver comes from the URL key. The body is then held against that key's parts, so a body
// naming another community or address is refused, not written.
hxResult_t Receiver::keyedReceiver(const st_BllData& data, st_BllData& receiver) {
    hxResult_t res = splitKey(data.key, receiver);
    if (res.code != 0) return res;
    return refuseOtherBodyKey(urlRecord(data, receiver), data);
}

// Starts from the body's record and puts in the key's community and dotted address, giving what a
// body repeating the key would hold, for the comparison in refuseOtherBodyKey.
Receiver::st_BllData Receiver::urlRecord(const st_BllData& data, const st_BllData& receiver) {
    st_BllData url = data;
    url.name = receiver.name;
    yang::ipv4_unsignedToString(receiver.address, url.bodyAddress);
    return url;
}

// One daemon call both adds and removes: add chooses which. failCode is the code the call fails
// with (322 for a POST, 321 for a DELETE), and the reply is read as a status.
hxResult_t Receiver::network_snmpTrapAdd(const st_BllData& data, bool add, int failCode) {
    return hxRpcCall(
        result("SNMP Trap"), NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) {
            return rpc_network_snmptrap_add_1(const_cast<char*>(data.name.c_str()), data.address,
                                              add ? TRUE : FALSE, c);
        },
        hxReplyIsStatus, failCode, hxNoCopy);
}

hxResult_t Receiver::_createNew(st_BllData& data) {
    st_BllData receiver;
    hxResult_t res = keyedReceiver(data, receiver);
    if (res.code != 0) return res;
    // A POST sends nothing but the key's community and address, since a receiver has no other
    // setting.
    return network_snmpTrapAdd(receiver, true, 322);
}

// Only validates: keyedReceiver refuses a body that disagrees with the key, and nothing reaches
// the daemon.
hxResult_t Receiver::_setValues(st_BllData& data) {
    st_BllData receiver;
    return keyedReceiver(data, receiver);
}

// The key alone names the receiver to remove; it is not looked up first, so the daemon's reply
// decides whether it existed.
hxResult_t Receiver::_delete(const std::string& key) {
    st_BllData receiver;
    hxResult_t res = splitKey(key, receiver);
    if (res.code != 0) return res;
    return network_snmpTrapAdd(receiver, false, 321);
}

// A bad key shape (340) is reported before an over-long community (27). A community longer than
// kNameMax is refused here rather than cut to fit the slot.
hxResult_t Receiver::checkKey(const std::string& key) {
    st_BllData receiver;
    hxResult_t res = splitKey(key, receiver);
    if (res.code != 0) return res;
    if (receiver.name.size() > kNameMax) return fail(27, __LINE__, "Trap name");
    return res;
}

// The key is checked before the template reads a body or calls the daemon.
hxResult_t Receiver::http_POST_PATCH(bool post, uriParameters p, request_rec* r) {
    hxResult_t res = checkKey(p[1]);
    if (res.code != 0) return res;
    return Mib::http_POST_PATCH(post, p, r);
}

// The URL's receiver; a body may only repeat its two parts.
hxResult_t Receiver::http_DELETE(uriParameters p, request_rec* r) {
    hxResult_t res = checkKey(p[1]);
    if (res.code != 0) return res;
    st_BllData data;
    data.key = p[1];
    st_BllData receiver;
    res = splitKey(data.key, receiver);
    // A DELETE body, if the template reads one, may only repeat the URL's receiver; anything else
    // stops the removal.
    if (res.code == 0) res = refuseOtherDeleteBodyKey(urlRecord(data, receiver), r);
    if (res.code != 0) return res;
    // The key is split again inside _delete; the record built above serves only the body
    // comparison.
    return _delete(p[1]);
}

}  // namespace VELMARON_MSAN_BASICCONF_MIB::VELMARON_MSAN_BASICCONF_MIB2
